#include "engine/RenderPath.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>

using namespace eng;

namespace {

constexpr uint32_t kAccelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;

RenderPath::Probe probe(bool device, bool created, const std::string& driver, uint32_t flags,
                        const std::string& gl) {
    RenderPath::Probe p;
    p.gpuDevice = device;
    p.created = created;
    p.driver = driver;
    p.flags = flags;
    p.glRenderer = gl;
    return p;
}

}  // namespace

// Which path the window takes for what it found: auto keeps our software
// rasteriser unless a hardware driver renders, gpu takes any accelerated
// renderer, software never asks; without an accelerated renderer every mode
// draws in software.
TEST(RenderPath, TheChoiceForWhatTheWindowFound) {
    using Mode = RenderPath::Mode;
    struct Case {
        Mode mode;
        RenderPath::Probe found;
        bool gpu;
        const char* reason;  // part of the log line
    };
    const Case cases[] = {
        {Mode::AUTO, probe(true, true, "opengl", kAccelerated, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"),
         true, "opengl, Mesa Intel"},
        {Mode::AUTO, probe(true, true, "opengles2", kAccelerated, "Mali-G52"), true, "opengles2"},
        {Mode::AUTO, probe(true, true, "direct3d11", kAccelerated, ""), true, "direct3d11"},
        {Mode::AUTO, probe(true, true, "opengl", kAccelerated, "llvmpipe (LLVM 15.0.6, 256 bits)"), false,
         "rasterises on the processor"},
        {Mode::AUTO, probe(true, true, "opengl", kAccelerated, "softpipe"), false, "processor"},
        {Mode::AUTO, probe(true, true, "opengl", kAccelerated, "Software Rasterizer"), false, "processor"},
        {Mode::AUTO, probe(true, true, "opengl", kAccelerated, "SWRAST"), false, "processor"},
        {Mode::AUTO, probe(false, false, "", 0, ""), false, "no graphics device"},
        {Mode::AUTO, probe(true, false, "", 0, ""), false, "no accelerated renderer"},
        {Mode::AUTO, probe(true, true, "software", SDL_RENDERER_SOFTWARE, ""), false,
         "no accelerated renderer"},
        {Mode::GPU, probe(false, true, "opengl", kAccelerated, "llvmpipe (LLVM 15.0.6, 256 bits)"), true,
         "llvmpipe"},
        {Mode::GPU, probe(true, true, "opengl", SDL_RENDERER_TARGETTEXTURE, "llvmpipe"), false,
         "no accelerated renderer"},
        {Mode::GPU, probe(false, false, "", 0, ""), false, "no accelerated renderer"},
        {Mode::SOFTWARE, probe(true, true, "opengl", kAccelerated, "NVIDIA GeForce GTX 1650"), false,
         "--renderer software"},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_EQ(RenderPath::choose(c.mode, c.found, reason), c.gpu)
            << RenderPath::modeName(c.mode) << " " << c.found.driver << " " << c.found.glRenderer;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

// Asking for an accelerated renderer starts a GL driver: auto does it only
// where there is a graphics device, gpu always, software never.
TEST(RenderPath, OnlyWhatMayBeTakenIsProbed) {
    using Mode = RenderPath::Mode;
    EXPECT_TRUE(RenderPath::shouldProbe(Mode::AUTO, true));
    EXPECT_FALSE(RenderPath::shouldProbe(Mode::AUTO, false));
    EXPECT_TRUE(RenderPath::shouldProbe(Mode::GPU, false));
    EXPECT_FALSE(RenderPath::shouldProbe(Mode::SOFTWARE, true));
    for (Mode m : {Mode::AUTO, Mode::SOFTWARE, Mode::GPU}) {
        Mode back = Mode::AUTO;
        EXPECT_TRUE(RenderPath::parseMode(RenderPath::modeName(m), back));
        EXPECT_EQ(back, m);
    }
}

// A graphics device is a render node (or NVIDIA's own node): a display-only
// device (simpledrm, a card node alone) is no reason to start a GL driver.
TEST(RenderPath, AGraphicsDeviceIsARenderNode) {
    EXPECT_FALSE(RenderPath::isGpuDevice({}, false));
    EXPECT_FALSE(RenderPath::isGpuDevice({"card0"}, false));
    EXPECT_FALSE(RenderPath::isGpuDevice({"by-path", "card0", "card1"}, false));
    EXPECT_TRUE(RenderPath::isGpuDevice({"by-path", "card0", "renderD128"}, false));
    EXPECT_TRUE(RenderPath::isGpuDevice({}, true));
}
