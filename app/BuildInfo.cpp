/*
 * Returns the two build-time definitions as new strings on each call.
 */
#include "app/BuildInfo.h"

std::string BuildInfo::adsAppKey() {
    return KG_ADS_APP_KEY;
}

std::string BuildInfo::adsAppSecret() {
    return KG_ADS_APP_SECRET;
}
