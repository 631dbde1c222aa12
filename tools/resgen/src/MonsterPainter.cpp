/*
 * Paints monsters as tinted icons in several settings. paint prepares the surroundings for the
 * kind, a floor shadow, a medallion or a sheet of paper, and then calls creature with a centre and
 * size that fit the space left. creature layers aura, body, weapon and crown in that order, so the
 * figure looks alike in each kind. An unknown kind draws nothing.
 */
#include "MonsterPainter.h"

#include <cmath>

#include "Draw.h"
#include "IconSet.h"
#include "Palette.h"

namespace {

void creature(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit, double cx, double cy, double size) {
    Palette::Scheme s = Palette::get(e.get("pal", "green"));
    if (e.getInt("aura", 0)) {
        // The gradient reaches zero opacity at 0.62 of the size, the radius of the circle filled
        // with it, so the glow has no hard rim. The context keeps its own reference to the
        // pattern, which is why it can be destroyed after the fill.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, size * 0.1, cx, cy, size * 0.62);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.6, 0.4, 1.0, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.4, 1.0, 0.0);
        cairo_set_source(cr, p);
        cairo_arc(cr, cx, cy, size * 0.62, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // Scales the body alone; weapon and crown are placed and sized from the unscaled size, so a
    // large scale may call for a different choice of picture.
    double scale = e.getDouble("scale", 1.0);
    Draw::icon(cr, kit.icons, e.get("icon"), cx, cy, size * scale, s.light, s.dark, Palette::outline(),
               std::max(3.0, size / 90));
    // Drawn over the body. At size 200 the weapon is 84 wide, with its centre 66 to the right and
    // 24 below the middle, and is turned by 0.3 radians, about 17 degrees.
    if (e.has("weapon")) {
        Palette::Scheme w = Palette::get(e.get("weaponpal", "stone"));
        Draw::icon(cr, kit.icons, e.get("weapon"), cx + size * 0.33, cy + size * 0.12, size * 0.42, w.light,
                   w.dark, Palette::outline(), std::max(2.0, size / 120), true, 0.3);
    }
    if (e.has("crown")) {
        Palette::Scheme g = Palette::get("gold");
        Draw::icon(cr, kit.icons, e.get("crown"), cx - size * 0.05, cy - size * 0.44, size * 0.3, g.light,
                   g.dark, Palette::outline(), 3);
    }
}

}  // namespace

void MonsterPainter::paint(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit) const {
    const std::string kind = e.get("kind", "full");
    const double W = e.width, H = e.height, S = std::min(W, H);
    if (kind == "full") {
        // shadow on the floor
        cairo_save(cr);
        // Under this matrix the unit circle becomes a flat ellipse. On a 300x400 picture it is
        // centred at (150, 360) with radii 96 and 20. Cairo transforms points as they are added,
        // so the path keeps its shape after the restore.
        cairo_translate(cr, W / 2, H * 0.9);
        cairo_scale(cr, W * 0.32, H * 0.05);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
        cairo_fill(cr);
        creature(cr, e, kit, W / 2, H * 0.56, S * 0.72);
    } else if (kind == "thumbnail") {
        Palette::Scheme b = Palette::get(e.get("badge", "night"));
        Draw::badge(cr, W / 2, H / 2, S / 2 - 2, b);
        creature(cr, e, kit, W / 2, H / 2 + S * 0.02, S * 0.7);
    } else if (kind == "wanted" || kind == "mini") {
        Palette::Scheme p = Palette::get("parchment");
        // paper with torn-looking edges
        unsigned st = e.seed();
        // The sheet is traced clockwise from the top left: 12 points along the top, 16 down the
        // right, 12 back and 16 up. Steps along an edge are even and only the distance across it
        // varies, so the sides cannot cross themselves. Noise seeded by the name gives each
        // monster its own tear.
        cairo_move_to(cr, W * 0.04, H * 0.03);
        for (int i = 1; i <= 12; ++i) {
            cairo_line_to(cr, W * (0.04 + 0.92 * i / 12), H * (0.02 + Draw::noise(st) * 0.025));
        }
        for (int i = 1; i <= 16; ++i) {
            cairo_line_to(cr, W * (0.96 - Draw::noise(st) * 0.02), H * (0.03 + 0.94 * i / 16));
        }
        for (int i = 1; i <= 12; ++i) {
            cairo_line_to(cr, W * (0.96 - 0.92 * i / 12), H * (0.97 + Draw::noise(st) * 0.02));
        }
        for (int i = 1; i <= 16; ++i) {
            cairo_line_to(cr, W * (0.04 + Draw::noise(st) * 0.02), H * (0.97 - 0.94 * i / 16));
        }
        cairo_close_path(cr);
        Draw::color(cr, Palette::outline());
        cairo_set_line_width(cr, std::max(3.0, S / 60));
        // Keeps the path for the paper fill, which covers the inner half of this line.
        cairo_stroke_preserve(cr);
        Draw::verticalGradient(cr, 0, H, p.light, p.base);
        cairo_fill(cr);
        // The amount grows with the area, so small and large sheets look equally grainy: 300x400
        // gives 240.
        Draw::speckle(cr, W * 0.05, H * 0.05, W * 0.9, H * 0.9, e.seed(), static_cast<int>(W * H / 500),
                      p.dark, 0.18, 1, 3);
        // pin
        cairo_arc(cr, W / 2, H * 0.05, S * 0.035, 0, 2 * M_PI);
        Draw::color(cr, Palette::get("red").base);
        cairo_fill_preserve(cr);
        Draw::color(cr, Palette::outline());
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        if (kind == "wanted") {
            Draw::text(cr, kit.fonts, "display", "WANTED", W / 2, H * 0.14, S * 0.15,
                       Palette::get("red").dark, p.light, 0);
            // The frame spans 0.24 to 0.74 of the height, between the two captions at 0.14 and
            // 0.84, and leaves 0.14 of the width free on both sides.
            double fx = W * 0.14, fy = H * 0.24, fw = W * 0.72, fh = H * 0.5;
            cairo_rectangle(cr, fx, fy, fw, fh);
            Draw::color(cr, p.dark.darker(0.1), 0.45);
            cairo_fill_preserve(cr);
            Draw::color(cr, p.ink);
            cairo_set_line_width(cr, std::max(2.0, S / 120));
            cairo_stroke(cr);
            // The shorter side of the frame sets the size. On 300x400 the frame is 216x200, so the
            // creature gets 184.
            creature(cr, e, kit, W / 2, fy + fh * 0.52, std::min(fw, fh) * 0.92);
            Draw::text(cr, kit.fonts, "display", "REWARD", W / 2, H * 0.84, S * 0.09, p.ink, p.light, 0);
        } else {
            // The small sheet has no captions: two strokes, the lower one shorter, take the place
            // of writing, and the creature sits higher to make room for them.
            creature(cr, e, kit, W / 2, H * 0.45, S * 0.62);
            cairo_move_to(cr, W * 0.18, H * 0.82);
            cairo_line_to(cr, W * 0.82, H * 0.82);
            cairo_move_to(cr, W * 0.18, H * 0.9);
            cairo_line_to(cr, W * 0.66, H * 0.9);
            Draw::color(cr, p.ink, 0.5);
            cairo_set_line_width(cr, std::max(2.0, S / 60));
            cairo_stroke(cr);
        }
    }
}
