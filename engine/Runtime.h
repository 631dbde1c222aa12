#pragma once

#include "engine/LaunchOptions.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Application;

// The program's entry: reads the command line, applies the options that
// every run shares (data directory, seed, clock, settings written before
// launch), starts the libraries, and runs the application in a window or
// headless. A game can add options of its own and a command that handles
// them instead of running the game (a gallery, a contact sheet).
class Runtime {
public:
    struct Hooks {
        std::vector<std::string> extraOptions;  // each takes one value
        std::function<std::unique_ptr<Application>()> createApplication;
        // Returns an exit code, or -1 to go on and run the game.
        std::function<int(const LaunchOptions&)> command;
        // Checks the game's own option values right after parsing, before
        // anything is read or written; false with a one-line reason ends the
        // run with status 2.
        std::function<bool(const LaunchOptions&, std::string& error)> check;
    };

    static int main(int argc, char** argv, const Hooks& hooks);

    static bool startLibraries();  // SDL, pictures, fonts, audio (silent headless)
    static void stopLibraries();
    static void applyOptions(const LaunchOptions& options);
    static std::string executableDirectory();
};

}  // namespace eng
