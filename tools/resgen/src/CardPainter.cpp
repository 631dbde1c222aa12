/*
 * Paints a card picture in layers onto a cairo context of the manifest entry's size. paint reads
 * the settings, then either lays a lone translucent veil and returns, or draws the frame and puts
 * the window, text fields and emblem on top of it. Later layers cover earlier ones, so the frame
 * has to come first. An unknown kind ends up with the bare frame.
 */
#include "CardPainter.h"

#include <algorithm>
#include <cmath>

#include "Draw.h"
#include "IconSet.h"
#include "Palette.h"

namespace {

void frame(cairo_t* cr, double W, double H, double r, const Palette::Scheme& s, unsigned seed) {
    // outer metal rim
    Draw::roundRect(cr, 3, 3, W - 6, H - 6, r);
    Draw::verticalGradient(cr, 0, H, s.accent, s.dark.darker(0.2));
    cairo_fill_preserve(cr);
    Draw::color(cr, Palette::outline());
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // body
    double in = std::max(8.0, std::min(W, H) * 0.05);
    // The body is inset by 5% of the shorter side but at least 8: a 300 x 400 card gets 15, a 100
    // x 100 one gets 8. The rim shows in that gap.
    Draw::roundRect(cr, in, in, W - 2 * in, H - 2 * in, r * 0.7);
    Draw::verticalGradient(cr, in, H - in, s.light, s.base);
    cairo_fill_preserve(cr);
    Draw::color(cr, s.dark, 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // One speck per 700 square pixels, so 300 x 400 gives 171; the same seed gives the same grain.
    Draw::speckle(cr, in, in, W - 2 * in, H - 2 * in, seed, static_cast<int>(W * H / 700), s.dark, 0.10, 1,
                  2.5);
    // corner studs
    double k = in * 0.5 + 3;
    // i % 2 picks right over left and i / 2 picks bottom over top, so 0 to 3 run top left, top
    // right, bottom left, bottom right.
    for (int i = 0; i < 4; ++i) {
        double cx = (i % 2) ? W - k - 2 : k + 2, cy = (i / 2) ? H - k - 2 : k + 2;
        cairo_arc(cr, cx, cy, in * 0.32, 0, 2 * M_PI);
        Draw::color(cr, s.accent.lighter(0.3));
        cairo_fill_preserve(cr);
        Draw::color(cr, Palette::outline());
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void window(cairo_t* cr, double x, double y, double w, double h, const Palette::Scheme& s) {
    Draw::roundRect(cr, x, y, w, h, std::min(w, h) * 0.12);
    cairo_pattern_t* p = cairo_pattern_create_radial(x + w / 2, y + h * 0.45, std::min(w, h) * 0.1, x + w / 2,
                                                     y + h / 2, std::max(w, h) * 0.7);
    Rgb c0 = s.light.lighter(0.45), c1 = s.dark.mix(s.base, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, c0.r, c0.g, c0.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c1.r, c1.g, c1.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    Draw::color(cr, s.dark.darker(0.4));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

}  // namespace

void CardPainter::paint(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit) const {
    const std::string kind = e.get("kind", "face");
    const double W = e.width, H = e.height;
    const Palette::Scheme s = Palette::get(e.get("pal", "card_gear"));
    const std::string emblem = e.get("emblem");
    if (kind == "fade") {
        Draw::roundRect(cr, 3, 3, W - 6, H - 6, std::min(W, H) * 0.08);
        cairo_set_source_rgba(cr, 0.05, 0.04, 0.04, 0.72);
        cairo_fill(cr);
        return;
    }
    double r = std::min(W, H) * 0.08;
    frame(cr, W, H, r, s, e.seed());
    if (kind == "face") {
        if (e.getInt("window", 1)) {
            // Both sides come from the width, which makes a square: 300 x 400 gives 258 at x 21, y
            // 71.
            double ww = W * 0.86, wh = W * 0.86;
            window(cr, (W - ww) / 2, (H - wh) / 2, ww, wh, s);
        }
        if (!emblem.empty()) {
            double es = W * 0.16;
            Draw::badge(cr, W / 2, H - es * 0.72, es * 0.62, s);
            Draw::icon(cr, kit.icons, emblem, W / 2, H - es * 0.72, es * 0.8, s.accent.lighter(0.5), s.accent,
                       Palette::outline(), 1.5, false);
        }
    } else if (kind == "slot") {
        double in = std::min(W, H) * 0.1;
        window(cr, in, in, W - 2 * in, H - 2 * in, s);
        if (!emblem.empty()) {
            double es = std::min(W, H) * 0.2;
            Draw::icon(cr, kit.icons, emblem, W - es * 0.75, es * 0.75, es, s.accent.lighter(0.5), s.accent,
                       Palette::outline(), 1.5, false);
        }
    } else if (kind == "detail") {
        // text field on the left, art window on the right (centred on the
        // art position of the detail views)
        double ax = e.getDouble("artx", W * 0.75), ay = e.getDouble("arty", H / 2);
        // arty counts up from the bottom edge, so it is flipped below as H - ay. Capping the side
        // at 0.78 H keeps the clamp's lower bound under its upper one, as std::clamp requires.
        // With 800 x 400 and arty 380 the side is 240 and the centre moves from 20 to 134.
        double as = std::min(H * 0.78, W * 0.3);
        // the window stays inside the panel even when the art sits near an edge
        double wy = std::clamp(H - ay, as / 2 + H * 0.035, H - as / 2 - H * 0.035);
        window(cr, ax - as / 2, wy - as / 2, as, as, s);
        // The field stops one margin short of the window: with 800 x 400 and the default artx, 600
        // - 120 - 56 gives 424.
        double tx = W * 0.035, tw = ax - as / 2 - tx * 2;
        Draw::roundRect(cr, tx, H * 0.2, tw, H * 0.7, 10);
        Draw::color(cr, s.dark.darker(0.35), 0.55);
        cairo_fill(cr);
        // name plate along the top
        Draw::roundRect(cr, tx, H * 0.05, tw, H * 0.13, 8);
        Draw::color(cr, s.dark.darker(0.2), 0.8);
        cairo_fill(cr);
        if (!emblem.empty()) {
            double es = H * 0.13;
            Draw::icon(cr, kit.icons, emblem, tx + tw - es * 0.6, H * 0.115, es * 0.9, s.accent.lighter(0.5),
                       s.accent, Palette::outline(), 1.5, false);
        }
    }
}
