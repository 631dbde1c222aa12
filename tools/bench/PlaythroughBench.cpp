// ./bench playthrough: a new player's whole way in (tests/data/new_player.txt:
// the battle tutorial, the town tour, the guide dungeon, the card-pack and
// quest-reward lessons) played headless from an empty data directory, as the
// test plays it but without its screenshots. It prints the wall time of the
// run and how many simulated frames a second that makes.
#include "tools/bench/BenchClock.h"
#include "tools/bench/BenchRegistry.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The script without its screenshot lines; the time of its last command.
double copyWithoutScreenshots(const std::string& from, const std::string& to) {
    std::ifstream in(from);
    std::ofstream out(to);
    std::string line;
    double last = 0;
    while (std::getline(in, line)) {
        if (line.find(" screenshot ") != std::string::npos) continue;
        double at = 0;
        if (std::sscanf(line.c_str(), "at %lf", &at) == 1) last = std::max(last, at);
        out << line << "\n";
    }
    return last;
}

}  // namespace

KG_BENCHMARK(playthrough, "a new player's way in (tutorials, tour, guide dungeon, lessons) played headless") {
    std::string scratch =
        std::filesystem::temp_directory_path() / ("kestrelgate-playthrough-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    std::string script = scratch + "/new_player.txt";
    double seconds =
        copyWithoutScreenshots(std::string(KG_SOURCE_DIR) + "/tests/data/new_player.txt", script);
    if (seconds <= 0) {
        std::printf("playthrough: the script tests/data/new_player.txt could not be read\n");
        return;
    }
    long frames = static_cast<long>(seconds * 60 + 0.5);
    std::vector<double> walls;
    for (int run = 0; run < 3; ++run) {
        std::string data = scratch + "/save" + std::to_string(run);
        std::string command = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy '" + std::string(KG_GAME_BINARY) +
                              "' --headless --data-dir '" + data +
                              "' --seed 9 --clock '2026-12-22 12:00:00' --script '" + script +
                              "' >/dev/null 2>&1";
        auto start = BenchClock::Clock::now();
        int status = std::system(command.c_str());
        double ms = BenchClock::msSince(start);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("playthrough: run %d ended with status %d\n", run + 1, status);
            continue;
        }
        walls.push_back(ms);
    }
    std::filesystem::remove_all(scratch);
    if (walls.empty()) return;
    std::sort(walls.begin(), walls.end());
    double median = walls[walls.size() / 2];
    std::printf("simulated: %.1f s, %ld frames at 60 a second\n", seconds, frames);
    std::printf("wall time: %.0f ms median of %zu runs (best %.0f ms, worst %.0f ms)\n", median, walls.size(),
                walls.front(), walls.back());
    std::printf("frames simulated per second: %.0f (%.1f x real time)\n", frames * 1000.0 / median,
                seconds * 1000.0 / median);
}
