/*
 * Maps an entry's role to one font file name and streams that file byte for byte from the font
 * folder to the output path; an entry without a role gets the bold face.
 */
#include "FontCopier.h"

#include <cstdio>
#include <fstream>

const std::map<std::string, std::string>& FontCopier::sources() {
    static const std::map<std::string, std::string> files = {
        {"bold", "NanumGothicBold.ttf"},
        {"thin", "NanumBarunGothic.ttf"},
        {"num", "NanumSquareRoundB.ttf"},
        {"display", "NanumSquareB.ttf"},
    };
    return files;
}

bool FontCopier::copy(const ManifestEntry& e, const std::string& fontDir, const std::string& outPath) {
    auto it = sources().find(e.get("role", "bold"));
    if (it == sources().end()) {
        std::fprintf(stderr, "resgen: %s: unknown font role\n", e.name.c_str());
        return false;
    }
    std::ifstream in(fontDir + "/" + it->second, std::ios::binary);
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    if (!in || !out) {
        std::fprintf(stderr, "resgen: cannot copy %s to %s\n", it->second.c_str(), outPath.c_str());
        return false;
    }
    // Inserting a stream buffer that yields no characters sets the fail bit, so an empty source
    // file makes copy answer false.
    out << in.rdbuf();
    return static_cast<bool>(out);
}
