#include "engine/Runtime.h"

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/FontCache.h"
#include "engine/HeadlessBackend.h"
#include "engine/InputScript.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ScriptPlayer.h"
#include "engine/SettingsStore.h"
#include "engine/WindowBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace eng {
namespace {

bool isInteger(const std::string& s) {
    if (s.empty()) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size() || s.size() - i > 9) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

}  // namespace

std::string Runtime::executableDirectory() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

bool Runtime::startLibraries() {
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        log("SDL did not start: %s", SDL_GetError());
        return false;
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        log("Picture loading did not start: %s", IMG_GetError());
    if (!TTF_WasInit() && TTF_Init() != 0) log("Font rendering did not start: %s", TTF_GetError());
    return true;
}

void Runtime::stopLibraries() {
    AudioEngine::close();
    Label::clearRenderCache();
    FontCache::clear();
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

void Runtime::applyOptions(const LaunchOptions& options) {
    FileUtils::setResourceRoot(executableDirectory() + "/res");
    if (!options.dataDir.empty())
        FileUtils::setWritablePath(std::filesystem::absolute(options.dataDir).string());
    if (options.hasSeed) Random::seed(options.seed);
    if (options.hasClock) Clock::setFixedStart(options.clock);
    SettingsStore& store = SettingsStore::getInstance();
    store.reload();
    for (auto& [key, value] : options.settings) {
        if (value == "true" || value == "false")
            store.setBoolForKey(key, value == "true");
        else if (isInteger(value))
            store.setIntegerForKey(key, std::atoi(value.c_str()));
        else
            store.setStringForKey(key, value);
    }
}

int Runtime::main(int argc, char** argv, const Hooks& hooks) {
    LaunchOptions options;
    std::string error;
    if (!LaunchOptions::parse(argc, argv, hooks.extraOptions, options, error)) {
        std::fprintf(stderr, "kestrelgate: %s\n%s\n", error.c_str(),
                     LaunchOptions::usage(hooks.extraOptions).c_str());
        return 2;
    }
    if (hooks.check && !hooks.check(options, error)) {
        std::fprintf(stderr, "kestrelgate: %s\n", error.c_str());
        return 2;
    }
    std::unique_ptr<ScriptPlayer> player;
    if (!options.scriptFile.empty()) {
        InputScript script;
        if (!InputScript::parseFile(options.scriptFile, script, error)) {
            std::fprintf(stderr, "kestrelgate: %s\n", error.c_str());
            return 2;
        }
        player = std::make_unique<ScriptPlayer>(std::move(script));
    }
    if (!options.headless && !WindowBackend::isDisplayAvailable()) {
        std::fprintf(stderr,
                     "kestrelgate: no display available; run with --headless to play without a window\n");
        return 2;
    }
    applyOptions(options);
    if (!startLibraries()) return 1;
    AudioEngine::open(options.headless);

    int code = 0;
    if (hooks.command) {
        code = hooks.command(options);
        if (code >= 0) {
            stopLibraries();
            return code;
        }
    }
    {
        std::unique_ptr<Application> app = hooks.createApplication ? hooks.createApplication() : nullptr;
        if (!app) {
            stopLibraries();
            return 1;
        }
        if (options.headless) {
            HeadlessBackend backend(options.frameSize);
            if (!backend.launch(*app)) {
                code = 1;
            } else {
                code = backend.run(player.get(), options.seconds, options.screenshotFile);
            }
        } else {
            WindowBackend backend(options.frameSize, options.scale, "Kestrelgate");
            if (!backend.isOpen()) {
                std::fprintf(
                    stderr,
                    "kestrelgate: no display available; run with --headless to play without a window\n");
                code = 2;
            } else {
                code = backend.run(*app, player.get(), options.screenshotFile);
            }
        }
    }
    stopLibraries();
    return code;
}

}  // namespace eng
