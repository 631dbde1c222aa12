#pragma once

#include "Painter.h"

// Dungeon events (sink hole, falling rocks, trap, chest, grail, jar,
// spider web, swap bag): the event's object lit by a pool of light on the
// room floor, so that it reads at a glance and differs from monsters.
// Settings: icon, pal, light (hex colour of the light pool).
class EventPainter : public Painter {
public:
    void paint(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit) const override;
};
