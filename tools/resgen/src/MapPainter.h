#pragma once

#include "Painter.h"

// The world map and its pieces: "field" (the parchment field map, or its
// dimmed copy with blur=1), "pin" (a dungeon's map button: a medallion on a
// pin with the place's icon), "marker" (the quest flags above a pin),
// "header" (a dungeon's title picture on the stage panel) and "vista" (a
// stage's picture: the stage type's scenery with the stage number).
// Settings: icon, pal, area, label, blur.
class MapPainter : public Painter {
public:
    void paint(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit) const override;
};
