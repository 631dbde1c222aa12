#pragma once

#include <cairo.h>

#include "ManifestEntry.h"

class FontBook;
class IconSet;

// What every painter may use besides the cairo context: the fonts and the
// icon collection.
struct PaintKit {
    const FontBook& fonts;
    const IconSet& icons;
};

// A family of pictures. The generator hands a painter a transparent
// canvas of the entry's size; the painter reads its settings from the
// entry and draws. Painters hold no state, so two threads may share one.
class Painter {
public:
    virtual ~Painter() = default;
    virtual void paint(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit) const = 0;
};
