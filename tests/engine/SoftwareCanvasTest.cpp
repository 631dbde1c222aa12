/*
 * Checks drawing code pixel by pixel. Some tests draw the same thing through Renderer and through
 * SDL's software renderer, over the same pseudo-random background, and count the pixels that
 * differ. Others point a SoftwareCanvas at a plain vector of ARGB pixels and compare it with
 * colours worked out by hand, with a formula in the test, or with the slower reference walk.
 * Pictures and backgrounds come from fixed seeds, so a failure repeats. Renderer takes design
 * coordinates with y up, while pixels are read with row 0 at the top, so positions are flipped on
 * the way in.
 */
#include "engine/Renderer.h"
#include "engine/Runtime.h"
#include "engine/SoftwareCanvas.h"
#include "engine/Texture.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace eng;

namespace {

constexpr int kFrameW = 120, kFrameH = 90;

// A linear congruential step modulo 2^32 that advances the caller's state. The low bits of such a
// generator repeat after short periods, so the lowest eight are dropped and the result has 24
// bits, just enough for one RGB colour.
uint32_t nextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// A picture of random colours whose alpha is often 0 or 255 and otherwise anything.
SDL_Surface* randomSurface(int w, int h, uint32_t seed, bool opaque) {
    // The seed is taken by value, so the same arguments give the same picture each time and the
    // caller's seed does not move. The caller owns the surface returned.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Drawn even for an opaque picture, which ignores it, so that a seed gives the same
            // colours whether or not the picture is opaque.
            uint32_t r = nextRandom(seed);
            uint32_t a = opaque ? 255 : (r % 4 == 0 ? 0 : r % 4 == 1 ? 255 : (r >> 4) & 0xff);
            px[y * (s->pitch / 4) + x] = (a << 24) | (nextRandom(seed) & 0xffffff);
        }
    return s;
}

void fillBackground(SDL_Surface* frame) {
    // The seed is fixed, so two frames of equal size and pitch get identical backgrounds. That is
    // what allows Renderer's frame and SDL's to be compared over their whole area and not just
    // inside the drawn box.
    uint32_t seed = 77;
    auto* px = static_cast<uint32_t*>(frame->pixels);
    // Runs over whole rows including any padding, since the pitch is in bytes and a pixel takes
    // four. Two surfaces with different pitches would therefore get different pictures.
    for (int i = 0; i < frame->h * (frame->pitch / 4); ++i)
        px[i] = 0xff000000u | (nextRandom(seed) & 0xffffff);
}

class CanvasAgainstSdl : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite.
    static void SetUpTestSuite() { Runtime::startLibraries(); }
};

// One picture drawn by both renderers. Opacity goes from 0 to 255, and the colour multiplies the
// picture's channels, so white leaves them as they are.
struct CopyCase {
    const char* name;
    bool opaquePicture;
    float x, y;  // frame pixels, top-left of the picture
    uint8_t opacity;
    Color3B color;
    bool flipX;
};

}  // namespace

