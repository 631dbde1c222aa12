#include "app/AppFixture.h"

#include "support/GameProcess.h"
#include "support/QueryHelpers.h"
#include "support/SeasonedSave.h"
#include "support/WindowInput.h"

#include "app/OpenPlace.h"
#include "db/DatabaseManager.h"
#include "db/SaveBackup.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/SettingsStore.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"
#include "engine/WindowBackend.h"
#include "engine/WindowNotice.h"
#include "engine/WindowPlace.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

int runGame(const std::string& arguments) {
    return gameProcess::runCommandLine(arguments);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every row of every table of a save file opened on its own, table by table.
std::vector<std::string> saveContents(const std::string& path) {
    std::vector<std::string> lines;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"cannot open " + path};
    }
    for (const std::string& table :
         testdb::queryRows(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")) {
        lines.push_back("table " + table);
        for (const std::string& row : testdb::queryRows(db, "SELECT * FROM \"" + table + "\" ORDER BY rowid"))
            lines.push_back(row);
    }
    sqlite3_close(db);
    return lines;
}

std::string onlyFileIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        files.push_back(entry.path().string());
    EXPECT_EQ(files.size(), 1u) << folder;
    return files.empty() ? "" : files[0];
}

// The game in a window on SDL's dummy video driver, in the test's data
// directory; input arrives as SDL events pushed into SDL's own queue and
// goes through the window's event handling.
class WindowSession : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        openWindow();
    }
    // A second game in the same test: the singletons afresh, a new window.
    void dropSingletonsAndRestart() {
        app_.reset();
        AppFixture::TearDown();
        AppFixture::SetUp();
        openWindow();
    }
    void openWindow() {
        releaseBackend();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        eng::SettingsStore::getInstance().setBoolForKey("GAME_TUTORIAL", true);
        eng::SettingsStore::getInstance().setBoolForKey("MAIN_TUTORIAL", true);
        window_ = std::make_unique<eng::WindowBackend>(eng::Size(1080, 1920), 0.0f, "Kestrelgate");
        ASSERT_TRUE(window_->isOpen());
        // Nothing left over from an earlier window (its last close is a quit).
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        eng::Director::getInstance()->setRenderEveryFrame(false);
        // Frames here run far faster than real time: pictures arrive as
        // headless delivers them, not as the loader threads happen to finish.
        eng::Director::getInstance()->getTextureCache()->setDeterministicDelivery(true);
    }
    void TearDown() override {
        closeWindow();
        AppFixture::TearDown();
    }

    bool launchInWindow() {
        app_ = std::make_unique<GameApplication>();
        return window_->launch(*app_);
    }
    // Frames with the events pushed so far handled before the first.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            window_->handleEvents();
            if (eng::Director::getInstance()->isEnding()) return;
            window_->stepFrame();
        }
    }
    void pushMouse(Uint32 type, float designX, float designY) {
        windowinput::pushMouse(*window_, type, eng::Vec2(designX, designY));
    }
    void pushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.key.keysym.sym = key;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Another window in the same game's place (the save stays as it is).
    void reopenWindow() {
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        openWindow();
    }
    void windowPlace(int& x, int& y, int& w, int& h) {
        SDL_GetWindowPosition(window_->getWindow(), &x, &y);
        SDL_GetWindowSize(window_->getWindow(), &w, &h);
    }

    // As the program does at its end: the window goes, then the save closes.
    void closeWindow() {
        if (!window_) return;
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SaveBackup::getInstance().wait();
        if (DatabaseManager::hasInstance()) DatabaseManager::destroyInstance();
    }

    std::unique_ptr<eng::WindowBackend> window_;
};

}  // namespace

