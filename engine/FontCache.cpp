#include "engine/FontCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ResourceStats.h"

#include <SDL_ttf.h>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define KG_FONT_FILES_MAPPED 1
#endif

#include <memory>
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

// A font file's bytes, which every size and outline of it reads: the font
// library reads a glyph's outline from the file each time it loads one, and
// through a file that is a seek and a read (two system calls) per glyph. The
// bytes are mapped where the system can (the pages are the file cache's, read
// as the glyphs need them), else read whole.
struct FontBytes {
    const void* data = nullptr;
    size_t size = 0;
    bool mapped = false;
    std::string read;
};

std::map<std::string, std::unique_ptr<FontBytes>>& files() {
    static std::map<std::string, std::unique_ptr<FontBytes>> f;
    return f;
}

// The bytes of the font file at path, kept until clear(); null when it cannot be read.
const FontBytes* fontBytes(const std::string& path) {
    auto it = files().find(path);
    if (it != files().end()) return it->second.get();
    auto bytes = std::make_unique<FontBytes>();
#ifdef KG_FONT_FILES_MAPPED
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* at = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            bytes->data = at;
            bytes->size = static_cast<size_t>(st.st_size);
            bytes->mapped = true;
        }
    }
    if (fd >= 0) ::close(fd);
#endif
    if (!bytes->mapped) {
        if (!FileUtils::readFile(path, bytes->read) || bytes->read.empty()) return nullptr;
        bytes->data = bytes->read.data();
        bytes->size = bytes->read.size();
    }
    return files().emplace(path, std::move(bytes)).first->second.get();
}

void releaseFontBytes() {
#ifdef KG_FONT_FILES_MAPPED
    for (auto& entry : files())
        if (entry.second->mapped) ::munmap(const_cast<void*>(entry.second->data), entry.second->size);
#endif
    files().clear();
}

TTF_Font* openFont(const std::string& path, int size) {
    const FontBytes* bytes = FileUtils::isFileExist(path) ? fontBytes(path) : nullptr;
    if (!bytes) return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data, static_cast<int>(bytes->size));
    // The font closes the stream with itself; the bytes stay until clear().
    return stream ? TTF_OpenFontRW(stream, 1, size) : nullptr;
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
    TTF_Font* font = openFont(path, size);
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
    releaseFontBytes();
    reported().clear();
}

}  // namespace eng
