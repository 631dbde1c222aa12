#pragma once

#include <map>
#include <string>
#include <vector>

#include "ManifestEntry.h"

// Reads the generator's list of resources (tools/resgen/manifest.txt).
// A line is "NAME PAINTER SIZE key=value ...", where SIZE is WxH or "-".
// NAME may hold groups in braces, {a,b,c} or {0..9}, which expand to one
// entry per value (several groups multiply); $1, $2 ... in the settings
// stand for the value picked from the first, second ... group. A line
// "@bundle NAME key=value ..." names a set of settings; "+NAME" among an
// entry's settings adds that set (the entry's own settings win).
class Manifest {
public:
    bool load(const std::string& path);
    const std::vector<ManifestEntry>& getEntries() const { return entries; }
    const std::string& getError() const { return error; }

    // Expands one name pattern; each result carries the picked group values.
    static std::vector<std::pair<std::string, std::vector<std::string>>> expand(const std::string& pattern);

private:
    bool parseLine(const std::string& line, int lineNumber);

    std::vector<ManifestEntry> entries;
    std::map<std::string, std::vector<std::string>> bundles;
    std::string error;
};
