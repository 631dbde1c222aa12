#pragma once

#include <string>
#include <vector>

// Writes mono 16-bit RIFF WAV files, the format the synthesisers produce.
class WavWriter {
public:
    static constexpr int kRate = 22050;
    // samples in -1..1, clipped
    static bool write(const std::string& path, const std::vector<float>& samples);
};
