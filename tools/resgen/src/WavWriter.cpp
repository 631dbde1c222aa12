/*
 * Stores float samples as a mono 16-bit PCM WAV file: a 44-byte header, then the samples, with
 * every number low byte first whatever the host's byte order.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace {

void put32(std::ofstream& out, uint32_t v) {
    char b[4] = {static_cast<char>(v & 255), static_cast<char>((v >> 8) & 255),
                 static_cast<char>((v >> 16) & 255), static_cast<char>((v >> 24) & 255)};
    out.write(b, 4);
}

void put16(std::ofstream& out, uint16_t v) {
    char b[2] = {static_cast<char>(v & 255), static_cast<char>((v >> 8) & 255)};
    out.write(b, 2);
}

}  // namespace

bool WavWriter::write(const std::string& path, const std::vector<float>& samples) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36, so 100 samples
    // give 236.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (float s : samples) {
        float c = std::clamp(s, -1.0f, 1.0f);
        // Full scale is 32000, so 1.0 stays below the 16-bit limit of 32767.
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(c * 32000.0f)));
    }
    return static_cast<bool>(out);
}
