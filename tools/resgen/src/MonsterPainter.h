#pragma once

#include "Painter.h"

// Monsters and everything that shows them: "full" (the battle picture, a
// large shaded silhouette standing on its own shadow, with an optional
// weapon and a magic aura), "thumbnail" (a round medallion for stage lists),
// "wanted" (a wanted poster) and "mini" (a small quest note with the face).
// Settings: icon, pal, weapon (a second icon), aura (1 for magic kinds),
// label (poster caption).
class MonsterPainter : public Painter {
public:
    void paint(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit) const override;
};
