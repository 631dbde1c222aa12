#pragma once

#include <map>
#include <string>

// One resource the generator writes: its file name under the resource
// folder, the painter that makes it, the picture size (0 for sounds and
// fonts) and the painter's own settings from the manifest line.
class ManifestEntry {
public:
    std::string name;
    std::string painter;
    int width = 0;
    int height = 0;
    std::map<std::string, std::string> args;

    std::string get(const std::string& key, const std::string& fallback = "") const;
    int getInt(const std::string& key, int fallback = 0) const;
    double getDouble(const std::string& key, double fallback = 0.0) const;
    bool has(const std::string& key) const { return args.count(key) != 0; }
    // A stable number derived from the name: seeds the decorations so that
    // every picture differs a little and still comes out the same each build.
    unsigned seed() const;
};
