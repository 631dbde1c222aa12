/*
 * Encodes generated pixel frames to PNG in memory, decodes them through SDL_image and compares the
 * colours pixel by pixel. The cases vary width, height and row length, some with rows longer than
 * the visible width, so the encoder has to honour the pitch.
 */
#include "engine/PngWriter.h"
#include "engine/Runtime.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace eng;

// A frame written as PNG reads back with the very colours drawn, whatever
// its size and row length (the alpha channel is left out: frames are opaque).
TEST(PngWriter, AFrameReadsBackWithItsOwnColours) {
    Runtime::startLibraries();
    struct Case {
        int width, height, pitch;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{7, 3, 9}, Case{64, 48, 64}, Case{333, 17, 340}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::vector<uint32_t> pixels(static_cast<size_t>(c.pitch) * static_cast<size_t>(c.height));
        uint32_t seed = 9;
        // Padding past the width is filled too, so running rows together would show: with width 7
        // and pitch 9, row 1 starts at index 9. Alpha is forced to ff because the comparison
        // covers all 32 bits.
        for (uint32_t& p : pixels) {
            seed = seed * 1664525u + 1013904223u;
            p = seed | 0xff000000u;
        }
        std::string png;
        ASSERT_TRUE(PngWriter::encode(pixels.data(), c.width, c.height, c.pitch, png));
        SDL_RWops* stream = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
        SDL_Surface* read = IMG_LoadPNG_RW(stream);
        SDL_RWclose(stream);
        ASSERT_NE(read, nullptr) << IMG_GetError();
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(read);
        ASSERT_NE(argb, nullptr);
        ASSERT_EQ(argb->w, c.width);
        ASSERT_EQ(argb->h, c.height);
        int differing = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // The surface's pitch counts bytes, the case's counts pixels, hence the byte
                // pointer for the row step.
                uint32_t got = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                 static_cast<ptrdiff_t>(y) * argb->pitch)[x];
                if (got != pixels[static_cast<size_t>(y * c.pitch + x)]) ++differing;
            }
        SDL_FreeSurface(argb);
        EXPECT_EQ(differing, 0);
    }
}
