#pragma once

#include "Painter.h"

// The adventurers and townspeople. Every figure is drawn on the same
// 743-wide body layout (head at the top, so that the battle panel's cut of
// the upper 370 rows shows head and shoulders), which lets the suit pieces
// for head, shoulder and body be drawn on their own transparent canvases
// and layered onto any figure. Kinds: "base" (an adventurer's bare figure),
// "npc" (a dressed townsperson), "default" (the plain clothes an adventurer
// wears when no armour hides them), "suit" (a worn gear piece, slot and set
// chosen by settings), "suitslot" (the same piece framed for the bag),
// "thumbnail" (a round head portrait) and "stun" (the stunned marker).
// Settings: look (a figure preset), face (expression 0-9), slot, set.
class FigurePainter : public Painter {
public:
    void paint(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit) const override;
};
