#pragma once

#include <string>
#include <vector>

namespace eng {

// Where the game's generated resources (pictures, fonts, sounds, music) are
// found from the folder of the running executable. Run from the build tree,
// they sit beside it in res/; installed, the executable is in PREFIX/games
// and they are in PREFIX/share/games/NAME/, NAME the game's short name
// (GameName): /usr/games and /usr/share/games/NAME for the Debian package,
// or a staged copy of that tree anywhere. The first candidate holding the generator's list of
// pictures, manifest.txt, is the one; when none does, the build tree's
// folder is answered, so that the pictures that fail to load name the place
// they were looked for.
class ResourceSearch {
public:
    // The folders looked at, in order, each ending with '/'.
    static std::vector<std::string> candidates(const std::string& executableDirectory);
    static std::string find(const std::string& executableDirectory);
};

}  // namespace eng
