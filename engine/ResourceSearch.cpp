/*
 * Builds the candidate folders from path text alone, then has find probe the disk for the marker
 * file in each, taking them in order.
 */
#include "engine/ResourceSearch.h"

#include "engine/GameName.h"

#include <filesystem>
#include <system_error>

namespace eng {
namespace {

// What the resource generator writes last into a complete resource folder.
const char* const kMarker = "manifest.txt";

}  // namespace

std::vector<std::string> ResourceSearch::candidates(const std::string& executableDirectory) {
    std::filesystem::path exe(executableDirectory.empty() ? "." : executableDirectory);
    std::vector<std::string> out;
    for (const std::filesystem::path& dir :
         {exe / "res", exe / ".." / "share" / "games" / GameName::shortName()}) {
        // Normalising works on the text only, so /usr/games/../share/games/NAME becomes
        // /usr/share/games/NAME whether or not it exists.
        std::string text = dir.lexically_normal().string();
        if (text.empty() || text.back() != '/') text.push_back('/');
        out.push_back(text);
    }
    return out;
}

std::string ResourceSearch::find(const std::string& executableDirectory) {
    std::vector<std::string> dirs = candidates(executableDirectory);
    for (const std::string& dir : dirs) {
        // With an error code, a folder that cannot be examined counts as a miss instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(dir + kMarker, ec)) return dir;
    }
    return dirs.front();
}

}  // namespace eng
