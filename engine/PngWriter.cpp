/*
 * Packs a frame into a complete PNG in memory: encode filters the rows, deflates them in one go
 * and wraps the result in chunks through putChunk and putBig. Without KG_HAVE_ZLIB it just answers
 * false.
 */
#include "engine/PngWriter.h"

#if defined(KG_HAVE_ZLIB)
#include <zlib.h>
#endif

#include <vector>

namespace eng {

#if defined(KG_HAVE_ZLIB)
namespace {

// PNG stores numbers high byte first: 300 becomes 00 00 01 2c.
void putBig(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}

// The length counts the data alone, while the checksum covers type and data. The type must have
// four characters.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putBig(out, static_cast<uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    putBig(out, static_cast<uint32_t>(
                    crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace
#endif

bool PngWriter::encode(const uint32_t* argb, int width, int height, int pitch, std::string& out) {
#if defined(KG_HAVE_ZLIB)
    if (!argb || width <= 0 || height <= 0 || pitch < width) return false;
    // Each row: the filter byte (1, "Sub") and the differences from the pixel to the left.
    const size_t rowBytes = static_cast<size_t>(width) * 3 + 1;
    std::vector<uint8_t> raw(rowBytes * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = argb + static_cast<ptrdiff_t>(y) * pitch;
        uint8_t* line = raw.data() + rowBytes * static_cast<size_t>(y);
        line[0] = 1;
        // Each row starts over from zero, so its first pixel is stored as it is.
        uint32_t left = 0;
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];
            // Differences wrap modulo 256: 0x10 after 0x20 gives 0xf0, and the reader's addition
            // wraps back.
            line[1 + x * 3] = static_cast<uint8_t>((p >> 16) - (left >> 16));
            line[2 + x * 3] = static_cast<uint8_t>((p >> 8) - (left >> 8));
            line[3 + x * 3] = static_cast<uint8_t>(p - left);
            left = p;
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, raw.data(),
                  static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
        return false;
    // compress2 has replaced the worst-case bound with the real size.
    packed.resize(packedSize);

    // Nothing is appended before this point, so a failure leaves out untouched.
    out.append("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBig(header, static_cast<uint32_t>(width));
    putBig(header, static_cast<uint32_t>(height));
    // The explicit length keeps the zero bytes, which would end a plain C string.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filtered, not interlaced
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", std::string());
    return true;
#else
    (void)argb;
    (void)width;
    (void)height;
    (void)pitch;
    (void)out;
    return false;
#endif
}

}  // namespace eng
