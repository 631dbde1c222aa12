// ./bench start: how soon a launch answers. Runs the game itself, headless
// and in a window (the session's display, or a private Xvfb), the window as
// `--renderer auto` draws it and with the accelerated renderer forced
// (`--renderer gpu`, where SDL has one), for a first
// launch (a new save, the battle tutorial) and a launch into the town, and
// prints from the game's launch timeline: the first frame shown, the first
// frame that takes input (the destination after the loading scene's
// one-second cross-fade), the longest frame of the launch, the time the main
// thread spent decoding pictures, and the peak memory of a 5 s first launch.
// The median of three runs each. Prints figures only.
#include "tools/bench/AcceleratedWindow.h"
#include "tools/bench/BenchRegistry.h"
#include "tools/bench/BenchSaves.h"

#include "support/VirtualDisplay.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Run {
    std::map<std::string, double> figures;
    double peakMb = 0;
    bool ok = false;
};

// Runs the game with the environment and arguments given; the figures from
// its launch timeline and its peak resident memory. With stopAfter, the game
// is asked to stop (SIGTERM, which it answers by closing as a quit does) after
// that many seconds: a window played by a script would load its pictures at
// the script's pace, not at the player's.
Run launch(const std::vector<std::string>& environment, const std::vector<std::string>& arguments,
           const std::string& timesFile, double stopAfter = 0) {
    Run run;
    std::filesystem::remove(timesFile);
    std::fflush(stdout);  // the child must not print what the parent has not yet
    pid_t child = fork();
    if (child == 0) {
        for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        std::string binary = KG_GAME_BINARY;
        argv.push_back(binary.data());
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0) return run;
    bool stopped = false;
    if (stopAfter > 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(stopAfter);
        pid_t done = 0;
        while ((done = wait4(child, &status, WNOHANG, &usage)) == 0) {
            if (std::chrono::steady_clock::now() >= deadline && !stopped) {
                kill(child, SIGTERM);
                stopped = true;
            }
            usleep(10000);
        }
        if (done != child) return run;
    } else if (wait4(child, &status, 0, &usage) != child) {
        return run;
    }
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::ifstream in(timesFile);
    std::string key;
    double value = 0;
    while (in >> key >> value) run.figures[key] = value;
    const int stoppedStatus = 128 + SIGTERM;
    run.ok = WIFEXITED(status) &&
             (WEXITSTATUS(status) == 0 || (stopped && WEXITSTATUS(status) == stoppedStatus)) &&
             !run.figures.empty();
    return run;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

KG_BENCHMARK(start,
             "first frame, first frame taking input, longest frame, main-thread decoding, peak memory") {
    std::string scratch =
        std::filesystem::temp_directory_path() / ("kestrelgate-start-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    std::string timesFile = scratch + "/times.txt";
    VirtualDisplay display;
    const int runs = 3;
    std::printf("median of %d runs; times in ms from the process start; memory of the whole 5 s run\n", runs);
    std::printf("%-30s %9s %9s %11s %12s %11s %9s\n", "", "first", "input", "input at", "longest", "main",
                "peak");
    std::printf("%-30s %9s %9s %11s %12s %11s %9s\n", "", "frame", "", "frame", "launch frame", "decoding",
                "memory");
    for (int path : {0, 1, 2}) {  // headless, the window, the window drawn by the accelerated renderer
        bool window = path > 0, gpu = path == 2;
        if (window && !display.isAvailable()) {
            std::printf("window: no display (%s)\n", display.getError().c_str());
            break;
        }
        if (gpu) {
            AcceleratedWindow probe(display.getName(), 64, 64);
            if (!probe.isOpen()) {
                std::printf("window, accelerated: skipped, %s\n", probe.getError().c_str());
                continue;
            }
            std::printf("window, accelerated: %s, %s%s\n", probe.getDriver().c_str(),
                        probe.getGlRenderer().empty() ? "no GL" : probe.getGlRenderer().c_str(),
                        probe.isProcessorRasteriser()
                            ? " (Mesa's rasteriser on the processor: not a graphics "
                              "card's figures)"
                            : "");
        }
        for (int save = -1; save < static_cast<int>(benchSaves::kinds().size()); ++save) {
            bool town = save >= 0;
            const benchSaves::Kind* kind = town ? &benchSaves::kinds()[static_cast<size_t>(save)] : nullptr;
            if (gpu && kind && kind->scale > 0) continue;
            std::string made = scratch + "/made-" + std::to_string(save);
            if (kind && !std::filesystem::exists(made)) {
                std::string error;
                if (!benchSaves::makeIn(made, kind->scale, error)) {
                    std::printf("%s: %s\n", kind->name, error.c_str());
                    continue;
                }
            }
            std::vector<double> first, input, inputFrame, longest, decode, peak;
            for (int r = 0; r < runs; ++r) {
                std::string data =
                    scratch + "/save-" + std::to_string(path) + std::to_string(save + 1) + std::to_string(r);
                std::filesystem::remove_all(data);
                if (town) std::filesystem::copy(made, data, std::filesystem::copy_options::recursive);
                std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"};
                if (window) {
                    env.push_back("DISPLAY=" + display.getName());
                    env.push_back("SDL_VIDEODRIVER=x11");
                } else {
                    env.push_back("SDL_VIDEODRIVER=dummy");
                }
                std::vector<std::string> args = {"--data-dir", data, "--seed", "5"};
                if (window) {
                    args.insert(args.end(), {"--renderer", gpu ? "gpu" : "auto"});
                } else {
                    args.insert(args.end(), {"--headless", "--seconds", "5"});
                }
                std::string timesEnv = "KESTRELGATE_LAUNCH_TIMES=" + timesFile;
                env.push_back(timesEnv);
                Run run = launch(env, args, timesFile, window ? 5.0 : 0.0);
                if (!run.ok) continue;
                first.push_back(run.figures["first_frame_ms"]);
                input.push_back(run.figures["input_ms"]);
                inputFrame.push_back(run.figures["input_frame"]);
                longest.push_back(run.figures["longest_launch_frame_ms"]);
                decode.push_back(run.figures["main_decode_launch_ms"]);
                peak.push_back(run.peakMb);
            }
            std::string name = std::string(gpu      ? "window gpu"
                                           : window ? "window"
                                                    : "headless") +
                               (town ? std::string(", town, ") + kind->name : std::string(", first launch"));
            if (first.empty()) {
                std::printf("%-30s the game did not run\n", name.c_str());
                continue;
            }
            std::printf("%-30s %9.1f %9.1f %11.0f %12.1f %11.1f %6.0f MB\n", name.c_str(), median(first),
                        median(input), median(inputFrame), median(longest), median(decode), median(peak));
        }
    }
    std::printf(
        "(headless frames run faster than real time: its input time counts frames, not the 1 s fade)\n"
        "(target: no launch frame over 33 ms in the window, the 100x save included)\n");
    std::filesystem::remove_all(scratch);
}
