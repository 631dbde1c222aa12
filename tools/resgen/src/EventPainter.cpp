/*
 * Paints an event picture from back to front, since a layer may cover the one before. A flattened
 * pool of light comes first, then an arc of stones sized from the entry's seed, then the main
 * icon. A smaller second icon goes on top when icon2 is set.
 */
#include "EventPainter.h"

#include <cmath>
#include <cstdlib>

#include "Draw.h"
#include "IconSet.h"
#include "Palette.h"

void EventPainter::paint(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit) const {
    const double W = e.width, H = e.height, S = std::min(W, H);
    Palette::Scheme s = Palette::get(e.get("pal", "gold"));
    Rgb light = Rgb::hex(static_cast<unsigned>(std::strtoul(e.get("light", "ffd890").c_str(), nullptr, 16)));
    // a pool of light on the floor
    cairo_save(cr);
    cairo_translate(cr, W / 2, H * 0.8);
    // Scaling a unit circle makes both the circle and its radial gradient elliptical.
    cairo_scale(cr, W * 0.42, H * 0.13);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0.1, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, light.r, light.g, light.b, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, light.r, light.g, light.b, 0.0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    // a ring of small stones marks it as a place, not a creature
    unsigned st = e.seed();
    for (int i = 0; i < 9; ++i) {
        // Angles run from 18 to 162 degrees; y grows downwards, so the stones lie along the near
        // side of the pool.
        double a = M_PI * (0.1 + 0.8 * i / 8.0);
        double x = W / 2 + std::cos(a) * W * 0.38, y = H * 0.8 + std::sin(a) * H * 0.1;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1.0, 0.6);
        cairo_arc(cr, 0, 0, S * (0.02 + Draw::noise(st) * 0.015), 0, 2 * M_PI);
        // Restored before the stroke, so that the outline keeps an even width on the flattened
        // stone.
        cairo_restore(cr);
        Draw::color(cr, Palette::get("stone").light.darker(0.2));
        cairo_fill_preserve(cr);
        Draw::color(cr, Palette::outline());
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    Draw::icon(cr, kit.icons, e.get("icon"), W / 2, H * 0.56, S * e.getDouble("scale", 0.64), s.light, s.dark,
               Palette::outline(), std::max(3.0, S / 90), true, e.getDouble("angle", 0) * M_PI / 180);
    if (e.has("icon2")) {
        Palette::Scheme t = Palette::get(e.get("pal2", "stone"));
        Draw::icon(cr, kit.icons, e.get("icon2"), W * 0.72, H * 0.36, S * 0.26, t.light, t.dark,
                   Palette::outline(), 3);
    }
}
