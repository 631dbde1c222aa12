/*
 * Paints the map pictures, one per manifest entry, with the entry's kind picking the branch in
 * paint; a kind that matches no branch leaves the canvas as it came. The whole field map is handed
 * to a helper, while the title strip and the stage picture share one branch and differ only in the
 * number medallion. Each shape is painted over the ones before it, so the order of the steps is
 * the order of the layers. The scattered shapes draw from one running noise state, so an added or
 * removed draw shifts everything that follows it.
 */
#include "MapPainter.h"

#include <cmath>
#include <cstdlib>

#include "Draw.h"
#include "IconSet.h"
#include "Palette.h"

namespace {

// Only lays down a closed, wobbling outline, flattened to 0.8 of its height; the caller sets the
// colour and fills it. Each corner takes one number from st, which is shared by reference, so a
// change of n also moves whatever the caller places next.
void blob(cairo_t* cr, double cx, double cy, double r, unsigned& st) {
    const int n = 14;
    for (int i = 0; i <= n; ++i) {
        double a = 2 * M_PI * i / n;
        double rr = r * (0.75 + 0.4 * Draw::noise(st));
        double x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr * 0.8;
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void field(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit, double W, double H) {
    Palette::Scheme p = Palette::get("parchment");
    // sea
    Draw::verticalGradient(cr, 0, H, Rgb::hex(0x5a8ab0), Rgb::hex(0x3a6a90));
    cairo_paint(cr);
    // A constant rather than e.seed(), so entries of the same size get the same map and the dimmed
    // copy lines up with the bright one.
    unsigned st = 20250101u;
    // the land
    cairo_move_to(cr, W * 0.12, H * 0.08);
    // The land runs to 1.02 of the width, past the canvas, so no coast line shows on the right.
    cairo_curve_to(cr, W * 0.5, H * 0.02, W * 0.9, H * 0.1, W * 1.02, H * 0.12);
    cairo_line_to(cr, W * 1.02, H * 0.98);
    cairo_curve_to(cr, W * 0.6, H * 1.02, W * 0.2, H * 0.95, W * 0.04, H * 0.9);
    cairo_curve_to(cr, W * 0.12, H * 0.7, W * 0.01, H * 0.5, W * 0.06, H * 0.3);
    cairo_curve_to(cr, W * 0.1, H * 0.2, W * 0.02, H * 0.12, W * 0.12, H * 0.08);
    cairo_close_path(cr);
    Draw::color(cr, Palette::outline());
    cairo_set_line_width(cr, 8);
    // The outline is stroked first and the fill then covers its inner half, leaving about 4 of its
    // 8 units showing outside the land.
    cairo_stroke_preserve(cr);
    Draw::verticalGradient(cr, 0, H, p.light, p.base);
    cairo_fill(cr);
    // The specks have their own seed, 77, so a new count here does not move the woods and hills
    // below.
    Draw::speckle(cr, 0, 0, W, H, 77, 900, p.dark, 0.16, 1, 4);
    // forests, hills and lakes
    Palette::Scheme g = Palette::get("forest"), f = Palette::get("field");
    // When i is a multiple of 3 the patch takes the forest colour: 0, 3, 6, 9 and 12, five of the
    // fourteen.
    for (int i = 0; i < 14; ++i) {
        double x = W * (0.15 + 0.75 * Draw::noise(st)), y = H * (0.12 + 0.8 * Draw::noise(st));
        blob(cr, x, y, 60 + Draw::noise(st) * 50, st);
        Draw::color(cr, i % 3 ? f.base : g.base, 0.45);
        cairo_fill(cr);
    }
    for (int i = 0; i < 10; ++i) {
        double x = W * (0.15 + 0.75 * Draw::noise(st)), y = H * (0.12 + 0.8 * Draw::noise(st));
        Draw::icon(cr, kit.icons, i % 2 ? "pine-tree" : "mountains", x, y, 80, i % 2 ? g.light : p.dark,
                   i % 2 ? g.dark : p.dark.darker(0.3), Palette::outline(), 2, false);
    }
    // a river
    cairo_move_to(cr, W * 0.3, H * 0.1);
    cairo_curve_to(cr, W * 0.6, H * 0.35, W * 0.2, H * 0.6, W * 0.55, H * 0.95);
    Draw::color(cr, Rgb::hex(0x5a8ab0));
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    // compass rose
    Draw::icon(cr, kit.icons, "compass", W * 0.86, H * 0.9, 150, p.dark, p.ink, Palette::outline(), 2, false);
    // The key's presence is enough, its value is not read. The veil goes on last so that it
    // darkens sea, land and icons alike.
    if (e.has("blur")) {
        cairo_set_source_rgba(cr, 0.05, 0.03, 0.02, 0.6);
        cairo_paint(cr);
    }
}

}  // namespace

void MapPainter::paint(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit) const {
    const std::string kind = e.get("kind", "pin");
    // Held as doubles so that W / 2 and the like keep their fractions.
    const double W = e.width, H = e.height, S = std::min(W, H);
    Palette::Scheme s = Palette::get(e.get("pal", "stone"));
    if (kind == "field") {
        field(cr, e, kit, W, H);
    } else if (kind == "pin") {
        // On a 100 x 140 canvas r is 36 and cy 42, so the medallion's top sits 6 below the edge
        // and the tip of the pin at 136. The tail starts inside the disc, and the badge drawn
        // after it hides the joint.
        double r = S * 0.36;
        double cx = W / 2, cy = r + S * 0.06;
        cairo_move_to(cr, cx - r * 0.55, cy + r * 0.7);
        cairo_line_to(cr, cx, H - S * 0.04);
        cairo_line_to(cr, cx + r * 0.55, cy + r * 0.7);
        cairo_close_path(cr);
        Draw::color(cr, Palette::outline());
        cairo_set_line_width(cr, 6);
        cairo_stroke_preserve(cr);
        Draw::color(cr, s.dark);
        cairo_fill(cr);
        Draw::badge(cr, cx, cy, r, s);
        Draw::icon(cr, kit.icons, e.get("icon", "cave-entrance"), cx, cy, r * 1.35, s.accent.lighter(0.5),
                   s.accent, Palette::outline(), 3, false);
    } else if (kind == "marker") {
        // a banner flag on a pole
        cairo_rectangle(cr, W * 0.2, H * 0.1, W * 0.08, H * 0.85);
        Draw::color(cr, Rgb::hex(0x5a3a22));
        cairo_fill_preserve(cr);
        Draw::color(cr, Palette::outline());
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, W * 0.28, H * 0.1);
        cairo_line_to(cr, W * 0.95, H * 0.1);
        cairo_line_to(cr, W * 0.8, H * 0.3);
        cairo_line_to(cr, W * 0.95, H * 0.5);
        cairo_line_to(cr, W * 0.28, H * 0.5);
        cairo_close_path(cr);
        Draw::verticalGradient(cr, 0, H * 0.5, s.light, s.dark);
        cairo_fill_preserve(cr);
        Draw::color(cr, Palette::outline());
        // The line width of 3 set for the pole still holds here.
        cairo_stroke(cr);
        Draw::text(cr, kit.fonts, "display", e.get("label", "!"), W * 0.56, H * 0.3, H * 0.26, {1, 1, 1},
                   Palette::outline(), 3);
    } else if (kind == "header" || kind == "vista") {
        // scenery strip of the area, then a frame
        const std::string area = e.get("area", "cave");
        Palette::Scheme a = Palette::get(area);
        Draw::verticalGradient(cr, 0, H, area == "field" ? a.accent : a.dark.darker(0.2), a.base);
        cairo_paint(cr);
        // Seeded by the entry's name, so each strip has its own skyline and keeps it from build to
        // build.
        unsigned st = e.seed();
        // The ridges go from back to front: their base height drops from 0.35 to 0.5 to 0.65 of H,
        // and their colour moves 0, 20 and 40 percent from dark to base. Running 60 past the right
        // edge keeps the closing side out of the picture.
        for (int layer = 0; layer < 3; ++layer) {
            cairo_move_to(cr, 0, H);
            double x = 0;
            while (x < W + 60) {
                double w = 60 + Draw::noise(st) * 140;
                cairo_line_to(cr, x + w / 2, H * (0.35 + 0.15 * layer) + Draw::noise(st) * H * 0.25);
                x += w;
            }
            cairo_line_to(cr, W + 60, H);
            cairo_close_path(cr);
            Draw::color(cr, a.dark.mix(a.base, 0.2 * layer), 0.9);
            cairo_fill(cr);
        }
        if (e.has("icon")) {
            Draw::icon(cr, kit.icons, e.get("icon"), W * 0.84, H * 0.5, H * 0.72, a.accent.lighter(0.4),
                       a.accent, Palette::outline(), 4);
        }
        if (kind == "vista") {
            // The stage's number (stage=INDEX from 0 shows INDEX + 1) under the
            // word STAGE, low enough to stay clear of the town's top bar.
            Palette::Scheme g = Palette::get("gold");
            const double cx = W * 0.11, cy = H * 0.56, r = H * 0.19;
            Draw::badge(cr, cx, cy, r, g);
            std::string number = e.get("label", "1");
            // A stage setting wins over the label, and text that atoi cannot read counts as 0 and
            // so shows 1.
            if (e.has("stage")) number = std::to_string(std::atoi(e.get("stage").c_str()) + 1);
            Draw::text(cr, kit.fonts, "display", "STAGE", cx, cy - r * 0.42, r * 0.3, {1, 1, 1},
                       Palette::outline(), 3);
            Draw::text(cr, kit.fonts, "display", number, cx, cy + r * 0.18, r * 0.8, {1, 1, 1},
                       Palette::outline(), 4);
        }
        // The frame comes last to lie over scenery and icon. The dark line covers 0 to 6 from the
        // edge and the gold one 8.5 to 11.5, leaving a thin gap between them.
        cairo_rectangle(cr, 3, 3, W - 6, H - 6);
        Draw::color(cr, Palette::outline());
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        cairo_rectangle(cr, 10, 10, W - 20, H - 20);
        Draw::color(cr, Palette::get("gold").base, 0.6);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}
