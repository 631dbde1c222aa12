#pragma once

#include "Painter.h"

// Scenery, coloured by area: "stage" (the wide battle background of a stage
// type: cave, city, field, forest or dungeon), "room" (the framed room an
// occupant stands in), "scene" (full-screen backgrounds: the pub, the town,
// a wagon, a dungeon entrance, the loading screen) and "emblem" (big
// centred pictures such as the stage-clear trophy and the death mask).
// Settings: kind, area (scenery shapes), pal, icon, label.
class BackdropPainter : public Painter {
public:
    void paint(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit) const override;
};
