#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Which way the window draws its frames: with our own software rasteriser
// (the headless reference, always available) or with SDL's accelerated
// renderer and GPU textures (GpuCanvas). `--renderer auto` takes the
// accelerated renderer only where it runs on a graphics processor: a GL
// driver that rasterises on the processor itself (Mesa's llvmpipe, softpipe,
// swrast) is slower than our rasteriser for these frames and costs tens of
// megabytes more, so there the software path is kept. `gpu` takes any
// accelerated renderer SDL gives; `software` never asks for one. The rule is
// a plain function of what the window found (choose), so tests can read it.
class RenderPath {
public:
    enum class Mode { AUTO, SOFTWARE, GPU };

    // What the machine offers, as the window found it.
    struct Probe {
        bool gpuDevice = false;  // a graphics device node is there (see hasGpuDevice)
        bool created = false;    // SDL gave a renderer when asked for an accelerated one
        std::string driver;      // its name: "opengl", "opengles2", "direct3d11", ...
        uint32_t flags = 0;      // its SDL_RendererInfo flags
        std::string glRenderer;  // GL_RENDERER of a GL driver, "" for others
    };

    static bool parseMode(const std::string& text, Mode& out);
    static const char* modeName(Mode mode);
    // Whether to ask SDL for an accelerated renderer at all: never for
    // `software`, and for `auto` only where a graphics device exists (asking
    // starts a GL driver, which costs time and memory even when refused).
    static bool shouldProbe(Mode mode, bool gpuDevice);
    // GL renderer strings of Mesa's processor rasterisers.
    static bool isSoftwareRasteriser(const std::string& glRenderer);
    // True: draw with the accelerated renderer. `reason` says why, for the log.
    static bool choose(Mode mode, const Probe& probe, std::string& reason);
    // A device node a hardware GL driver would use: on Linux a render node
    // (/dev/dri/renderD*; a display-only device such as simpledrm has just
    // a card node) or NVIDIA's own /dev/nvidia0; assumed elsewhere.
    static bool hasGpuDevice();
    // The rule on the names found in /dev/dri.
    static bool isGpuDevice(const std::vector<std::string>& driNames, bool nvidiaNode);
};

}  // namespace eng
