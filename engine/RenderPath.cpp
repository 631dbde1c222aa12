/*
 * Decides whether to draw through the GPU or in software. shouldProbe() tells whether trying out a
 * renderer is worthwhile, and choose() judges the resulting Probe and gives its reason. The
 * decisions work on plain arguments; only hasGpuDevice() looks at the machine.
 */
#include "engine/RenderPath.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace eng {

// Matches exactly, case included; on unknown text out keeps its earlier value.
bool RenderPath::parseMode(const std::string& text, Mode& out) {
    if (text == "auto") {
        out = Mode::AUTO;
    } else if (text == "software") {
        out = Mode::SOFTWARE;
    } else if (text == "gpu") {
        out = Mode::GPU;
    } else {
        return false;
    }
    return true;
}

const char* RenderPath::modeName(Mode mode) {
    switch (mode) {
        case Mode::SOFTWARE:
            return "software";
        case Mode::GPU:
            return "gpu";
        case Mode::AUTO:
            break;
    }
    return "auto";
}

bool RenderPath::shouldProbe(Mode mode, bool gpuDevice) {
    if (mode == Mode::SOFTWARE) return false;
    return mode == Mode::GPU || gpuDevice;
}

bool RenderPath::isSoftwareRasteriser(const std::string& glRenderer) {
    std::string lower = glRenderer;
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

// Fills reason on either outcome. GPU mode skips the device and processor-rasteriser tests but
// still needs an accelerated renderer: an accelerated "opengl" driver reporting "llvmpipe" is
// refused under AUTO and accepted under GPU.
bool RenderPath::choose(Mode mode, const Probe& probe, std::string& reason) {
    if (mode == Mode::SOFTWARE) {
        reason = "--renderer software";
        return false;
    }
    if (mode == Mode::AUTO && !probe.gpuDevice) {
        reason = "no graphics device";
        return false;
    }
    if (!probe.created || probe.driver.empty() || probe.driver == "software" ||
        !(probe.flags & SDL_RENDERER_ACCELERATED)) {
        reason = "no accelerated renderer";
        return false;
    }
    std::string what = probe.driver + (probe.glRenderer.empty() ? "" : ", " + probe.glRenderer);
    if (mode == Mode::AUTO && isSoftwareRasteriser(probe.glRenderer)) {
        reason = what + " rasterises on the processor";
        return false;
    }
    reason = what;
    return true;
}

bool RenderPath::isGpuDevice(const std::vector<std::string>& driNames, bool nvidiaNode) {
    if (nvidiaNode) return true;
    // rfind from position 0 is a prefix test: "renderD128" matches, "card0" does not.
    for (const std::string& name : driNames)
        if (name.rfind("renderD", 0) == 0) return true;
    return false;
}

bool RenderPath::hasGpuDevice() {
#if defined(__linux__)
    // The error_code overloads keep a missing /dev/dri from throwing; the list then stays empty
    // and the nvidia node alone decides.
    std::error_code ec;
    bool nvidia = std::filesystem::exists("/dev/nvidia0", ec);
    std::vector<std::string> names;
    for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return isGpuDevice(names, nvidia);
#else
    // Other platforms have no such check here, so AUTO goes on to the probe.
    return true;
#endif
}

}  // namespace eng
