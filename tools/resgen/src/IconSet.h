#pragma once

#include <cairo.h>
#include <map>
#include <string>

// The game-icons collection (CC BY 3.0), read from the icon set's JSON in
// the npm package @iconify-json/game-icons. Icons are looked up by name and
// rasterised with librsvg into an alpha mask that the painters tint,
// outline and shade in the game's style.
class IconSet {
public:
    bool load(const std::string& jsonPath);
    bool has(const std::string& name) const { return bodies.count(name) != 0; }
    // A square mask of side size (premultiplied ARGB, black), or null for an
    // unknown icon. The caller destroys it.
    cairo_surface_t* renderMask(const std::string& name, int size) const;
    const std::string& getError() const { return error; }

private:
    std::map<std::string, std::string> bodies;
    int viewBox = 512;
    std::string error;
};
