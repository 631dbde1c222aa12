#pragma once

#include <string>
#include <vector>

#include "ManifestEntry.h"

// Synthesises calm looping music per scene: a chord pad, a plucked
// arpeggio and a bass line over a chord progression, with every note's
// tail wrapped round to the start so the loop has no seam. The entry's
// "mood" setting (ready, cave, leave, dead, pub_talk, city, field, forest,
// dungeon) chooses key, progression, tempo and colour.
class MusicSynth {
public:
    static std::vector<float> make(const std::string& mood);
    static bool write(const ManifestEntry& e, const std::string& outPath);
};
