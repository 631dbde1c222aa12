/*
 * Turns the command line into a LaunchOptions value, tests output paths before a run, and builds
 * the usage and help text. Parsing is one pass over argv: the strict number readers vet numeric
 * values, other values are split, handed to their own parsers or stored as text, and a failure
 * leaves a one-line reason in error. The path checks are separate from parsing, so a caller runs
 * checkOutputs on a parsed result. They only query the file system and create nothing.
 */
#include "engine/LaunchOptions.h"

#include "engine/Clock.h"
#include "engine/GameName.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace eng {
namespace {

// The digit check comes first because strtoull itself accepts leading spaces and a sign, and would
// turn "-1" into a huge value. On failure out is left as it was.
bool parseUnsigned(const std::string& text, uint64_t& out) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    out = v;
    return true;
}

// Plain decimal only: digits with an optional fraction ("3", "0.5", ".5");
// no sign, spaces, exponent, hexadecimal, "inf" or "nan".
bool parseNumber(const std::string& text, double& out) {
    // Counting digits and points apart refuses "." (no digit) and "1.2.3" (two points), while "5."
    // and ".5" pass.
    size_t digits = 0;
    size_t points = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return false;
    }
    if (digits == 0 || points > 1) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // Text that strtod does not read to its end is refused, as is a value outside the range of a
    // double.
    if (errno == ERANGE || !end || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// The directory a file named on the command line goes into ("." for a bare name).
std::string directoryOf(const std::string& path) {
    // For "out/run.txt" the parent is "out"; for "run.txt" it is empty, which stands for the
    // current directory.
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? std::string(".") : dir;
}

// Shared by the file and directory checks; option only serves to open the message.
bool writableDirectory(const std::string& option, const std::string& dir, std::string& error) {
    // With an error_code the query reports failure as false instead of throwing, so an unreadable
    // path ends in the message below.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        error = option + ": the directory " + dir + " does not exist";
        return false;
    }
    // Making an entry in a directory takes both write and search permission, hence the two flags.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        error = option + ": cannot write in " + dir + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool LaunchOptions::checkOutputFile(const std::string& option, const std::string& path, std::string& error) {
    if (path.empty()) {
        error = option + " needs a file";
        return false;
    }
    std::error_code ec;
    // status follows symbolic links, so a link is judged by its target. A missing path yields a
    // status that is neither a directory nor existing, and falls through to the directory check.
    auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) {
        error = option + ": " + path + " is a directory";
        return false;
    }
    // A device or a pipe is written where it is; a file is made beside its
    // name first and renamed into place, so its directory must take it.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        if (::access(path.c_str(), W_OK) == 0) return true;
        error = option + ": cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!writableDirectory(option, directoryOf(path), error)) return false;
    // Renaming over a file needs rights on its directory rather than on the file, so a
    // write-protected file has to be refused explicitly here.
    if (std::filesystem::exists(path, ec) && ::access(path.c_str(), W_OK) != 0) {
        error = option + ": cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// An existing directory must itself be writable; for a missing one its parent must be, so only the
// last level of the path may be absent.
bool LaunchOptions::checkOutputDirectory(const std::string& option, const std::string& dir,
                                         std::string& error) {
    if (dir.empty()) {
        error = option + " needs a directory";
        return false;
    }
    std::error_code ec;
    if (std::filesystem::exists(dir, ec)) {
        if (!std::filesystem::is_directory(dir, ec)) {
            error = option + ": " + dir + " is not a directory";
            return false;
        }
        return writableDirectory(option, dir, error);
    }
    // The parent of "out/shots/" is "out/shots", the missing directory itself, so trailing slashes
    // go first and the parent becomes "out". The size test keeps a lone "/" intact.
    std::string bare = dir;
    while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    return writableDirectory(option, directoryOf(bare), error);
}

// An empty name counts as no output requested. The first failing check ends the run of checks, so
// error holds one reason.
bool LaunchOptions::checkOutputs(std::string& error) const {
    if (!screenshotFile.empty() && !checkOutputFile("--screenshot", screenshotFile, error)) return false;
    if (!recordFile.empty() && !checkOutputFile("--record", recordFile, error)) return false;
    return true;
}

const std::vector<std::string>& LaunchOptions::optionLines() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. Neighbouring literals without a comma between them join into one line of help.
    static const std::vector<std::string> lines = {
        "--headless                     no window: simulated time at 60 frames a second, drawn offscreen",
        "--data-dir DIR                 where the save and settings live (default below)",
        "--seed N                       seeds every random source: a seeded run repeats exactly",
        "--frame-size WxH               the frame size of the view (default 1080x1920; 1080x2340 is a notch "
        "phone)",
        "--clock \"YYYY-MM-DD HH:MM:SS\"  local time at start, advancing with simulated time",
        "--seconds S                    headless: stop after S simulated seconds, exit 0",
        "--script FILE                  timed input (below); works in the window too",
        "--screenshot FILE              a PNG of the last frame",
        "--record FILE                  window: write the session's input as a script that --headless "
        "--script replays",
        "--setting KEY=VALUE            write a settings key before launch (repeatable; true/false are "
        "booleans, "
        "whole numbers integers)",
        "--scale F                      window size as a factor of the frame size (default: fit the desktop)",
        "--show-fps                     window: the frame time and rate in the top-left corner",
        "--renderer MODE                window: auto (the graphics card when it is a hardware one), gpu or "
        "software",
        "--help, -h                     this text",
    };
    return lines;
}

std::string LaunchOptions::helpText(const std::vector<std::string>& extraOptions,
                                    const std::vector<std::string>& extraLines) {
    std::string text = usage(extraOptions, extraLines) + "\n\n";
    for (const std::string& line : optionLines()) text += "    " + line + "\n";
    for (const std::string& line : extraLines) text += "    " + line + "\n";
    return text;
}

