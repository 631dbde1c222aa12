#pragma once

#include <cairo.h>
#include <map>
#include <string>

// The typefaces the painters write with: the same Nanum files that become
// the game's fonts, opened through FreeType so that text in pictures comes
// out the same on every machine. One book per worker thread.
class FontBook {
public:
    explicit FontBook(const std::string& fontDir);
    ~FontBook();
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;

    // "bold", "thin", "num" or "display"; null when the file could not be read.
    cairo_font_face_t* getFace(const std::string& role) const;
    bool isReady() const { return ready; }

private:
    void* library = nullptr;  // FT_Library
    std::map<std::string, std::pair<void*, cairo_font_face_t*>> faces;
    bool ready = false;
};
