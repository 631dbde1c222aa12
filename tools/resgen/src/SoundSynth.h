#pragma once

#include <string>
#include <vector>

#include "ManifestEntry.h"

// Synthesises the short sound effects (hit, drop, equip, eat, digg, torch,
// key_open, next_step, foot_step, coin) from noise bursts, tones and
// envelopes with fixed seeds. The entry's "kind" setting names the effect.
class SoundSynth {
public:
    static std::vector<float> make(const std::string& kind);
    static bool write(const ManifestEntry& e, const std::string& outPath);
};