std::string LaunchOptions::usage(const std::vector<std::string>& extraOptions,
                                 const std::vector<std::string>& extraLines) {
    const std::string name = GameName::shortName();
    // Eight is "usage: " (seven characters) plus the space after the name, so continuation lines
    // start under the first option.
    const std::string indent(name.size() + 8, ' ');
    std::string text = "usage: " + name + " [--headless] [--data-dir DIR] [--seed N] [--frame-size WxH]\n";
    text += indent + "[--clock \"YYYY-MM-DD HH:MM:SS\"] [--seconds S] [--script FILE]\n";
    text +=
        indent + "[--screenshot FILE] [--record FILE] [--setting KEY=VALUE]... [--scale F] [--show-fps]\n";
    text += indent + "[--renderer auto|gpu|software] [--help]";
    for (auto& extra : extraOptions) {
        std::string value = "VALUE";
        for (const std::string& line : extraLines) {
            // Matching the name with a trailing space keeps "--open" from picking up the line of
            // "--opener".
            if (line.compare(0, extra.size() + 1, extra + " ") != 0) continue;
            // The value's name runs up to the first double space. In "--open WHERE   text" the
            // search starts at 7 and stops at 12, giving the five characters "WHERE"; a line with
            // no name there keeps VALUE.
            size_t end = line.find("  ", extra.size() + 1);
            if (end > extra.size() + 1 && end != std::string::npos)
                value = line.substr(extra.size() + 1, end - extra.size() - 1);
            // The first line that matches decides, even when it names no value.
            break;
        }
        text += " [" + extra + " " + value + "]";
    }
    return text;
}

bool LaunchOptions::parse(int argc, char** argv, const std::vector<std::string>& extraOptions,
                          LaunchOptions& out, std::string& error) {
    // Options gather in a local copy that reaches out only at the end, so a refused command line
    // leaves the caller's object unchanged.
    LaunchOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // It is taken whatever it looks like: "--seed --headless" tries "--headless" as the seed
        // and fails there.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later in the line still makes the call
            // fail.
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--show-fps") {
            o.showFps = true;
        } else if (arg == "--data-dir") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--data-dir needs a directory";
                return false;
            }
            o.dataDir = v;
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            if (!parseUnsigned(v, o.seed)) {
                error = "--seed wants a whole number, not '" + v + "'";
                return false;
            }
            // Tells an explicit "--seed 0" from no seed at all, as both leave seed at zero.
            o.hasSeed = true;
        } else if (arg == "--frame-size") {
            if (!value(v)) return false;
            uint64_t w = 0, h = 0;
            size_t x = v.find('x');
            // The npos test must come first, since the substr calls rely on a found x. "1080x2340"
            // splits at 4 into 1080 and 2340; "1080x2x3" fails because "2x3" is not all digits.
            if (x == std::string::npos || !parseUnsigned(v.substr(0, x), w) ||
                !parseUnsigned(v.substr(x + 1), h) || w < kMinFrameSide || h < kMinFrameSide ||
                w > kMaxFrameSide || h > kMaxFrameSide) {
                error = "--frame-size wants WIDTHxHEIGHT in pixels, each from " +
                        std::to_string(kMinFrameSide) + " to " + std::to_string(kMaxFrameSide) + ", not '" +
                        v + "'";
                return false;
            }
            o.frameSize = Size(static_cast<float>(w), static_cast<float>(h));
        } else if (arg == "--clock") {
            if (!value(v)) return false;
            if (!Clock::parse(v, o.clock)) {
                error = "--clock wants \"YYYY-MM-DD HH:MM:SS\", not '" + v + "'";
                return false;
            }
            o.hasClock = true;
        } else if (arg == "--seconds") {
            if (!value(v)) return false;
            // parseNumber takes no sign, so the negative default cannot be typed and keeps meaning
            // that no length was given.
            if (!parseNumber(v, o.seconds) || o.seconds < 0 || o.seconds > 86400) {
                error = "--seconds wants a number of seconds from 0 to 86400, not '" + v + "'";
                return false;
            }
        } else if (arg == "--script") {
            if (!value(v)) return false;
            o.scriptFile = v;
        } else if (arg == "--screenshot") {
            if (!value(v)) return false;
            o.screenshotFile = v;
        } else if (arg == "--record") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--record needs a file";
                return false;
            }
            o.recordFile = v;
        } else if (arg == "--setting") {
            if (!value(v)) return false;
            // Only the first '=' splits: "a=b=c" gives key "a" and value "b=c", and "a=" gives an
            // empty value. Repeated keys are all kept, in order.
            size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0) {
                error = "--setting wants KEY=VALUE, not '" + v + "'";
                return false;
            }
            o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (arg == "--renderer") {
            if (!value(v)) return false;
            if (!RenderPath::parseMode(v, o.renderer)) {
                error = "--renderer wants auto, gpu or software, not '" + v + "'";
                return false;
            }
        } else if (arg == "--scale") {
            if (!value(v)) return false;
            double s = 0;
            // The lower bound also keeps 0 out, which is reserved for fitting the desktop.
            if (!parseNumber(v, s) || s < 0.05 || s > 8) {
                error = "--scale wants a factor between 0.05 and 8, not '" + v + "'";
                return false;
            }
            o.scale = static_cast<float>(s);
        } else if (std::find(extraOptions.begin(), extraOptions.end(), arg) != extraOptions.end()) {
            if (!value(v)) return false;
            o.extras[arg] = v;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    out = o;
    return true;
}

}  // namespace eng
