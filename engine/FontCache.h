#pragma once

#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace eng {

// Open TrueType/OpenType fonts by (resource name, pixel size, outline width).
// Labels share them; a font that cannot be opened is logged and counted once.
// Main thread only.
class FontCache {
public:
    static TTF_Font* get(const std::string& name, int size, int outline = 0);
    static void clear();
    static void setDefaultFont(const std::string& name) {
        defaultFont() = name;
    }  // for titles without a font
    static const std::string& getDefaultFont() { return defaultFont(); }

private:
    static std::string& defaultFont();
};

}  // namespace eng
