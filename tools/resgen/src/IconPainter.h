#pragma once

#include "Painter.h"

// Icons and card art from the game-icons set, tinted in a palette scheme
// with dark outlines: "art" (a large shaded silhouette with a soft glow,
// used as card art and tool pictures), "badge" (the icon on a round
// medallion: stat and status icons) and "plain" (an outlined icon alone).
// Settings: icon, pal, optional icon2 (a small second icon in the corner),
// fill (hex top colour) and glow.
class IconPainter : public Painter {
public:
    void paint(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit) const override;
};
