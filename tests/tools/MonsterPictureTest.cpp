// The generated monster pictures: every creature a stage can put in a room
// is drawn as a filled body, as the others are, not as a bare outline.

#include <gtest/gtest.h>

#include "db/seed/SeedRows.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string kResDir = KG_TEST_RES_DIR;

// The share of a picture's solid part that is body rather than edge: the
// solid pixels (nearly opaque) that still have solid pixels all around them
// at `reach` pixels in the four directions. A filled body keeps most of
// itself; an outline drawn with strokes thinner than twice the reach keeps
// next to nothing. The floor shadow under the creature is half transparent
// and does not count.
double bodyShare(const std::string& path, int reach) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return -1.0;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return -1.0;
    const int w = argb->w, h = argb->h;
    std::vector<uint8_t> solid(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < w; ++x) solid[static_cast<size_t>(y * w + x)] = (row[x] >> 24) >= 200 ? 1 : 0;
    }
    SDL_FreeSurface(argb);
    auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && solid[static_cast<size_t>(y * w + x)] != 0;
    };
    long all = 0, inner = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!at(x, y)) continue;
            ++all;
            if (at(x - reach, y) && at(x + reach, y) && at(x, y - reach) && at(x, y + reach)) ++inner;
        }
    return all == 0 ? 0.0 : static_cast<double>(inner) / static_cast<double>(all);
}

}  // namespace

TEST(MonsterPictureTest, EveryMonsterOfTheDictionaryIsAFilledBody) {
    // Each picture folder once, with the first monster that uses it.
    std::map<std::string, std::string> folders;
    const SeedTable& base = seed::TB_CHARACTER_BASE();
    const auto& columns = base.getColumns();
    const auto nameAt = std::find(columns.begin(), columns.end(), "NAME") - columns.begin();
    const auto pathAt = std::find(columns.begin(), columns.end(), "PATH_IMG") - columns.begin();
    for (const SeedTable::Row& row : base.getRows())
        if (row[static_cast<size_t>(pathAt)].getText().rfind("character/", 0) == 0)
            folders.emplace(row[static_cast<size_t>(pathAt)].getText(),
                            row[static_cast<size_t>(nameAt)].getText());
    ASSERT_GT(folders.size(), 20u);
    // The thinnest filled creature (the earthworm) keeps a third of itself;
    // an outline keeps less than a fifth.
    for (const auto& [folder, name] : folders) {
        double share = bodyShare(kResDir + "/" + folder + "0.png", 14);
        ASSERT_GE(share, 0.0) << folder << "0.png cannot be read";
        EXPECT_GE(share, 0.25) << name << " (" << folder << "0.png) is drawn as an outline: only " << share
                               << " of it is body";
    }
}
