#pragma once

#include "engine/LaunchOptions.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Application;
class ScriptPlayer;

// The program's entry: reads the command line, applies the options that
// every run shares (data directory, seed, clock, settings written before
// launch), starts the libraries, and runs the application in a window or
// headless. Exit status: 0, 2 for a bad option or data directory, 1 for a
// failure at run time, 128 + the signal for a run stopped by SIGINT or
// SIGTERM (the run still ends cleanly). A game can add options of its own and a command that handles
// them instead of running the game (a gallery, a contact sheet).
class Runtime {
public:
    struct Hooks {
        // The game's name (GameName): the title and the short name the
        // engine files things under.
        std::string title;
        std::string name;
        std::vector<std::string> extraOptions;      // each takes one value
        std::vector<std::string> extraOptionLines;  // their lines of the --help text
        std::function<std::unique_ptr<Application>()> createApplication;
        // Returns an exit code, or -1 to go on and run the game.
        std::function<int(const LaunchOptions&)> command;
        // Checks the game's own option values right after parsing, before
        // anything is read or written; false with a one-line reason ends the
        // run with status 2.
        std::function<bool(const LaunchOptions&, std::string& error)> check;
        // The game's own look at the data directory before anything is
        // written there; false with a one-line reason refuses the start.
        std::function<bool(std::string& error)> checkDataDirectory;
        // The browser build ends the game where main() no longer runs: what
        // main() closes after the run is closed here then.
        std::function<void()> closeDown;
    };

    static int main(int argc, char** argv, const Hooks& hooks);

    static bool startLibraries();  // SDL, pictures, fonts, audio (silent headless)
    static void stopLibraries();
    // The data directory of the run: created when absent, refused with a
    // one-line reason when it is not a writable directory, its path too long,
    // or another game holds its lock (held for the life of the process).
    // `status` is the run's exit status then: 2, or 1 when the system refuses
    // it for now (a read-only or full disk, a disk error).
    static bool useDataDirectory(const LaunchOptions& options, std::string& error, int& status);
    static bool lockDataDirectory(const std::string& dir, std::string& error);
    // Seed, clock and the settings written before launch.
    static void applyOptions(const LaunchOptions& options);
    // --record: a seed and a clock of the session's own when none was given,
    // and the recording's first lines, saying how to replay it.
    static void pinForRecording(LaunchOptions& options);
    static std::string replayHeader(const LaunchOptions& options);
    static std::string executableDirectory();
    // The WebAssembly build, run by a browser page.
    static bool isBrowser();

private:
    // The page drives the frames from here on (see WebBackend).
    static int runInBrowser(std::unique_ptr<Application> app, std::unique_ptr<ScriptPlayer> script,
                            const LaunchOptions& options, const Hooks& hooks);
};

}  // namespace eng
