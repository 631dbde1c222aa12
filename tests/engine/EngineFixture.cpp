/*
 * Gives each engine test its own solid-colour pictures and a way to read back a drawn pixel. The
 * folder is made when the fixture object is constructed, filled in SetUp, and deleted in TearDown
 * after the base class has finished.
 */
#include "engine/EngineFixture.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FrameView.h"
#include "engine/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

std::string EngineFixture::makeResourceDir() {
    char pattern[] = "/tmp/kestrelgate-res-XXXXXX";
    char* made = mkdtemp(pattern);
    // The trailing slash is needed because picture names are appended directly to this path.
    return made ? std::string(made) + "/" : std::string("/tmp/");
}

void EngineFixture::SetUp() {
    HeadlessFixture::SetUp();
    writePicture("red.png", 100, 100, eng::Color4B(255, 0, 0, 255));
    writePicture("green.png", 100, 100, eng::Color4B(0, 255, 0, 255));
    writePicture("blue.png", 100, 100, eng::Color4B(0, 0, 255, 255));
    writePicture("white.png", 100, 100, eng::Color4B(255, 255, 255, 255));
    writePicture("bar.png", 200, 20, eng::Color4B(255, 255, 0, 255));
}

void EngineFixture::TearDown() {
    HeadlessFixture::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(resources_, ec);
}

void EngineFixture::writePicture(const std::string& name, int width, int height, const eng::Color4B& color) {
    std::string path = resources_ + name;
    // A name may hold a subfolder, which has to exist before the PNG is saved.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

uint32_t EngineFixture::pixelAt(float designX, float designY) {
    eng::Director* d = eng::Director::getInstance();
    d->ensureRendered();
    eng::Vec2 frame = d->getView()->designToFrame(eng::Vec2(designX, designY));
    // Below zero, floor and a plain cast differ: -0.5 becomes -1 and not 0, so a point just
    // outside the frame is not taken for its first pixel.
    return d->getRenderer()->readPixel(static_cast<int>(std::floor(frame.x)),
                                       static_cast<int>(std::floor(frame.y)));
}
