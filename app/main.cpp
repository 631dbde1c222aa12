#include "app/BuildInfo.h"
#include "app/ContactSheet.h"
#include "app/Gallery.h"
#include "app/GameApplication.h"
#include "app/OpenPlace.h"
#include "app/Simulator.h"
#include "db/DatabaseManager.h"
#include "db/SaveBackup.h"
#include "db/SaveRefusals.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

// For the tests that stop the game at a chosen step: with
// KESTRELGATE_KILL_AT_LINE="TEXT" (and KESTRELGATE_KILL_AT_COUNT=N, default
// 1) the process kills itself, as a power cut would, on the N-th log line
// that starts with TEXT; KESTRELGATE_PAUSE_AT_LINE="TEXT" stops it there
// (SIGSTOP) for the test to look at it while it runs.
void installStepHook(const char* variable, int signal) {
    const char* text = std::getenv(variable);
    if (!text || !*text) return;
    const char* count = std::getenv("KESTRELGATE_KILL_AT_COUNT");
    auto remaining = std::make_shared<std::atomic<int>>(count ? std::max(1, std::atoi(count)) : 1);
    std::string prefix = text;
    eng::Log::addListener([prefix, remaining, signal](const std::string& line) {
        if (line.compare(0, prefix.size(), prefix) == 0 && --*remaining == 0) std::raise(signal);
    });
}

// Every orderly end closes the save: the WAL is checkpointed into
// db.sqltie, which is then the whole save on its own.
void closeSave() {
    SaveBackup::getInstance().wait();
    if (DatabaseManager::hasInstance()) DatabaseManager::destroyInstance();
}

}  // namespace

int main(int argc, char** argv) {
    // A simulation needs no window, pictures, data directory lock or sound.
    if (Simulator::isRequested(argc, argv)) return Simulator::main(argc, argv);
    installStepHook("KESTRELGATE_KILL_AT_LINE", SIGKILL);
    installStepHook("KESTRELGATE_PAUSE_AT_LINE", SIGSTOP);
    eng::Runtime::Hooks hooks;
    hooks.title = BuildInfo::kTitle;
    hooks.name = BuildInfo::kShortName;
    hooks.extraOptions = {"--contact-sheet", "--gallery", "--open"};
    hooks.extraOptionLines = {
        "--contact-sheet FILE           headless: every generated picture with its name, 100 a sheet "
        "(FILE-1.png, ...)",
        "--gallery DIR                  headless: every card face and gear panel, and an index picture",
        "--open WHERE                   after the launch steps, go straight to a place (below)",
    };
    for (const std::string& line : Simulator::helpLines()) hooks.extraOptionLines.push_back(line);
    static bool headless = false;
    hooks.check = [](const eng::LaunchOptions& options, std::string& error) {
        headless = options.headless;
        auto sheet = options.extras.find("--contact-sheet");
        if (sheet != options.extras.end() &&
            !eng::LaunchOptions::checkOutputFile("--contact-sheet", sheet->second, error))
            return false;
        auto gallery = options.extras.find("--gallery");
        if (gallery != options.extras.end() &&
            !eng::LaunchOptions::checkOutputDirectory("--gallery", gallery->second, error))
            return false;
        auto open = options.extras.find("--open");
        if (open == options.extras.end()) return true;
        OpenPlace place;
        if (!OpenPlace::parse(open->second, place, error)) return false;
        OpenPlace::setRequested(place);
        return true;
    };
    hooks.createApplication = [] { return std::make_unique<GameApplication>(); };
    hooks.command = [](const eng::LaunchOptions& options) {
        auto sheet = options.extras.find("--contact-sheet");
        if (sheet != options.extras.end()) return ContactSheet::write(sheet->second) ? 0 : 1;
        auto gallery = options.extras.find("--gallery");
        if (gallery != options.extras.end()) return Gallery::write(gallery->second);
        return -1;  // play the game
    };
    hooks.checkDataDirectory = [](std::string& error) {
        std::string dir = eng::FileUtils::getWritablePath();
        std::string save = dir + "db.sqltie";
        std::error_code ec;
        // The game's files are opened where they are, never through a link
        // (which would have it write into another program's files).
        for (const char* name :
             {"db.sqltie", "db.sqltie-wal", "db.sqltie-shm", "db.sqltie-journal", "settings.kv"}) {
            if (std::filesystem::is_symlink(std::filesystem::symlink_status(dir + name, ec))) {
                error =
                    dir + name + " is a symbolic link; the game keeps its files in its data directory itself";
                return false;
            }
        }
        if (std::filesystem::exists(save, ec) && !std::filesystem::is_regular_file(save, ec)) {
            error = "the save " + save + " is not a file";
            return false;
        }
        return true;
    };
    hooks.closeDown = closeSave;
    int code = eng::Runtime::main(argc, argv, hooks);
    closeSave();
    // A headless run is a test or a tool: one whose writes the save refused
    // failed, and its last line says how many.
    int refused = SaveRefusals::getCount();
    if (headless && refused > 0) {
        std::fprintf(stderr, "kestrelgate: the save refused %d action%s in this run; each was undone\n",
                     refused, refused == 1 ? "" : "s");
        if (code == 0) code = 1;
    }
    return code;
}
