#pragma once

#include "engine/RenderPath.h"
#include "engine/Size.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// The command line of the game: the engine's options (headless mode, data
// directory, seed, frame size, clock, run length, script, screenshot,
// settings, window scale) and the options a game adds of its own (each with
// one value). parse() refuses unknown options and bad values with a one-line
// reason.
struct LaunchOptions {
    bool help = false;  // --help or -h: print the usage and stop
    bool headless = false;
    std::string dataDir;
    bool hasSeed = false;
    uint64_t seed = 0;
    Size frameSize{1080, 1920};
    bool hasClock = false;
    std::tm clock{};
    double seconds = -1.0;  // headless run length; negative: until the script quits, or 10 s
    std::string scriptFile;
    std::string screenshotFile;
    std::string recordFile;  // --record FILE: the window session's input as a script
    std::vector<std::pair<std::string, std::string>> settings;  // --setting KEY=VALUE, in order
    float scale = 0.0f;                                         // window scale; 0: fit the desktop
    bool showFps = false;  // --show-fps: the window overlays its frame time and rate
    RenderPath::Mode renderer = RenderPath::Mode::AUTO;  // --renderer: how the window draws
    std::map<std::string, std::string> extras;           // the game's own options

    // The frame sizes --frame-size accepts, on either side.
    static constexpr uint64_t kMinFrameSide = 320;
    static constexpr uint64_t kMaxFrameSide = 8192;

    static bool parse(int argc, char** argv, const std::vector<std::string>& extraOptions, LaunchOptions& out,
                      std::string& error);
    // An output named on the command line, checked before anything runs: a
    // file whose directory exists and can be written in (and that is not a
    // directory itself), or a directory that exists writable or can be made
    // in one. False with a one-line reason.
    static bool checkOutputFile(const std::string& option, const std::string& path, std::string& error);
    static bool checkOutputDirectory(const std::string& option, const std::string& dir, std::string& error);
    // --screenshot and --record.
    bool checkOutputs(std::string& error) const;
    // The usage lines; each of the game's own options shows the value its
    // line in `extraLines` names ("--open WHERE   ..." gives [--open WHERE]),
    // VALUE when none does.
    static std::string usage(const std::vector<std::string>& extraOptions,
                             const std::vector<std::string>& extraLines = {});
    // One line per option of the engine, as the README lists them.
    static const std::vector<std::string>& optionLines();
    // --help: the usage, then every option's line (the engine's, then the
    // application's own).
    static std::string helpText(const std::vector<std::string>& extraOptions,
                                const std::vector<std::string>& extraLines);
};

}  // namespace eng
