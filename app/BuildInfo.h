#pragma once

#include <string>

// Values fixed when the game is built: its name, and the ads network's
// application key and secret, which come from the CMake cache
// (KG_ADS_APP_KEY, KG_ADS_APP_SECRET) rather than the source so that a
// release build can carry its own without a code change. Only this file
// sees the compile definitions.
class BuildInfo {
public:
    // The game's name as it hands it to the engine (eng::GameName): the
    // title of its window and the name of its command, data folder and
    // installed resources.
    static constexpr const char* kTitle = "Kestrelgate";
    static constexpr const char* kShortName = "kestrelgate";

    static std::string adsAppKey();     // 32 hexadecimal digits
    static std::string adsAppSecret();  // 16 hexadecimal digits
};
