// kg_webres: the browser bundle's copy of the game's resources. Pictures are
// resampled to the scale a phone screen needs (area-averaged, as the window
// resamples them for a small view) and written as PNG; every other file is
// copied as it is. pictures.txt lists each resampled picture with its design
// size, so that the game lays it out as the full picture (engine/Texture's
// stored scale). Small pictures (icons, digits, frames) keep their pixels.
// It also draws the page's home-screen icons from the game's logo.
// Usage: kg_webres --res RES_DIR --out OUT_DIR [--scale S] [--keep-below PIXELS] [--jobs N]
#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Picture {
    std::string name;
    int width = 0, height = 0;  // design size, when resampled
    bool resampled = false;
};

SDL_Surface* loadArgb(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return argb;
}

// The eagle of the logo on the game's black, square, at `side` pixels.
bool writeIcon(const fs::path& logo, const fs::path& out, int side) {
    SDL_Surface* source = loadArgb(logo);
    if (!source) return false;
    // The eagle is the logo's upper part, above the name.
    int cropH = source->h * 64 / 100;
    SDL_Rect crop{(source->w - cropH) / 2, 0, cropH, cropH};
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = icon != nullptr;
    if (ok) {
        SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, 16, 12, 8, 255));
        int inner = side * 86 / 100;
        SDL_Rect to{(side - inner) / 2, (side - inner) / 2, inner, inner};
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
        ok = SDL_BlitScaled(source, &crop, icon, &to) == 0 && IMG_SavePNG(icon, out.string().c_str()) == 0;
        SDL_FreeSurface(icon);
    }
    SDL_FreeSurface(source);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string res, out;
    float scale = 0.5f;
    long keepBelow = 160 * 160;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i], value = argv[i + 1];
        if (option == "--res")
            res = value;
        else if (option == "--out")
            out = value;
        else if (option == "--scale")
            scale = std::strtof(value.c_str(), nullptr);
        else if (option == "--keep-below")
            keepBelow = std::atol(value.c_str());
        else if (option == "--jobs")
            jobs = static_cast<unsigned>(std::max(1, std::atoi(value.c_str())));
        else {
            std::fprintf(stderr, "kg_webres: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (res.empty() || out.empty() || !(scale > 0.0f && scale <= 1.0f)) {
        std::fprintf(
            stderr,
            "usage: kg_webres --res RES_DIR --out OUT_DIR [--scale S] [--keep-below PIXELS] [--jobs N]\n");
        return 2;
    }
    if (SDL_Init(0) != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "kg_webres: SDL_image did not start\n");
        return 1;
    }
    std::error_code ec;
    fs::remove_all(out, ec);
    std::vector<fs::path> files;
    for (const auto& entry :
         fs::recursive_directory_iterator(res, fs::directory_options::follow_directory_symlink)) {
        if (!entry.is_regular_file()) continue;
        std::string name = fs::relative(entry.path(), res).generic_string();
        if (name.empty() || name[0] == '.') continue;
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<Picture> pictures(files.size());
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    auto work = [&] {
        for (size_t i = next++; i < files.size(); i = next++) {
            const fs::path& file = files[i];
            Picture& picture = pictures[i];
            picture.name = fs::relative(file, res).generic_string();
            fs::path target = fs::path(out) / picture.name;
            std::error_code err;
            fs::create_directories(target.parent_path(), err);
            if (file.extension() != ".png") {
                fs::copy_file(file, target, fs::copy_options::overwrite_existing, err);
                if (err) ++failures;
                continue;
            }
            SDL_Surface* source = loadArgb(file);
            if (!source) {
                std::fprintf(stderr, "kg_webres: cannot read %s\n", file.string().c_str());
                ++failures;
                continue;
            }
            SDL_Surface* small = nullptr;
            if (scale < 1.0f && static_cast<long>(source->w) * source->h >= keepBelow)
                small = eng::Texture::resample(source, scale);
            if (small) {
                picture.resampled = true;
                picture.width = source->w;
                picture.height = source->h;
                if (IMG_SavePNG(small, target.string().c_str()) != 0) ++failures;
                SDL_FreeSurface(small);
            } else {
                fs::copy_file(file, target, fs::copy_options::overwrite_existing, err);
                if (err) ++failures;
            }
            SDL_FreeSurface(source);
        }
    };
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < jobs; ++j) workers.emplace_back(work);
    for (std::thread& t : workers) t.join();

    std::ofstream list(fs::path(out) / "pictures.txt");
    list << "# name design-width design-height: pictures stored smaller than they are laid out\n";
    for (const Picture& p : pictures)
        if (p.resampled) list << p.name << ' ' << p.width << ' ' << p.height << '\n';
    list.close();
    fs::path logo = fs::path(res) / "intro/logo.png";
    for (int side : {192, 512})
        if (!writeIcon(logo, fs::path(out).parent_path() / ("icon-" + std::to_string(side) + ".png"), side))
            ++failures;
    IMG_Quit();
    SDL_Quit();
    if (failures > 0) {
        std::fprintf(stderr, "kg_webres: %d file(s) failed\n", failures.load());
        return 1;
    }
    return 0;
}