// Unit-scale pictures land exactly where SDL's software renderer put them,
// with the very same blended bytes: frames of scenes at rest do not change.
TEST_F(CanvasAgainstSdl, UnitScaleDrawsMatchSdlByteForByte) {
    const CopyCase cases[] = {
        {"opaque copy", true, 10, 20, 255, Color3B::WHITE, false},
        {"alpha blend", false, 10, 20, 255, Color3B::WHITE, false},
        {"half opacity", false, 31, 5, 128, Color3B::WHITE, false},
        {"opacity of an opaque picture", true, 31, 5, 200, Color3B::WHITE, false},
        {"tinted and faded", false, 3, 40, 200, Color3B(255, 128, 40), false},
        {"tinted opaque copy", true, 3, 40, 255, Color3B(90, 200, 255), false},
        {"fractional place", false, 10.5f, 7.75f, 255, Color3B::WHITE, false},
        {"partly off the frame", false, -12.25f, -6.5f, 180, Color3B::WHITE, false},
        {"past the far edges", false, 100.6f, 70.2f, 255, Color3B::WHITE, false},
        {"mirrored", false, 40, 30, 230, Color3B::WHITE, true},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = 37, h = 29;
        RefPtr<Texture> texture =
            Texture::createWithSurface(randomSurface(w, h, 5, c.opaquePicture), "random");
        ASSERT_TRUE(texture);
        // The blend mode given to SDL below is chosen from the case's flag, so the texture has to
        // have reached the same answer from its pixels, or the two sides would be asked for
        // different things.
        ASSERT_EQ(texture->isOpaque(), c.opaquePicture);

        Renderer renderer(Size(kFrameW, kFrameH));
        renderer.beginFrame();
        // Painted after beginFrame, so that nothing beginFrame does to the frame can disturb the
        // background.
        fillBackground(renderer.getFrameSurface());
        // Design space is frame space with y up: the node's box bottom-left.
        Transform at = Transform::translation(c.x, static_cast<float>(kFrameH) - c.y - static_cast<float>(h));
        // For the first case the box's bottom is at 90 - 20 - 29 = 41 and its top at 41 + 29 = 70,
        // which is row 90 - 70 = 20 of the frame, the y the case asks for.
        renderer.drawTexture(*texture, Rect(0, 0, w, h), at, c.opacity, c.color, c.flipX, false);
        renderer.endFrame();

        SDL_Surface* expected =
            SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, SDL_PIXELFORMAT_ARGB8888);
        fillBackground(expected);
        // This renderer draws into the pixels of the expected surface itself, so the surface has
        // to outlive it.
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
        SDL_Texture* native = SDL_CreateTextureFromSurface(sdl, texture->getSurface());
        SDL_SetTextureColorMod(native, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(native, c.opacity);
        // An opaque picture at full opacity simply replaces what is under it. A picture with
        // alpha, or an opaque one that is faded, has to be blended; the tint does not matter to
        // the choice.
        SDL_SetTextureBlendMode(
            native, c.opaquePicture && c.opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // SDL measures from the top-left with y down, so the case's numbers are used without the
        // flip needed above.
        SDL_FRect dst{c.x, c.y, static_cast<float>(w), static_cast<float>(h)};
        SDL_RenderCopyExF(sdl, native, nullptr, &dst, 0.0, nullptr,
                          c.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        // SDL may queue its drawing commands. Without the flush the surface could be read before
        // the picture has reached it.
        SDL_RenderFlush(sdl);

        // Counted, then checked once, so a broken case gives one failure instead of up to 120 * 90
        // = 10800.
        int differing = 0;
        for (int y = 0; y < kFrameH; ++y)
            for (int x = 0; x < kFrameW; ++x) {
                uint32_t want = static_cast<uint32_t*>(expected->pixels)[y * (expected->pitch / 4) + x];
                if (renderer.readPixel(x, y) != want) ++differing;
            }
        EXPECT_EQ(differing, 0);
        // The texture belongs to the SDL renderer and the renderer draws into the surface, so they
        // are released in that order.
        SDL_DestroyTexture(native);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(expected);
    }
}

// Draws filled boxes both ways and compares the whole frame, so a box that is one column too wide
// fails just as a wrongly blended colour does.
TEST_F(CanvasAgainstSdl, ColourBoxesMatchSdlByteForByte) {
    struct Case {
        float x, y, w, h;
        Color4B color;
    };
    // An opaque box on whole pixels, a translucent one whose edges fall between pixels, one that
    // starts above and left of the frame, and one that runs past its right and bottom edges. The
    // last has alpha 1, which moves a channel by about one step at most, so rounding decides the
    // result.
    const Case cases[] = {
        {5, 6, 50, 40, Color4B(200, 30, 90, 255)},
        {5.5f, 6.7f, 50.2f, 40.9f, Color4B(10, 220, 90, 100)},
        {-20, -10, 60, 50, Color4B(0, 0, 0, 160)},
        {80, 60, 100, 100, Color4B(255, 255, 255, 1)},
    };
    for (const Case& c : cases) {
        Renderer renderer(Size(kFrameW, kFrameH));
        renderer.beginFrame();
        fillBackground(renderer.getFrameSurface());
        // The same flip as for pictures: the first box, at y 6 and 40 high, has its bottom at 90 -
        // 6 - 40 = 44 in design space.
        renderer.fillRect(Transform::translation(c.x, static_cast<float>(kFrameH) - c.y - c.h),
                          Size(c.w, c.h), c.color);
        SDL_Surface* expected =
            SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, SDL_PIXELFORMAT_ARGB8888);
        fillBackground(expected);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_FRect r{c.x, c.y, c.w, c.h};
        SDL_RenderFillRectF(sdl, &r);
        SDL_RenderFlush(sdl);
        int differing = 0;
        for (int y = 0; y < kFrameH; ++y)
            for (int x = 0; x < kFrameW; ++x)
                if (renderer.readPixel(x, y) !=
                    static_cast<uint32_t*>(expected->pixels)[y * (expected->pitch / 4) + x])
                    ++differing;
        EXPECT_EQ(differing, 0) << "box at " << c.x << ", " << c.y;
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(expected);
    }
}

// Scaled, rotated and skewed draws cover the pixels whose centres fall in the
// transformed box, and nothing else; a solid picture keeps its colour inside.
TEST(SoftwareCanvas, TransformedDrawsCoverTheirBoxWithThePicturesColour) {
    // The transform takes a picture point to x' = a*x + c*y + tx and y' = b*x + d*y + ty, in the
    // target's own pixels with y down. The last two fields name a pixel that must be inside the
    // drawn box.
    struct Case {
        const char* name;
        Transform imageToTarget;
        int covered;
        int insideX, insideY;
    };
    // The picture is 10 x 6. A fifth smaller, it spans y from 4 to 4 + 4.8 = 8.8, which holds the
    // centres 4.5 to 8.5, so 5 rows are covered. The quarter turn gives x' = 30 - y and y' = x +
    // 5, that is columns 24 to 29 and rows 5 to 14, 6 * 10 pixels.
    const Case cases[] = {
        {"twice the size", Transform{2, 0, 0, 2, 10, 10}, 20 * 12, 29, 21},
        {"a fifth smaller", Transform{0.8f, 0, 0, 0.8f, 4, 4}, 8 * 5, 5, 5},
        {"a quarter turn", Transform{0, 1, -1, 0, 30, 5}, 6 * 10, 27, 14},
        {"mirrored both ways", Transform{-1, 0, 0, -1, 50, 40}, 10 * 6, 45, 37},
        {"a card half turned about its upright", Transform{0.5f, 0, 0, 1, 60, 20}, 5 * 6, 61, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> target(100 * 60, 0xff000000u);
        std::vector<uint32_t> picture(10 * 6, 0xff20c040u);
        SoftwareCanvas canvas;
        canvas.setTarget(target.data(), 100, 60, 100);
        // The fields are the pixels, the pitch counted in pixels and not bytes, the width, the
        // height, and whether the picture is opaque.
        CanvasImage image{picture.data(), 10, 10, 6, true};
        canvas.drawTransformed(image, c.imageToTarget, 255, Color3B::WHITE, false);
        int covered = 0;
        // An exact comparison is fair even for interpolated draws: the weights of a sample add up
        // to 256, so equal neighbours give their own value back, as in (0x20 * (256 - f) + 0x20 *
        // f) >> 8 = 0x20.
        for (uint32_t p : target) covered += p == 0xff20c040u;
        EXPECT_EQ(covered, c.covered);
        // Rules out edge pixels of some mixed colour, which the count above would miss.
        for (uint32_t p : target) EXPECT_TRUE(p == 0xff20c040u || p == 0xff000000u);
        EXPECT_EQ(target[static_cast<size_t>(c.insideY * 100 + c.insideX)], 0xff20c040u);
    }
}

TEST(SoftwareCanvas, OpacityTintAndClipApplyToTransformedDraws) {
    std::vector<uint32_t> target(40 * 40, 0xff000000u);
    std::vector<uint32_t> picture(4 * 4, 0xffffffffu);
    SoftwareCanvas canvas;
    canvas.setTarget(target.data(), 40, 40, 40);
    // Scaled ten times, the 4 x 4 picture would fill the whole 40 x 40 target; the clip keeps only
    // columns 0 to 19.
    canvas.setClip(0, 0, 20, 40);
    CanvasImage image{picture.data(), 4, 4, 4, true};
    canvas.drawTransformed(image, Transform{10, 0, 0, 10, 0, 0}, 128, Color3B(255, 0, 255), true);
    EXPECT_EQ(target[5 * 40 + 5], 0xff800080u);   // half of the tint over black
    EXPECT_EQ(target[5 * 40 + 25], 0xff000000u);  // outside the clip
}

// A layer drawn offscreen and blended back looks as if its pictures had been
// drawn straight onto the frame at the layer's opacity: no dark fringes where
// the layer itself was only partly covered.
TEST(SoftwareCanvas, ALayerBlendsBackAsItsPicturesWouldHave) {
    // The colours are ARGB with the alpha not multiplied in, and the expected value is the frame
    // pixel after compositing over opaque black.
    struct Case {
        uint32_t picture;
        uint8_t layerAlpha;
        uint32_t expected;
    };
    const Case cases[] = {
        {0xffffffffu, 255, 0xffffffffu}, {0xffffffffu, 128, 0xff808080u},
        {0x80ffffffu, 255, 0xff808080u},  // a half-transparent white, not a darker grey
        {0x80ff0000u, 128, 0xff400000u}, {0x00ffffffu, 255, 0xff000000u},
    };
    for (const Case& c : cases) {
        // The layer starts fully transparent, unlike the frame, so that only what the picture
        // covers can reach the frame.
        std::vector<uint32_t> frame(8 * 8, 0xff000000u), layer(8 * 8, 0);
        SoftwareCanvas canvas;
        canvas.setTarget(layer.data(), 8, 8, 8);
        // The layer holds colours already multiplied by their alpha. A white of alpha 0x80 is
        // stored as 0x80 in each channel and comes back over black as 0x80. Blended into the layer
        // as into an ordinary frame and then multiplied by alpha again, it would come out near
        // 0x40.
        canvas.setPremultipliedTarget(true);
        std::vector<uint32_t> picture(8 * 8, c.picture);
        CanvasImage image{picture.data(), 8, 8, 8, (c.picture >> 24) == 255};
        canvas.blit(image, 0, 0, false, false, 255, Color3B::WHITE, true);
        // The same canvas now draws to the frame, an ordinary opaque target, so the premultiplied
        // setting has to be switched back before compositing.
        canvas.setTarget(frame.data(), 8, 8, 8);
        canvas.setPremultipliedTarget(false);
        canvas.composite(layer.data(), 8, c.layerAlpha);
        for (int ch = 0; ch < 4; ++ch) {
            // Index 27 is column 3 of row 3. The picture and the layer are uniform, so one pixel
            // stands for the rest.
            int got = static_cast<int>((frame[27] >> (ch * 8)) & 0xff);
            int want = static_cast<int>((c.expected >> (ch * 8)) & 0xff);
            // One step of difference is allowed because values are rounded on the way into the
            // layer and again on the way out.
            EXPECT_NEAR(got, want, 1) << std::hex << c.picture << " at " << std::dec << int{c.layerAlpha};
        }
    }
}

// The window does not wait for a picture the loader is still on: it leaves it
// out of that frame. The headless reference waits for it.
TEST_F(CanvasAgainstSdl, AWindowLeavesOutAPictureStillBeingDecoded) {
    auto pixels = std::make_shared<Texture::PendingPixels>();
    // Set by hand, as no loader runs here; the test plays the loader's part through the pixels
    // object it shares with the texture.
    pixels->started = true;  // the loader has it
    RefPtr<Texture> texture = Texture::createDeferred("late.png", 10, 10, pixels);
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->isDecoded());
    Renderer renderer(Size(20, 20));
    renderer.setWaitForPictures(false);
    renderer.beginFrame();
    renderer.drawTexture(*texture, Rect(0, 0, 10, 10), Transform(), 255, Color3B::WHITE);
    EXPECT_EQ(renderer.getPicturesNotReady(), 1);
    // The picture sits in the bottom-left 10 x 10 of a frame 20 high, so it would cover rows 10 to
    // 19. Pixel (5, 15) is therefore the picture's (5, 5), and it stays black while the picture is
    // missing.
    EXPECT_EQ(renderer.readPixel(5, 15), 0xff000000u);

    // The loader finishes: the next frame has it.
    {
        // The pending pixels are shared between threads, so the surface and its flags are filled
        // in as one step under their mutex.
        std::lock_guard<std::mutex> lock(pixels->mutex);
        pixels->surface = randomSurface(10, 10, 3, true);
        pixels->opaque = true;
        pixels->done = true;
    }
    renderer.beginFrame();
    renderer.drawTexture(*texture, Rect(0, 0, 10, 10), Transform(), 255, Color3B::WHITE);
    EXPECT_EQ(renderer.getPicturesNotReady(), 0);
    EXPECT_EQ(renderer.readPixel(5, 15), texture->getPixel(5, 5));
}

// A draw wholly off the frame or outside the clip is left out before its
// picture is read (a page beside the one shown costs nothing); one that
// reaches a pixel or two into the view is drawn, whatever its turn and scale.
// A picture still on its way off the frame is asked for all the same, so
// that it is there when the page slides in.
TEST_F(CanvasAgainstSdl, DrawsOffTheViewAreLeftOutAndDrawsReachingIntoItAreNot) {
    constexpr float kSide = 12;
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 12, 12, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(white, nullptr, 0xffffffffu);
    RefPtr<Texture> texture = Texture::createWithSurface(white, "white");
    ASSERT_TRUE(texture);
    // Edges are named in design space, so TOP is the largest y.
    enum Edge { LEFT, RIGHT, TOP, BOTTOM };
    struct Case {
        const char* name;
        Edge edge;
        float inside;  // frame pixels of the box's reach into the view; negative: away from it
        float degrees, scale;
        bool clipped;  // drawn inside a clip of (30, 10, 60, 50), whose edges count instead
    };
    const Case cases[] = {
        {"left, a pixel in", LEFT, 1, 0, 1, false},       {"left, away", LEFT, -3, 0, 1, false},
        {"right, a pixel in", RIGHT, 1, 0, 1, false},     {"right, away", RIGHT, -3, 0, 1, false},
        {"top, a pixel in", TOP, 1, 0, 1, false},         {"top, away", TOP, -3, 0, 1, false},
        {"bottom, a pixel in", BOTTOM, 1, 0, 1, false},   {"bottom, away", BOTTOM, -3, 0, 1, false},
        {"turned, its corner in", LEFT, 2, 45, 1, false}, {"turned, away", LEFT, -3, 45, 1, false},
        {"shrunk, a pixel in", RIGHT, 1, 0, 0.5f, false}, {"enlarged, away", TOP, -3, 0, 3, false},
        {"turned a little, in", BOTTOM, 2, 5, 2, false},  {"clip's right, in", RIGHT, 1, 0, 1, true},
        {"clip's right, away", RIGHT, -3, 0, 1, true},    {"clip's top, away", TOP, -4, 30, 1, true},
        {"clip's bottom, in", BOTTOM, 1, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The box's half extent along the axes, and the view's edges (design space, y up).
        const float turned = std::fabs(std::sin(c.degrees * 3.14159265f / 180)) +
                             std::fabs(std::cos(c.degrees * 3.14159265f / 180));
        const float half = kSide * c.scale * turned / 2;
        const float left = c.clipped ? 30 : 0, right = c.clipped ? 90 : kFrameW;
        const float bottom = c.clipped ? 10 : 0, top = c.clipped ? 60 : kFrameH;
        Vec2 centre((left + right) / 2, (bottom + top) / 2);
        // Places the box so that it reaches past the edge by just the case's amount. For 1 at the
        // left edge the centre is 0 - 6 + 1 = -5 and the box spans -11 to 1; for -3 it spans -15
        // to -3.
        if (c.edge == LEFT) centre.x = left - half + c.inside;
        if (c.edge == RIGHT) centre.x = right + half - c.inside;
        if (c.edge == BOTTOM) centre.y = bottom - half + c.inside;
        if (c.edge == TOP) centre.y = top + half - c.inside;
        // Read from right to left: the box's centre is moved to the origin, so that scaling and
        // turning happen about it, and then it is carried to its place.
        const Transform at = Transform::translation(centre.x, centre.y) *
                             Transform::rotationClockwise(c.degrees) * Transform::scale(c.scale, c.scale) *
                             Transform::translation(-kSide / 2, -kSide / 2);
        const bool shown = c.inside > 0;

        Renderer renderer(Size(kFrameW, kFrameH));
        renderer.beginFrame();
        if (c.clipped) renderer.pushClip(Rect(30, 10, 60, 50));
        EXPECT_EQ(renderer.isOutsideView(Size(kSide, kSide), at), !shown);
        renderer.drawTexture(*texture, Rect(0, 0, kSide, kSide), at, 255, Color3B::WHITE);
        int lit = 0;
        for (int y = 0; y < kFrameH; ++y)
            for (int x = 0; x < kFrameW; ++x) lit += renderer.readPixel(x, y) != 0xff000000u;
        // Only some light is asked for, since the number of pixels reached depends on the turn and
        // the scale.
        if (shown)
            EXPECT_GT(lit, 0);
        else
            EXPECT_EQ(lit, 0);

        auto pixels = std::make_shared<Texture::PendingPixels>();
        bool asked = false;
        // Stands in for the loader's queue: it notes the request and accepts it, but no pixels
        // ever arrive.
        pixels->enqueue = [&asked] { return asked = true; };
        RefPtr<Texture> late = Texture::createDeferred("late.png", 12, 12, pixels);
        ASSERT_TRUE(late);
        // Nothing will deliver this picture, so the draw must not wait for it.
        renderer.setWaitForPictures(false);
        renderer.drawTexture(*late, Rect(0, 0, kSide, kSide), at, 255, Color3B::WHITE);
        // Checked for the cases off the view too: leaving a draw out must come after asking for
        // the picture's pixels.
        EXPECT_TRUE(asked);
        EXPECT_EQ(renderer.getPicturesNotReady(), 1);
    }
}

// Down each column, then across, each step rounded down: whichever code path
// the processor takes, the bits are these.
TEST(SoftwareCanvas, BilinearSamplesAreTheSameBitsEverywhere) {
    uint32_t seed = 11;
    for (int i = 0; i < 20000; ++i) {
        uint32_t p[4];
        for (uint32_t& v : p) v = nextRandom(seed) ^ (nextRandom(seed) << 8);
        uint32_t fx = nextRandom(seed) % 256, fy = nextRandom(seed) % 256;
        // The first four rounds pin the weights to 0 and 255. A fraction of 0 returns the first
        // pixel unchanged; 256 does not occur, so the far neighbour never gets the full weight.
        if (i < 4) fx = fy = (i % 2) * 255;  // the ends
        uint32_t expected = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            auto c = [&](int k) { return (p[k] >> shift) & 0xffu; };
            // The order matters because each step drops its remainder. With 1 and 1 above 0 and 2,
            // and both fractions 128, going down first gives 0 and 1, then 0. Going across first
            // would give 1 and 1, then 1.
            uint32_t left = (c(0) * (256 - fy) + c(2) * fy) >> 8;
            uint32_t right = (c(1) * (256 - fy) + c(3) * fy) >> 8;
            expected |= ((left * (256 - fx) + right * fx) >> 8) << shift;
        }
        ASSERT_EQ(SoftwareCanvas::sampleBilinear(p[0], p[1], p[2], p[3], fx, fy), expected) << i;
    }
}

// A scaled draw samples each covered pixel's centre bilinearly, stepping
// across the row in 16.16 fixed point: the row-at-a-time path gives exactly
// those samples, mirrored or not.
TEST(SoftwareCanvas, ScaledDrawsAreBilinearSamplesOfThePixelCentres) {
    const int w = 23, h = 17;
    std::vector<uint32_t> picture(static_cast<size_t>(w * h));
    uint32_t seed = 5;
    for (uint32_t& p : picture) p = 0xff000000u | (nextRandom(seed) & 0xffffff);
    for (float k : {0.8f, 1.3f, -0.7f}) {
        SCOPED_TRACE(k);
        std::vector<uint32_t> target(60 * 40, 0xff000000u);
        SoftwareCanvas canvas;
        canvas.setTarget(target.data(), 60, 40, 60);
        CanvasImage image{picture.data(), w, w, h, true};
        // The mirrored draw starts at x 40 and runs left by 23 * 0.7 = 16.1, so its box lies
        // wholly inside the target, as do the others.
        Transform t{k, 0, 0, std::fabs(k), k < 0 ? 40.0f : 3.0f, 2.0f};
        canvas.drawTransformed(image, t, 255, Color3B::WHITE, false);
        Transform inv = t.inverse();
        int checked = 0;
        for (int y = 0; y < 40; ++y) {
            int x0 = -1;
            for (int x = 0; x < 60; ++x) {
                // Each target pixel's centre is taken back into the picture; the pixel is covered
                // when the point lands in the half-open range from 0 to the picture's size.
                double u = inv.a * (x + 0.5) + inv.c * (y + 0.5) + inv.tx;
                double v = inv.b * (x + 0.5) + inv.d * (y + 0.5) + inv.ty;
                bool inside = u >= 0 && u < w && v >= 0 && v < h;
                if (!inside) {
                    EXPECT_EQ(target[static_cast<size_t>(y * 60 + x)], 0xff000000u);
                    continue;
                }
                // The first covered column of the row, from which the fixed-point steps are
                // counted.
                if (x0 < 0) x0 = x;
                double uStart = inv.a * (x0 + 0.5) + inv.c * (y + 0.5) + inv.tx;
                // The start and the step are each rounded once and then added up, so rounding each
                // column by itself could differ in the last bits. At scale 0.8 the step is 1.25 *
                // 65536 = 81920. The first column, 3, has u = 0.625, less half a pixel 0.125, or
                // 8192: pixel 0, fraction 32. The next is at 90112: pixel 1, fraction 96.
                auto fixedU = static_cast<int32_t>(std::lround((uStart - 0.5) * 65536.0)) +
                              (x - x0) * static_cast<int32_t>(std::lround(inv.a * 65536.0));
                auto fixedV = static_cast<int32_t>(std::lround((v - 0.5) * 65536.0));
                // Within half a pixel of the picture's border the sample point lies outside the
                // outermost pixel centres; clamping makes the border pixel extend outwards.
                int cu = std::clamp(fixedU, 0, (w - 1) << 16), cv = std::clamp(fixedV, 0, (h - 1) << 16);
                int ix = cu >> 16, iy = cv >> 16;
                uint32_t fx = (static_cast<uint32_t>(cu) >> 8) & 0xff,
                         fy = (static_cast<uint32_t>(cv) >> 8) & 0xff;
                int ix1 = std::min(ix + 1, w - 1), iy1 = std::min(iy + 1, h - 1);
                auto at = [&](int px, int py) { return picture[static_cast<size_t>(py * w + px)]; };
                uint32_t want = SoftwareCanvas::sampleBilinear(at(ix, iy), at(ix1, iy), at(ix, iy1),
                                                               at(ix1, iy1), fx, fy);
                ASSERT_EQ(target[static_cast<size_t>(y * 60 + x)], want) << x << ", " << y;
                ++checked;
            }
        }
        // Keeps the test from passing because no pixel was found inside the box.
        EXPECT_GT(checked, 100);
    }
}

// The instruction sets this processor runs, plain C first.
std::vector<CanvasRows::Level> levelsHere() {
    std::vector<CanvasRows::Level> levels;
    for (CanvasRows::Level level :
         {CanvasRows::Level::SCALAR, CanvasRows::Level::SSE2, CanvasRows::Level::AVX2})
        if (level <= CanvasRows::best()) levels.push_back(level);
    return levels;
}

// However a picture is turned, scaled, mirrored, skewed, faded, tinted or
// clipped, the draw that takes its samples a row at a time gives the very
// bytes of the one-pixel-at-a-time walk, on every instruction set the
// processor runs: plain C, SSE2 and AVX2 (whose paths differ inside a
// picture, near its edges, for small and large steps, and for a part of a
// larger picture, whose neighbouring pixels it must not take).
TEST(SoftwareCanvas, TransformedDrawsMatchTheOnePixelWalkBitForBit) {
    // Skew is the transform's c, a shift of x in proportion to y, applied together with the scale
    // and before the turn. The last field has a default, so that only the cases needing it name
    // it.
    struct Case {
        const char* name;
        float degrees, scaleX, scaleY, skew;
        int pictureW, pictureH;
        bool opaquePicture;
        uint8_t opacity;
        Color3B color;
        bool blend, premultiplied, clipped;
        bool partOfLarger = false;  // the picture is a rectangle inside a larger surface
    };
    const Color3B white = Color3B::WHITE, tinted(255, 90, 200);
    const Case cases[] = {
        {"turned a little, as a pack lies", -5, 1, 1, 0, 41, 57, false, 255, white, true, false, false},
        {"turned the other way, faded", 4, 1, 1, 0, 41, 57, false, 200, white, true, false, false},
        {"turned one degree, larger than the target", 1, 1, 1, 0, 130, 95, false, 255, white, true, false,
         false},
        {"turned a little, part of a larger picture", 3, 1, 1, 0, 37, 29, false, 255, white, true, false,
         false, true},
        {"turned and shrunk", 3, 0.52f, 0.52f, 0, 64, 90, false, 255, white, true, false, false},
        {"turned and shrunk a little", -2, 0.9f, 0.9f, 0, 64, 50, false, 255, white, true, false, false},
        {"turned and enlarged, tinted", -2, 2.3f, 2.3f, 0, 13, 9, false, 255, tinted, true, false, false},
        {"an opaque picture copied", 30, 0.8f, 0.8f, 0, 33, 21, true, 255, white, false, false, false},
        {"a quarter turn", 90, 1, 1, 0, 17, 29, false, 255, white, true, false, false},
        {"upside down and mirrored", 180, -1.1f, 0.9f, 0, 23, 17, false, 128, white, true, false, false},
        {"mirrored and turned a little", 2, -1, 1, 0, 45, 31, false, 255, white, true, false, false},
        {"skewed", 0, 1, 1, 0.4f, 31, 19, false, 255, white, true, false, false},
        {"squashed as in a card flip", 0, 0.15f, 1, 0, 40, 30, false, 255, white, true, false, false},
        {"scaled only", 0, 0.8f, 0.8f, 0, 47, 35, false, 255, white, true, false, false},
        {"scaled only, part of a larger picture", 0, 0.7f, 1.3f, 0, 29, 21, false, 255, white, true, false,
         false, true},
        {"scaled only, faded and tinted", 0, 1.7f, 1.3f, 0, 11, 7, false, 77, tinted, true, false, false},
        {"scaled only and mirrored", 0, -0.7f, 0.7f, 0, 47, 35, true, 255, white, false, false, false},
        {"into a layer of a cross-fade", 7, 0.9f, 0.9f, 0, 37, 41, false, 220, white, true, true, false},
        {"clipped by a scroll view", -4, 1.2f, 1.2f, 0, 45, 45, false, 255, white, true, false, true},
        {"one pixel wide", 12, 3, 3, 0, 1, 9, false, 255, white, true, false, false},
        {"two pixels high, turned", 3, 1.5f, 1.5f, 0, 50, 2, false, 255, white, true, false, false},
    };
    // Neither 97 nor the clip's 41 is a multiple of 4 or 8, so rows drawn in groups of pixels have
    // some left over at the end.
    const int w = 97, h = 83;
    for (CanvasRows::Level level : levelsHere()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " with " + CanvasRows::getName(level));
            // A part of a larger picture sits 3 pixels in and 2 down, among pixels of its own.
            const int offX = c.partOfLarger ? 3 : 0, offY = c.partOfLarger ? 2 : 0;
            // The 9 extra columns and 5 extra rows leave random pixels on all sides of the part. A
            // draw that reads a neighbour from beyond the part's edge then picks up a foreign
            // colour and shows as a difference.
            SDL_Surface* picture = randomSurface(c.pictureW + (c.partOfLarger ? 9 : 0),
                                                 c.pictureH + (c.partOfLarger ? 5 : 0), 31, c.opaquePicture);
            const int pitch = picture->pitch / 4;
            // The pitch stays that of the larger surface. For the 37 x 29 part the surface is 46
            // wide, so the image starts at pixel 2 * 46 + 3 = 95.
            CanvasImage image{static_cast<const uint32_t*>(picture->pixels) + offY * pitch + offX, pitch,
                              c.pictureW, c.pictureH, c.opaquePicture};
            // About the picture's centre, placed in the middle of the target.
            Transform t = Transform::translation(w / 2.0f, h / 2.0f) *
                          Transform::rotationClockwise(c.degrees) *
                          Transform{c.scaleX, 0, c.skew, c.scaleY, 0, 0} *
                          Transform::translation(-c.pictureW / 2.0f, -c.pictureH / 2.0f);
            // A premultiplied layer starts out transparent; an ordinary target gets opaque random
            // colours, so that blending has something to show against.
            std::vector<uint32_t> background(static_cast<size_t>(w * h));
            uint32_t seed = 3;
            for (uint32_t& p : background)
                p = c.premultiplied ? 0 : 0xff000000u | (nextRandom(seed) & 0xffffff);
            std::vector<uint32_t> fast = background, reference = background;
            for (std::vector<uint32_t>* target : {&fast, &reference}) {
                SoftwareCanvas canvas;
                canvas.setRowsLevel(level);
                // If the canvas had settled on another level, the case would pass under the name
                // of one that was not tried.
                ASSERT_EQ(canvas.getRowsLevel(), level);
                canvas.setTarget(target->data(), w, h, w);
                canvas.setPremultipliedTarget(c.premultiplied);
                if (c.clipped) canvas.setClip(20, 15, 41, 37);
                if (target == &fast)
                    canvas.drawTransformed(image, t, c.opacity, c.color, c.blend);
                else
                    canvas.drawTransformedReference(image, t, c.opacity, c.color, c.blend);
            }
            // Freed only after both draws, as the image points into this surface's pixels.
            SDL_FreeSurface(picture);
            int drawn = 0, differing = 0, first = -1;
            for (size_t i = 0; i < fast.size(); ++i) {
                // Two draws that both did nothing would agree, so the reference must have changed
                // at least one pixel.
                drawn += reference[i] != background[i] ? 1 : 0;
                // The count goes up only on a mismatch, and the first one is remembered for the
                // message: index 200 would be reported as column 6 of row 2.
                if (fast[i] != reference[i] && differing++ == 0) first = static_cast<int>(i);
            }
            EXPECT_GT(drawn, 0);
            EXPECT_EQ(differing, 0) << "first at " << (first % w) << ", " << (first / w);
        }
    }
}