// A session played with the mouse and the keyboard in the window, recorded,
// plays back headless to the same last frame and the same save.
TEST_F(WindowSession, ARecordedSessionReplaysHeadlessToTheSameFrameAndSave) {
    std::string recording = dataDir() + "session.script";
    ASSERT_TRUE(window_->startRecording(recording, "a test session"));
    ASSERT_TRUE(launchInWindow());
    frames(240);  // the launch reaches the town
    ASSERT_TRUE(eng::Director::getInstance()->isLaunchSettled());
    // A click on the deck page's tab, a card dragged into the deck with
    // several motion events a frame, the back key (the exit question) and again (it goes).
    pushMouse(SDL_MOUSEBUTTONDOWN, 324, 90);
    frames(3);
    pushMouse(SDL_MOUSEBUTTONUP, 324, 90);
    frames(50);
    pushMouse(SDL_MOUSEBUTTONDOWN, 180, 1050);
    frames(1);
    for (int i = 1; i <= 12; ++i) {
        pushMouse(SDL_MOUSEMOTION, 200.0f + 37.0f * static_cast<float>(i),
                  900.0f + 11.0f * static_cast<float>(i));
        if (i % 3 == 0) frames(1);
    }
    pushMouse(SDL_MOUSEBUTTONUP, 540, 1602);
    frames(40);
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    frames(2);
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
    frames(40);
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
    frames(40);
    // F12 after the last frame: the screenshot of the frame the replay ends on.
    pushKey(SDL_KEYDOWN, SDLK_F12);
    pushKey(SDL_KEYUP, SDLK_F12);
    window_->handleEvents();
    window_->finish();
    std::string shot = onlyFileIn(dataDir() + "screenshots");
    EXPECT_NE(shot.find("kestrelgate-2026-12-22-1200"), std::string::npos) << shot;
    EXPECT_NE(window_->getNotice().getText().find("Screenshot saved: screenshots/kestrelgate-"),
              std::string::npos)
        << window_->getNotice().getText();
    EXPECT_TRUE(window_->getNotice().isShowing());
    closeWindow();

    std::string script = readFile(recording);
    EXPECT_NE(script.find("# a test session\n"), std::string::npos);
    for (const char* verb : {" press ", " move ", " release ", " back\n", " quit\n"})
        EXPECT_NE(script.find(verb), std::string::npos) << verb << " missing from\n" << script;

    std::string replay = dataDir() + "replay/";
    ASSERT_EQ(runGame("--headless --data-dir '" + replay +
                      "' --seed 1234 --clock '2026-12-22 12:00:00' --setting GAME_TUTORIAL=true "
                      "--setting MAIN_TUTORIAL=true --script '" +
                      recording + "' --screenshot '" + dataDir() + "replay.png'"),
              0);
    SDL_Surface* window = IMG_Load(shot.c_str());
    SDL_Surface* headless = IMG_Load((dataDir() + "replay.png").c_str());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(headless, nullptr);
    ASSERT_EQ(window->w, headless->w);
    ASSERT_EQ(window->h, headless->h);
    ASSERT_EQ(window->format->format, headless->format->format);
    long long differing = 0;
    for (int y = 0; y < window->h; ++y)
        differing += std::memcmp(static_cast<uint8_t*>(window->pixels) + y * window->pitch,
                                 static_cast<uint8_t*>(headless->pixels) + y * headless->pitch,
                                 static_cast<size_t>(window->w * window->format->BytesPerPixel)) != 0;
    EXPECT_EQ(differing, 0) << "rows differ";
    SDL_FreeSurface(window);
    SDL_FreeSurface(headless);
    std::vector<std::string> played = saveContents(dataDir() + "db.sqltie");
    EXPECT_GT(played.size(), 20u);
    EXPECT_EQ(played, saveContents(replay + "db.sqltie"));
}

