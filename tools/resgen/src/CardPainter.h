#pragma once

#include "Painter.h"

// Card and gear frames, coloured by card type (gear, skill, tool, food) or
// by gear tier: "face" (the tall card body with its art window and type
// emblem), "slot" (the square face a card shows in a hand, also the gear
// inventory panel), "detail" (the wide panel of the detail views) and
// "fade" (the dark veil over a card that cannot be picked).
// Settings: kind, pal, emblem (icon), window (0 to leave out the art window).
class CardPainter : public Painter {
public:
    void paint(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit) const override;
};
