#pragma once

#include "Painter.h"

// Panels, buttons, tabs, bars, frames, arrows, stamps, banners, dimmers, the
// tutorial's highlight masks, the logo and the desktop's icon of the game:
// the interface pieces of every screen. Settings: kind (panel, button, tab,
// bar, frame, arrow, stamp, banner, dim, highlight, pill, logo, appicon),
// pal (palette scheme), label (text baked in), icon (game-icons name), state
// (on/off), and kind-specific numbers.
class UiPainter : public Painter {
public:
    void paint(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit) const override;
};