// The close button (and the desktop's close shortcut, which arrives as the
// window's close event) ends the game; once it has gone, db.sqltie on its
// own holds everything the game had written.
TEST_F(WindowSession, ClosingTheWindowEndsTheGameWithTheSaveWholeInItsFile) {
    for (Uint32 closing : {Uint32{SDL_QUIT}, Uint32{SDL_WINDOWEVENT}}) {
        SCOPED_TRACE(closing == SDL_QUIT ? "quit" : "window close");
        if (!window_) {
            dropSingletonsAndRestart();
        }
        ASSERT_TRUE(launchInWindow());
        frames(240);
        ASSERT_TRUE(eng::Director::getInstance()->isLaunchSettled()) << window_->getFramesRun();
        pushMouse(SDL_MOUSEBUTTONDOWN, 324, 90);
        pushMouse(SDL_MOUSEBUTTONUP, 324, 90);
        frames(50);
        pushMouse(SDL_MOUSEBUTTONDOWN, 180, 1050);
        frames(1);
        pushMouse(SDL_MOUSEMOTION, 360, 1300);
        frames(1);
        pushMouse(SDL_MOUSEBUTTONUP, 540, 1602);
        frames(30);
        std::vector<std::string> written =
            saveContents(dataDir() + "db.sqltie");  // a reader sees the log too
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = closing;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        uint64_t before = window_->getFramesRun();
        frames(5);
        EXPECT_EQ(window_->getFramesRun(), before) << "the game went on after the close";
        EXPECT_TRUE(eng::Director::getInstance()->isEnding());
        closeWindow();
        std::string alone = dataDir() + "alone/";
        std::filesystem::create_directories(alone);
        std::filesystem::copy_file(dataDir() + "db.sqltie", alone + "db.sqltie");
        EXPECT_EQ(saveContents(alone + "db.sqltie"), written);
        std::filesystem::remove_all(alone);
    }
}

// The close button in the middle of a run is no leave: the run stays in the
// save, and the next launch takes it up in the room where it stood.
TEST_F(WindowSession, ClosingTheWindowMidRunKeepsTheRunForTheNextLaunch) {
    std::string error;
    ASSERT_TRUE(seasonedSave::makeOnDisk(error)) << error;
    OpenPlace place;
    ASSERT_TRUE(OpenPlace::parse("battle:19721121:0", place, error)) << error;
    OpenPlace::setRequested(place);
    ASSERT_TRUE(launchInWindow());
    frames(420);
    ASSERT_NE(battle(), nullptr) << "the stage did not open";
    // The way on, into the second room; its occupant arrives.
    windowinput::pushClick(*window_, eng::Vec2(540, 1163));
    frames(240);
    ASSERT_EQ(battle()->getRoomCount(), 2);
    const int room = queryInt("select ROOM from TB_RUN", -1);
    ASSERT_EQ(room, 2) << "the room is not stored";

    SDL_Event e = windowinput::blank(SDL_QUIT);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    frames(5);
    EXPECT_TRUE(eng::Director::getInstance()->isEnding());
    closeWindow();
    std::string kept =
        (std::filesystem::temp_directory_path() / ("kestrelgate-kept-" + std::to_string(getpid()))).string() +
        "/";
    std::filesystem::create_directories(kept);
    for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), kept + entry.path().filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);

    dropSingletonsAndRestart();
    for (const auto& entry : std::filesystem::directory_iterator(kept))
        std::filesystem::copy_file(entry.path(), dataDir() + entry.path().filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(kept);
    eng::SettingsStore::getInstance().reload();
    ASSERT_TRUE(launchInWindow());
    frames(420);
    ASSERT_NE(battle(), nullptr) << "the launch did not go into the run";
    EXPECT_TRUE(battle()->isResumed());
    EXPECT_EQ(battle()->getRoomCount(), room);
    EXPECT_GE(lineIndex("Resuming the run: SLIME DUNGEON 1 (dungeon 19721121), room 2, floor 1"), 0);
    OpenPlace::clearRequested();
}

// Presses in the letter-box bars reach nothing; the pointer says so there.
TEST_F(WindowSession, PressesInTheLetterBoxBarsDoNothing) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_->getWindow(), &w, &h);
    SDL_SetWindowSize(window_->getWindow(), w * 2, h);
    SDL_GetWindowSize(window_->getWindow(), &w, &h);
    int left = 0, y = 0, right = 0;
    ASSERT_TRUE(window_->designToWindow(eng::Vec2(0, 960), left, y));
    ASSERT_TRUE(window_->designToWindow(eng::Vec2(1080, 960), right, y));
    ASSERT_GT(left, 20) << "no bars in a " << w << "x" << h << " window";
    std::vector<eng::Vec2> began;
    auto listener = eng::TouchListener::create();
    listener->onTouchBegan = [&began](eng::Touch* touch, eng::Event*) {
        began.push_back(touch->getLocation());
        return true;
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
    struct Case {
        int x;
        bool reaches;
    } cases[] = {{left / 2, false},          {left - 1, false},  {left + 1, true},
                 {(left + right) / 2, true}, {right + 1, false}, {w - 2, false}};
    for (const Case& c : cases) {
        began.clear();
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_MOUSEMOTION;
        e.motion.x = c.x;
        e.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = c.x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        frames(1);
        EXPECT_EQ(began.size(), c.reaches ? 1u : 0u) << "x " << c.x;
        EXPECT_EQ(window_->isPointerOverGame(), c.reaches) << "x " << c.x;
    }
    eng::Director::getInstance()->getEventDispatcher()->removeEventListener(listener.get());
}

