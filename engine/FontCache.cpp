#include "engine/FontCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ResourceStats.h"

#include <SDL_ttf.h>

#include <set>

namespace eng {
namespace {

using Key = std::tuple<std::string, int, int>;

std::map<Key, TTF_Font*>& fonts() {
    static std::map<Key, TTF_Font*> f;
    return f;
}

std::set<std::string>& reported() {
    static std::set<std::string> r;
    return r;
}

}  // namespace

std::string& FontCache::defaultFont() {
    static std::string name = "fonts/bold.otf";
    return name;
}

TTF_Font* FontCache::get(const std::string& name, int size, int outline) {
    if (size <= 0) size = 1;
    Key key{name, size, outline};
    auto it = fonts().find(key);
    if (it != fonts().end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("FontCache: the font library did not start: %s", TTF_GetError());
        return nullptr;
    }
    std::string path = FileUtils::fullPathForFilename(name);
    TTF_Font* font = FileUtils::isFileExist(path) ? TTF_OpenFont(path.c_str(), size) : nullptr;
    if (!font) {
        if (reported().insert(name).second) {
            log("Font not found or unreadable: %s", name.c_str());
            ResourceStats::recordFailure("font", name);
        }
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(font, outline);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts()[key] = font;
    return font;
}

bool FontCache::prepare(const std::string& name, int size, int outline) {
    if (fonts().count(Key{name, size <= 0 ? 1 : size, outline})) return false;
    TTF_Font* font = get(name, size, outline);
    if (!font) return false;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    TTF_GlyphMetrics32(font, '0', &minX, &maxX, &minY, &maxY, &advance);
    return true;
}

size_t FontCache::getOpenCount() {
    return fonts().size();
}

void FontCache::clear() {
    for (auto& entry : fonts()) TTF_CloseFont(entry.second);
    fonts().clear();
    reported().clear();
}

}  // namespace eng
