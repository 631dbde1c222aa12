#include "support/HeadlessFixture.h"
#include "support/VirtualDisplay.h"

#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

int runGame(const std::string& environment, const std::string& arguments, const std::string& output) {
    std::string command = environment + " SDL_AUDIODRIVER=dummy '" + KG_GAME_BINARY + "' " + arguments +
                          " >'" + output + "' 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

SDL_Surface* loadArgb(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return argb;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::string text, line;
    while (std::getline(in, line)) text += line + "\n";
    return text;
}

// The town launched headless and in a window on a 1920x1080 desktop, each
// with a picture halfway through the loading scene's cross-fade into the
// town and one of the still town; then each window picture against the
// headless one scaled to the window.
class WindowPicture : public HeadlessFixture {
protected:
    // Runs both games; the window's log is kept for the test to read.
    void launchBoth(const std::string& renderer) {
        VirtualDisplay display;
        ASSERT_TRUE(display.isAvailable()) << display.getError();
        std::string script = dataDir() + "town.script";
        {
            std::ofstream out(script);
            out << "at 0.7 screenshot " << dataDir() << "fade.png\nat 3.5 screenshot " << dataDir()
                << "still.png\nat 3.6 quit\n";
        }
        std::string common =
            "--seed 5 --clock '2026-12-22 12:00:00' --setting GAME_TUTORIAL=true --setting "
            "MAIN_TUTORIAL=true --script '" +
            script + "'";
        std::string quiet = dataDir() + "quiet.log";
        // A first launch makes each save (and starts the town tour over); the
        // pictured one comes back as a player past the tour, to a still town.
        for (const char* dir : {"H", "W"})
            ASSERT_EQ(runGame("SDL_VIDEODRIVER=dummy",
                              "--headless --data-dir '" + dataDir() + dir +
                                  "' --setting GAME_TUTORIAL=true --seconds 1",
                              quiet),
                      0);
        ASSERT_EQ(
            runGame("SDL_VIDEODRIVER=dummy", "--headless --data-dir '" + dataDir() + "H' " + common, quiet),
            0);
        for (const char* shot : {"fade", "still"})
            ASSERT_EQ(std::rename((dataDir() + shot + ".png").c_str(),
                                  (dataDir() + shot + "-headless.png").c_str()),
                      0);
        // Under the leak checker: the system's D-Bus library, which SDL's X11
        // video opens, keeps a buffer to the end, and so does the GL driver;
        // that is not ours to free.
        ASSERT_EQ(runGame("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 SDL_VIDEODRIVER=x11 DISPLAY=" +
                              display.getName(),
                          "--data-dir '" + dataDir() + "W' --renderer " + renderer + " " + common,
                          dataDir() + "window.log"),
                  0);
        windowLog_ = readAll(dataDir() + "window.log");
    }

    // The window's picture `shot` against the headless one scaled to its size.
    void expectAlike(const std::string& shot) {
        SCOPED_TRACE(shot);
        SDL_Surface* window = loadArgb(dataDir() + shot + ".png");
        SDL_Surface* headless = loadArgb(dataDir() + shot + "-headless.png");
        ASSERT_NE(window, nullptr);
        ASSERT_NE(headless, nullptr);
        EXPECT_EQ(headless->w, 1080);
        EXPECT_EQ(headless->h, 1920);
        // A 1080-pixel-high desktop fits the portrait frame at about half its size.
        EXPECT_LT(window->h, 1080);
        EXPECT_GT(window->h, 900);
        SDL_Surface* scaled = eng::Texture::resample(headless, static_cast<float>(window->w) / 1080.0f);
        ASSERT_NE(scaled, nullptr);
        ASSERT_GE(scaled->w, window->w - 1);
        ASSERT_GE(scaled->h, window->h - 1);

        long long total = 0, far = 0, pixels = 0;
        for (int y = 0; y < std::min(window->h, scaled->h); ++y)
            for (int x = 0; x < std::min(window->w, scaled->w); ++x) {
                uint32_t a = static_cast<uint32_t*>(window->pixels)[y * (window->pitch / 4) + x];
                uint32_t b = static_cast<uint32_t*>(scaled->pixels)[y * (scaled->pitch / 4) + x];
                int worst = 0;
                for (int shift : {0, 8, 16}) {
                    int d = std::abs(static_cast<int>((a >> shift) & 0xff) -
                                     static_cast<int>((b >> shift) & 0xff));
                    total += d;
                    worst = std::max(worst, d);
                }
                far += worst > 64 ? 1 : 0;
                ++pixels;
            }
        double meanDifference = static_cast<double>(total) / static_cast<double>(pixels * 3);
        EXPECT_LT(meanDifference, 4.0) << far << " of " << pixels << " far off";
        EXPECT_LT(static_cast<double>(far) / static_cast<double>(pixels), 0.02);
        SDL_FreeSurface(scaled);
        SDL_FreeSurface(window);
        SDL_FreeSurface(headless);
    }

    std::string windowLog_;
};

}  // namespace

// The window draws at its own size what the headless reference draws at the
// frame size, in software: the headless town scaled to the window, up to the
// edges of the pictures, still and mid-fade.
TEST_F(WindowPicture, TheWindowShowsTheHeadlessPictureAtItsSize) {
    ASSERT_NO_FATAL_FAILURE(launchBoth("software"));
    EXPECT_NE(windowLog_.find("Window: drawing in software (--renderer software)"), std::string::npos);
    expectAlike("fade");
    expectAlike("still");
}

// The same pictures through SDL's accelerated renderer and GPU textures:
// quads for the pictures, the cross-fade's layer blended back premultiplied.
TEST_F(WindowPicture, TheAcceleratedWindowShowsTheHeadlessPictureAtItsSize) {
    ASSERT_NO_FATAL_FAILURE(launchBoth("gpu"));
    if (windowLog_.find("Window: drawing with the accelerated renderer") == std::string::npos)
        GTEST_SKIP() << "no accelerated renderer on this display: the software window was shown instead";
    EXPECT_EQ(windowLog_.find("GpuCanvas:"), std::string::npos) << windowLog_.substr(0, 2000);
    expectAlike("fade");
    expectAlike("still");
}
