#pragma once

#include <map>
#include <string>

#include "ManifestEntry.h"

// Copies the game's fonts from Debian's fonts-nanum package (Hangul and
// Latin) under the names the game asks for. The entry's "role" setting
// (bold, thin, num, display) picks the Nanum file.
class FontCopier {
public:
    // role -> file name inside the Nanum font folder
    static const std::map<std::string, std::string>& sources();
    static bool copy(const ManifestEntry& e, const std::string& fontDir, const std::string& outPath);
};
