#pragma once

#include <string>

// Values fixed when the game is built rather than written in the source: the
// ads network's application key and secret come from the CMake cache
// (KG_ADS_APP_KEY, KG_ADS_APP_SECRET) so that a release build can carry its
// own without a code change. Only this file sees the compile definitions.
class BuildInfo {
public:
    static std::string adsAppKey();     // 32 hexadecimal digits
    static std::string adsAppSecret();  // 16 hexadecimal digits
};
