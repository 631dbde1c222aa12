// resgen: writes every picture, font, sound and piece of music the game
// loads into the resource folder, from tools/resgen/manifest.txt.
//
//   resgen --manifest FILE --icons FILE --fonts DIR --out DIR [--jobs N]
//          [--sheet PREFIX]   (also write review sheets of the pictures)
//          [--only SUBSTRING] (only entries whose name contains it)

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "FontBook.h"
#include "Generator.h"
#include "IconSet.h"
#include "Manifest.h"
#include "SheetWriter.h"

int main(int argc, char** argv) {
    std::string manifestPath, iconsPath, fontDir = "/usr/share/fonts/truetype/nanum", outDir, sheet, only;
    int jobs = 2;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i], value = argv[i + 1];
        if (key == "--manifest")
            manifestPath = value;
        else if (key == "--icons")
            iconsPath = value;
        else if (key == "--fonts")
            fontDir = value;
        else if (key == "--out")
            outDir = value;
        else if (key == "--jobs")
            jobs = std::atoi(value.c_str());
        else if (key == "--sheet")
            sheet = value;
        else if (key == "--only")
            only = value;
        else {
            std::fprintf(stderr, "resgen: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    if (manifestPath.empty() || iconsPath.empty() || outDir.empty()) {
        std::fprintf(stderr,
                     "usage: resgen --manifest FILE --icons FILE --out DIR [--fonts DIR] [--jobs N]\n");
        return 2;
    }
    Manifest manifest;
    if (!manifest.load(manifestPath)) {
        std::fprintf(stderr, "resgen: %s\n", manifest.getError().c_str());
        return 1;
    }
    IconSet icons;
    if (!icons.load(iconsPath)) {
        std::fprintf(stderr, "resgen: %s (run npm ci in tools/resgen)\n", icons.getError().c_str());
        return 1;
    }
    std::vector<ManifestEntry> entries;
    for (const auto& e : manifest.getEntries()) {
        if (only.empty() || e.name.find(only) != std::string::npos) {
            entries.push_back(e);
        }
    }
    // a misspelt icon name would leave a hole in a picture: say so
    std::set<std::string> unknown;
    for (const auto& e : entries) {
        for (const char* key : {"icon", "icon2", "weapon", "crown", "watermark", "emblem"}) {
            if (e.has(key) && !icons.has(e.get(key))) {
                unknown.insert(e.get(key));
            }
        }
    }
    for (const auto& name : unknown) {
        std::fprintf(stderr, "resgen: unknown icon '%s'\n", name.c_str());
    }
    Generator generator(outDir, fontDir, icons);
    int failures = generator.run(entries, jobs);
    std::printf("resgen: %zu resources, %d failed\n", entries.size(), failures);
    if (!sheet.empty()) {
        std::vector<std::string> names;
        for (const auto& e : entries) {
            if (e.width > 0) {
                names.push_back(e.name);
            }
        }
        FontBook fonts(fontDir);
        int n = SheetWriter::write(sheet, names, outDir, fonts);
        std::printf("resgen: %d review sheets\n", n);
    }
    return failures == 0 ? 0 : 1;
}
