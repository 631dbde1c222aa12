// ./bench idle: what sitting on the pub page costs. The game runs in its
// window on the display (the session's, or a private Xvfb) with the seasoned
// save; once the launch has settled in the town, the processor time it takes
// over a minute of nobody touching anything is read from /proc, as a share of
// one core, beside the display server's share of the same minute (a private
// Xvfb's: what showing the frames costs on the other side) and beside the
// target. Prints figures only.
#include "tools/bench/BenchRegistry.h"
#include "tools/bench/BenchSaves.h"

#include "support/VirtualDisplay.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Processor seconds (user and system) a process has used so far, -1 when it is gone.
double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return -1;
    size_t close = text.rfind(')');  // the name may hold spaces
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::atof(field.c_str());
        if (i == 15) {
            stime = std::atof(field.c_str());
            break;
        }
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

KG_BENCHMARK(idle, "the share of a core the pub page takes over a minute with nobody touching it") {
    const double settle = 6, measured = 60;
    VirtualDisplay display;
    if (!display.isAvailable()) {
        std::printf("idle: skipped, no display (%s)\n", display.getError().c_str());
        return;
    }
    std::string data =
        (std::filesystem::temp_directory_path() / ("kestrelgate-idle-" + std::to_string(getpid()))).string();
    std::string error;
    if (!benchSaves::makeIn(data, 1, error)) {
        std::printf("idle: %s\n", error.c_str());
        return;
    }
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        std::string displayEnv = "DISPLAY=" + display.getName();
        putenv(const_cast<char*>(displayEnv.c_str()));
        putenv(const_cast<char*>("SDL_VIDEODRIVER=x11"));
        putenv(const_cast<char*>("SDL_AUDIODRIVER=dummy"));
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
        std::string binary = KG_GAME_BINARY;
        execl(binary.c_str(), binary.c_str(), "--data-dir", data.c_str(), "--seed", "5", "--renderer",
              "software", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0) {
        std::printf("idle: cannot start the game\n");
        return;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    pid_t server = display.isPrivate() ? display.getServerPid() : -1;
    double game0 = cpuSeconds(child), server0 = server > 0 ? cpuSeconds(server) : 0;
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(measured));
    double game1 = cpuSeconds(child), server1 = server > 0 ? cpuSeconds(server) : 0;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    if (game0 < 0 || game1 < 0) {
        std::printf("idle: the game stopped before the minute was over\n");
        return;
    }
    std::printf(
        "idle on the pub page, seasoned save, window drawn in software, %.0f s after %.0f s to settle:\n",
        wall, settle);
    std::printf("  the game: %.2f%% of a core (%.2f s of processor time)", 100 * (game1 - game0) / wall,
                game1 - game0);
    if (server > 0) std::printf(" | the private Xvfb: %.2f%%", 100 * (server1 - server0) / wall);
    std::printf(" | target < 2%%\n");
}
