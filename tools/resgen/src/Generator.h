#pragma once

#include <string>
#include <vector>

#include "ManifestEntry.h"

class IconSet;

// Runs the manifest: paints every picture, copies the fonts and
// synthesises the sounds into the output folder, spread over a few worker
// threads, then writes manifest.txt with the name of every picture.
class Generator {
public:
    Generator(std::string outDir, std::string fontDir, const IconSet& icons);
    // Answers the number of entries that failed.
    int run(const std::vector<ManifestEntry>& entries, int threads);

private:
    bool make(const ManifestEntry& e, const class FontBook& fonts) const;

    std::string outDir;
    std::string fontDir;
    const IconSet& icons;
};
