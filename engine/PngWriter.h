#pragma once

#include <cstdint>
#include <string>

namespace eng {

// Writes frames as PNG files quickly: 8-bit RGB rows, each filtered by its
// left neighbour and deflated at zlib's fastest level, so that a test's or a
// tool's hundreds of screenshots cost little. The pixels read back exactly
// as drawn (the alpha channel is dropped: frames are opaque). Where zlib is
// not available the encoding is left to SDL_image (encode answers false).
class PngWriter {
public:
    // The PNG of a 32-bit ARGB picture (`pitch` in pixels) appended to `out`;
    // false when it cannot be made here.
    static bool encode(const uint32_t* argb, int width, int height, int pitch, std::string& out);
};

}  // namespace eng
