/*
 * Looks settings up by key and hashes the name into a seed. A fallback applies only when the key
 * is absent; a value that is present but not numeric reads as 0 through atoi or atof.
 */
#include "ManifestEntry.h"

#include <cstdlib>

std::string ManifestEntry::get(const std::string& key, const std::string& fallback) const {
    auto it = args.find(key);
    return it == args.end() ? fallback : it->second;
}

int ManifestEntry::getInt(const std::string& key, int fallback) const {
    auto it = args.find(key);
    return it == args.end() ? fallback : std::atoi(it->second.c_str());
}

double ManifestEntry::getDouble(const std::string& key, double fallback) const {
    auto it = args.find(key);
    return it == args.end() ? fallback : std::atof(it->second.c_str());
}

unsigned ManifestEntry::seed() const {
    unsigned h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}