// A screenshot that cannot be written says so in the log and on screen, and
// the game goes on.
TEST_F(WindowSession, AScreenshotThatCannotBeWrittenIsReportedAndPlayGoesOn) {
    ASSERT_TRUE(launchInWindow());
    frames(30);
    std::ofstream(dataDir() + "screenshots") << "a file where the folder would be";
    pushKey(SDL_KEYDOWN, SDLK_F12);
    frames(1);
    EXPECT_TRUE(logContains("Screenshot: could not write")) << "no log line";
    EXPECT_NE(window_->getNotice().getText().find("Screenshot failed"), std::string::npos)
        << window_->getNotice().getText();
    uint64_t before = window_->getFramesRun();
    frames(30);
    EXPECT_EQ(window_->getFramesRun(), before + 30);
    EXPECT_FALSE(eng::Director::getInstance()->isEnding());
}

// The window comes back where it was when that place is still on a display,
// and opens at its fitted default otherwise.
TEST_F(WindowSession, TheWindowComesBackWhereItWasOrAtItsDefault) {
    int defaultX = 0, defaultY = 0, defaultW = 0, defaultH = 0;
    windowPlace(defaultX, defaultY, defaultW, defaultH);
    eng::SettingsStore& settings = eng::SettingsStore::getInstance();
    // The dummy desktop is one 1024x768 display.
    struct Case {
        const char* remembered;
        int x, y, w, h;  // 0 0 0 0: the default
        bool fullscreen;
    } cases[] = {
        {"30 20 300 540 0", 30, 20, 300, 540, false}, {"700 200 320 560 1", 700, 200, 320, 560, true},
        {"2000 20 300 540 0", 0, 0, 0, 0, false},  // on a display that is gone
        {"30 400 300 540 0", 0, 0, 0, 0, false},   // off the bottom
        {"30 20 3 540 0", 0, 0, 0, 0, false},      // not a place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remembered);
        settings.setStringForKey(eng::WindowPlace::SETTINGS_KEY, c.remembered);
        reopenWindow();
        int x = 0, y = 0, w = 0, h = 0;
        bool fullscreen = (SDL_GetWindowFlags(window_->getWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (c.w == 0) {
            windowPlace(x, y, w, h);
            EXPECT_EQ(x, defaultX);
            EXPECT_EQ(y, defaultY);
            EXPECT_EQ(w, defaultW);
            EXPECT_EQ(h, defaultH);
        } else if (!c.fullscreen) {
            windowPlace(x, y, w, h);
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
        EXPECT_EQ(fullscreen, c.fullscreen);
        // Ending the game keeps the place (the windowed one under fullscreen).
        settings.removeKey(eng::WindowPlace::SETTINGS_KEY);
        window_->finish();
        std::string kept = settings.getStringForKey(eng::WindowPlace::SETTINGS_KEY);
        if (c.w != 0) {
            EXPECT_EQ(kept, c.remembered);
        }
    }
    // A window moved and resized is remembered there.
    SDL_SetWindowPosition(window_->getWindow(), 60, 70);
    SDL_SetWindowSize(window_->getWindow(), 400, 640);
    window_->finish();
    EXPECT_EQ(settings.getStringForKey(eng::WindowPlace::SETTINGS_KEY), "60 70 400 640 0");
    reopenWindow();
    int x = 0, y = 0, w = 0, h = 0;
    windowPlace(x, y, w, h);
    EXPECT_EQ(x, 60);
    EXPECT_EQ(y, 70);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 640);
}
