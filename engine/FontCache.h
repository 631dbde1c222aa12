#pragma once

#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace eng {

// Open TrueType/OpenType fonts by (resource name, pixel size, outline width).
// Labels share them; a font that cannot be opened is logged and counted once.
// Opening a font is cheap, but its first glyph is not: the font library then
// works out which characters of each script the font has (a millisecond or
// two for the game's fonts), so a screen that lays out labels in many sizes
// at once can ready its fonts beforehand, a few a frame (prepare). Main
// thread only.
class FontCache {
public:
    static TTF_Font* get(const std::string& name, int size, int outline = 0);
    // Opens the font and loads a glyph of it, so that labels set in it are
    // laid out at once later. True when that work was done now; false when
    // the font was ready already or cannot be opened.
    static bool prepare(const std::string& name, int size, int outline = 0);
    // Fonts opened (and not yet cleared): a screen that finds its fonts
    // ready leaves it as it was.
    static size_t getOpenCount();
    static void clear();
    static void setDefaultFont(const std::string& name) {
        defaultFont() = name;
    }  // for titles without a font
    static const std::string& getDefaultFont() { return defaultFont(); }

private:
    static std::string& defaultFont();
};

}  // namespace eng
