#include "engine/Runtime.h"

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/GameName.h"
#include "engine/Clock.h"
#include "engine/ExitStatus.h"
#include "engine/FileUtils.h"
#include "engine/FontCache.h"
#include "engine/HeadlessBackend.h"
#include "engine/InputScript.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ResourceSearch.h"
#include "engine/ScriptPlayer.h"
#include "engine/SettingsStore.h"
#include "engine/Texture.h"
#include "engine/WindowBackend.h"
#if defined(__EMSCRIPTEN__)
#include "engine/web/WebBackend.h"

#include <emscripten.h>
#endif

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

namespace eng {
namespace {

// The lock that keeps a second game out of a data directory in use: NAME.lock.
std::string lockFileName() {
    return GameName::shortName() + ".lock";
}

// "NAME: message" on the error stream.
void complain(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", GameName::shortName().c_str(), message.c_str());
}
// The longest name the game keeps in the data directory, with a margin.
constexpr size_t kLongestFileName = 96;

// A data directory the system refuses for now (a read-only or full disk, a
// disk error) is no fault of the command line: the run fails as at run time,
// with the reason in the player's words, and the next launch once it is
// mended finds everything as it was. Empty for every other error.
std::string reasonForNow(int error) {
    switch (error) {
        case EROFS:
            return "the disk is read-only";
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EIO:
            return "a disk error (" + std::string(std::strerror(error)) + ")";
        default:
            return "";
    }
}

// An optional sign and one to nine digits. The limit keeps atoi within an int: 999999999 fits,
// while some numbers of ten digits do not.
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
#if defined(__EMSCRIPTEN__)
    return "/";  // the page puts the resources at /res
#endif
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

// Only SDL itself is essential here: without pictures or fonts the failure is logged and the start
// goes on.
bool Runtime::startLibraries() {
#if defined(__GLIBC__)
    // Pictures are large blocks decoded on two threads and freed again: give
    // each its own mapping, returned to the system when freed, instead of
    // letting the allocator's adaptive threshold keep them in its heaps.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        log("SDL did not start: %s", SDL_GetError());
        return false;
    }
    // IMG_Init returns the set of formats that are ready, so the PNG bit is what tells.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        log("Picture loading did not start: %s", IMG_GetError());
    if (!TTF_WasInit() && TTF_Init() != 0) log("Font rendering did not start: %s", TTF_GetError());
    return true;
}

// The caches are emptied while SDL and its font library still run, since fonts have to be closed
// before TTF_Quit.
void Runtime::stopLibraries() {
    AudioEngine::close();
    Label::clearRenderCache();
    FontCache::clear();
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

bool Runtime::useDataDirectory(const LaunchOptions& options, std::string& error, int& status) {
    status = 2;
    std::error_code ec;
    std::string dir = options.dataDir.empty() ? FileUtils::defaultWritablePath()
                                              : std::filesystem::absolute(options.dataDir, ec).string();
    if (ec) {
        error = "cannot use the data directory '" + options.dataDir + "': " + ec.message();
        return false;
    }
    // Room for the longest name the game keeps there.
    if (dir.size() + kLongestFileName >= PATH_MAX) {
        error = "the data directory path is too long (" + std::to_string(dir.size()) + " characters)";
        return false;
    }
    auto unusableForNow = [&](int why) {
        std::string reason = reasonForNow(why);
        if (reason.empty()) return false;
        error = "the data directory " + dir + " cannot be used now: " + reason +
                " (nothing was changed; it opens again once that is mended); the game stops";
        status = 1;
        return true;
    };
    std::filesystem::create_directories(dir, ec);
    std::error_code probe;
    if (ec && !std::filesystem::is_directory(dir, probe)) {
        if (!unusableForNow(ec.value()))
            error = "cannot create the data directory " + dir + ": " + ec.message();
        return false;
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        error = "the data directory " + dir + " is not a directory";
        return false;
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        int why = errno;
        if (!unusableForNow(why))
            error = "cannot write in the data directory " + dir + ": " + std::strerror(why);
        return false;
    }
    // A data directory that is a link is used where it leads: every file
    // the game keeps there is then named by a path without links, and the
    // lock is the same whichever way the directory is named.
    std::filesystem::path resolved = std::filesystem::canonical(dir, ec);
    if (!ec) dir = resolved.string();
    FileUtils::setWritablePath(dir);
    return lockDataDirectory(FileUtils::getWritablePath(), error);
}

bool Runtime::lockDataDirectory(const std::string& dir, std::string& error) {
    // Held until the process ends; the system releases it if the process dies.
    static int lockFile = -1;
    if (lockFile >= 0) ::close(lockFile);
    std::string path = dir + lockFileName();
    lockFile = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (lockFile < 0) {
        error = "cannot lock the data directory " + dir + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(lockFile, LOCK_EX | LOCK_NB) != 0) {
        int why = errno;
        ::close(lockFile);
        lockFile = -1;
        if (why == EWOULDBLOCK)
            error = "the data directory " + dir + " is in use by another running game";
        else
            error = "cannot lock the data directory " + dir + ": " + std::strerror(why);
        return false;
    }
    return true;
}

// Must run before applyOptions and replayHeader, so that the session plays with the same values
// the recording names.
void Runtime::pinForRecording(LaunchOptions& options) {
    // A recording replays only with the seed and the clock it was played
    // with: a session without them gets its own, written into the recording.
    if (!options.hasSeed) {
        std::random_device device;
        // random_device gives 32 bits at a time, so two draws make up the 64-bit seed.
        options.seed = (static_cast<uint64_t>(device()) << 32) | device();
        options.hasSeed = true;
    }
    if (!options.hasClock) {
        options.clock = Clock::now();
        options.hasClock = true;
    }
}

std::string Runtime::replayHeader(const LaunchOptions& options) {
    std::string command = GameName::shortName() + " --headless --seed " + std::to_string(options.seed) +
                          " --clock \"" + Clock::format(options.clock) + "\" --frame-size " +
                          std::to_string(static_cast<int>(options.frameSize.width)) + "x" +
                          std::to_string(static_cast<int>(options.frameSize.height));
    for (auto& [key, value] : options.settings) command += " --setting '" + key + "=" + value + "'";
    for (auto& [name, value] : options.extras) command += " " + name + " '" + value + "'";
    return GameName::title() +
           ": a window session's input, recorded with --record.\n"
           "Replay it headless on a copy of the data directory as it was when the session began:\n"
           "  " +
           command + " --data-dir COPY --script THIS_FILE --screenshot last.png";
}

void Runtime::applyOptions(const LaunchOptions& options) {
    if (options.hasSeed) Random::seed(options.seed);
    if (options.hasClock) Clock::setFixedStart(options.clock);
    SettingsStore& store = SettingsStore::getInstance();
    // Reloaded first, so that the settings of the command line win over the stored ones.
    store.reload();
    for (auto& [key, value] : options.settings) {
        // The text decides the type: "true" is stored as a bool, "12" as an integer, "1.5" or a
        // number of ten digits as a string.
        if (value == "true" || value == "false")
            store.setBoolForKey(key, value == "true");
        else if (isInteger(value))
            store.setIntegerForKey(key, std::atoi(value.c_str()));
        else
            store.setStringForKey(key, value);
    }
}

bool Runtime::isBrowser() {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    return false;
#endif
}

int Runtime::runInBrowser(std::unique_ptr<Application> app, std::unique_ptr<ScriptPlayer> script,
                          const LaunchOptions& options, const Hooks& hooks) {
#if defined(__EMSCRIPTEN__)
    WebBackend::Settings settings;
    settings.frameSize = options.frameSize;
    settings.paced = MAIN_THREAD_EM_ASM_INT({ return Module.kgPaced ? 1 : 0; }) != 0;
    settings.renderer = options.renderer;
    settings.recordFile = options.recordFile;
    if (!settings.recordFile.empty()) settings.recordHeader = replayHeader(options);
    settings.onEnd = [closeDown = hooks.closeDown] {
        if (closeDown) closeDown();
        stopLibraries();
    };
    int code = WebBackend::start(std::move(app), std::move(script), settings);
    stopLibraries();
    return code;
#else
    (void)app;
    (void)script;
    (void)options;
    (void)hooks;
    return 1;
#endif
}

int Runtime::main(int argc, char** argv, const Hooks& hooks) {
    GameName::set(hooks.title, hooks.name);
    LaunchOptions options;
    std::string error;
    ExitStatus::reset();
    if (!LaunchOptions::parse(argc, argv, hooks.extraOptions, options, error)) {
        complain(error + "\n" + LaunchOptions::usage(hooks.extraOptions, hooks.extraOptionLines));
        return 2;
    }
    if (options.help) {
        std::printf("%s", LaunchOptions::helpText(hooks.extraOptions, hooks.extraOptionLines).c_str());
        return 0;
    }
    if (!options.checkOutputs(error) || (hooks.check && !hooks.check(options, error))) {
        complain(error);
        return 2;
    }
    std::unique_ptr<ScriptPlayer> player;
    if (!options.scriptFile.empty()) {
        InputScript script;
        if (!InputScript::parseFile(options.scriptFile, script, error)) {
            complain(error);
            return 2;
        }
        player = std::make_unique<ScriptPlayer>(std::move(script));
    }
    if (!options.headless && !isBrowser() && !WindowBackend::isDisplayAvailable()) {
        complain("no display available; run with --headless to play without a window");
        return 2;
    }
    FileUtils::setResourceRoot(ResourceSearch::find(executableDirectory()));
    // A bundle with pictures stored smaller than laid out lists them (the browser's).
    Texture::loadStoredSizes(FileUtils::getResourceRoot() + "pictures.txt");
    int unusable = 2;
    if (!useDataDirectory(options, error, unusable) ||
        (hooks.checkDataDirectory && !hooks.checkDataDirectory(error))) {
        complain(error);
        return unusable;
    }
    if (!options.recordFile.empty()) {
        if (options.headless) {
            complain("--record records a window session (headless input is its script)");
            return 2;
        }
        pinForRecording(options);
    }
    applyOptions(options);
    if (!startLibraries()) return 1;
    ExitStatus::installSignalHandlers();  // after the libraries, which install their own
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
        if (isBrowser() && !options.headless)
            return runInBrowser(std::move(app), std::move(player), options, hooks);
        if (options.headless) {
            HeadlessBackend backend(options.frameSize, GameName::title());
            if (!backend.launch(*app)) {
                code = 1;
            } else {
                code = backend.run(player.get(), options.seconds, options.screenshotFile);
            }
        } else {
            WindowBackend backend(options.frameSize, options.scale, GameName::title(), options.renderer);
            backend.setShowFrameTime(options.showFps);
            if (backend.isOpen() && !options.recordFile.empty() &&
                !backend.startRecording(options.recordFile, replayHeader(options))) {
                complain("cannot write the recording " + options.recordFile);
                code = 2;
            } else if (!backend.isOpen()) {
                complain("no display available; run with --headless to play without a window");
                code = 2;
            } else {
                code = backend.run(*app, player.get(), options.screenshotFile);
            }
        }
    }
    stopLibraries();
    // A failure at run time, or the signal that stopped the run, decides.
    if (ExitStatus::get() != 0) code = ExitStatus::get();
    return code;
}

}  // namespace eng
