/*
 * Paints the backdrop pictures with cairo, choosing one of four compositions by the manifest
 * entry's kind: a wide stage, a room seen through an arch, a full scene or a glowing emblem. The
 * compositions share small helpers for sky, skyline, torch and floor, and work from back to front,
 * so the order of calls decides what covers what. Colours come mostly from palette schemes and the
 * scattered detail from the entry's seed, while most positions are fractions of the picture's
 * width and height. Each helper sets its own source before filling and leaves it set, so a caller
 * has to choose its colour again afterwards.
 */
#include "BackdropPainter.h"

#include <cmath>

#include "Draw.h"
#include "IconSet.h"
#include "Palette.h"

namespace {

// Fills the whole canvas and hides whatever was there, so it has to be the first layer. The
// gradient call sets the source that the fill then uses.
void sky(cairo_t* cr, double W, double H, const Rgb& top, const Rgb& bottom) {
    Draw::verticalGradient(cr, 0, H, top, bottom);
    cairo_rectangle(cr, 0, 0, W, H);
    cairo_fill(cr);
}

// A far row of shapes that gives each area its character.
void skyline(cairo_t* cr, const std::string& area, double W, double y, double h, const Rgb& c,
             unsigned seed) {
    unsigned st = seed;
    cairo_move_to(cr, 0, y + h);
    // These areas hang from the top edge: y is ignored, and h only lengthens the cave's teeth.
    // With a noise value of 0.5 and h at 400, a cave tooth is 85 wide and 160 deep.
    if (area == "cave" || area == "dungeon" || area == "tower") {
        // stalactites from the top, or arches
        double x = 0;
        // Replaces the start point set at the bottom left, so the outline begins on the top edge.
        cairo_move_to(cr, 0, 0);
        while (x < W) {
            double w = 40 + Draw::noise(st) * 90;
            double d = area == "cave" ? 60 + Draw::noise(st) * h * 0.5 : 30;
            cairo_line_to(cr, x + w / 2, d);
            cairo_line_to(cr, x + w, 0);
            x += w;
        }
        // The last tooth may end beyond the right edge; returning along the top adds no area to
        // the shape.
        cairo_line_to(cr, W, 0);
        cairo_close_path(cr);
        Draw::color(cr, c);
        cairo_fill(cr);
        return;
    }
    double x = 0;
    // Running 100 past the right edge makes the last shape cross the border, so no gap shows
    // there.
    while (x < W + 100) {
        if (area == "city") {
            // A house with a gable 50 above its walls. With both noise values at 0.5 and h at 400
            // it is 140 wide, its walls top out at y + 140 and its peak at y + 90.
            double w = 80 + Draw::noise(st) * 120, bh = h * (0.35 + Draw::noise(st) * 0.6);
            cairo_line_to(cr, x, y + h - bh);
            cairo_line_to(cr, x + w / 2, y + h - bh - 50);
            cairo_line_to(cr, x + w, y + h - bh);
            x += w;
        } else if (area == "forest") {
            double w = 50 + Draw::noise(st) * 70, th = h * (0.5 + Draw::noise(st) * 0.5);
            cairo_line_to(cr, x + w / 2, y + h - th);
            cairo_line_to(cr, x + w, y + h - th * 0.3);
            // Stepping by less than the tree's width crowds the trees: two trees 100 wide have
            // their peaks 80 apart.
            x += w * 0.8;
        } else {  // field: rolling hills
            // Each hill ends at 0.6 of h, where the next one starts, so the ridge has no jumps
            // between hills.
            double w = 200 + Draw::noise(st) * 260;
            cairo_curve_to(cr, x + w * 0.3, y + h * (0.2 + Draw::noise(st) * 0.3), x + w * 0.7,
                           y + h * (0.2 + Draw::noise(st) * 0.3), x + w, y + h * 0.6);
            x += w;
        }
    }
    cairo_line_to(cr, W + 100, y + h);
    cairo_close_path(cr);
    Draw::color(cr, c);
    cairo_fill(cr);
}

// Here s is the scale and the flame centres a little above y - s. At s = 26 the glow reaches 104
// pixels and the handle runs from y - 15.6 to y + 20.8. The glow comes first so that handle and
// flame stay crisp on top of it, and it fades to nothing at its rim, leaving no visible circle.
void torch(cairo_t* cr, double x, double y, double s) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y - s, s * 0.2, x, y - s, s * 4);
    cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.75, 0.3, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 1, 1.0, 0.6, 0.2, 0.0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y - s, s * 4, 0, 2 * M_PI);
    cairo_fill(cr);
    // Cairo's context holds its own reference to the source, so this only gives up the one made
    // here; without it each torch would leak a pattern.
    cairo_pattern_destroy(p);
    cairo_rectangle(cr, x - s * 0.15, y - s * 0.6, s * 0.3, s * 1.4);
    Draw::color(cr, Rgb::hex(0x4a2a14));
    cairo_fill(cr);
    cairo_move_to(cr, x, y - s * 1.6);
    cairo_curve_to(cr, x + s * 0.5, y - s * 1.0, x + s * 0.3, y - s * 0.5, x, y - s * 0.5);
    cairo_curve_to(cr, x - s * 0.3, y - s * 0.5, x - s * 0.5, y - s * 1.0, x, y - s * 1.6);
    Draw::color(cr, Rgb::hex(0xffb040));
    cairo_fill(cr);
}

// Covers everything from y down to H, so it also hides the lower ends of shapes drawn earlier. The
// number of specks follows the area, one per 1400 square pixels: a floor of 1080 by 700 gets 540.
// The ink line comes last, centred on y, to cover the seam with the wall.
void floor(cairo_t* cr, double W, double y, double H, const Palette::Scheme& s, unsigned seed) {
    Draw::verticalGradient(cr, y, H, s.base.darker(0.1), s.dark.darker(0.3));
    cairo_rectangle(cr, 0, y, W, H - y);
    cairo_fill(cr);
    Draw::speckle(cr, 0, y, W, H - y, seed, static_cast<int>(W * (H - y) / 1400), s.light, 0.12, 2, 7);
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, W, y);
    Draw::color(cr, s.ink, 0.6);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void stage(cairo_t* cr, const ManifestEntry& e, double W, double H) {
    const std::string area = e.get("area", "cave");
    // Without its own palette an entry uses the scheme named after its area.
    Palette::Scheme s = Palette::get(e.get("pal", area));
    unsigned seed = e.seed();
    sky(cr, W, H,
        area == "field"  ? s.accent.lighter(0.3)
        : area == "city" ? Rgb::hex(0xf0c890)
                         : s.dark.darker(0.2),
        area == "field" ? s.accent.lighter(0.6) : s.base.darker(0.2));
    if (area == "cave" || area == "dungeon") {
        // back wall of stone blocks
        double bw = 160, bh = 90;
        for (int row = 0; row * bh < H * 0.75; ++row) {
            // Odd rows start half a block to the left, at -80, which staggers the joints like
            // brickwork.
            for (double x = -(row % 2) * bw / 2; x < W; x += bw) {
                Draw::roundRect(cr, x + 4, row * bh + 4, bw - 8, bh - 8, 12);
                // The shade depends on position alone. Along row 0 the mix goes 0.3, 0.4, 0.5 and
                // repeats. A remainder of a negative number is negative in C++, so the block at x
                // = -80 in row 1 gets 0.2.
                Draw::color(cr, s.base.mix(s.dark, 0.3 + 0.2 * ((row + static_cast<int>(x)) % 3) / 2.0), 0.9);
                cairo_fill(cr);
            }
        }
    }
    skyline(cr, area, W, H * 0.25, H * 0.4, s.dark.mix(s.base, 0.4), seed);
    // The nearer row reaches down to 0.72 of the height, just past the floor's start at 0.7, so no
    // sky shows between them. The shifted seed gives it a different outline from the far row.
    skyline(cr, area, W, H * 0.38, H * 0.34, s.dark.mix(s.base, 0.1), seed + 7);
    // doorways at every room step (230 apart) along the walk
    for (int i = 0; i < 9; ++i) {
        // A width of 1000 gives steps at 300, 530 and 760; 990 is past the limit of 940 and ends
        // the loop. Torches stand 115 to the left, halfway between two steps. City and field get
        // nothing here.
        double x = 300 + i * 230;
        if (x > W - 60) {
            break;
        }
        if (area == "cave" || area == "dungeon") {
            torch(cr, x - 115, H * 0.42, 26);
        } else if (area == "forest") {
            Draw::speckle(cr, x - 100, H * 0.2, 200, H * 0.3, seed + i, 12, s.accent, 0.15, 3, 8);
        }
    }
    floor(cr, W, H * 0.7, H, s, seed + 3);
}

void room(cairo_t* cr, const ManifestEntry& e, double W, double H) {
    const std::string area = e.get("area", "cave");
    Palette::Scheme s = Palette::get(e.get("pal", area));
    // archway frame
    double r = W * 0.42;
    cairo_move_to(cr, W * 0.06, H * 0.98);
    cairo_line_to(cr, W * 0.06, H * 0.5);
    // Cairo's y axis points down, so the sweep from pi to two pi passes over the top. The radius
    // comes to 0.44 of the width, which puts its ends at 0.06 and 0.94, exactly on the two legs.
    // The top stays inside the picture while the width is at most about 1.13 times the height.
    cairo_arc(cr, W / 2, H * 0.5, r + W * 0.02, M_PI, 2 * M_PI);
    cairo_line_to(cr, W * 0.94, H * 0.98);
    cairo_close_path(cr);
    Draw::verticalGradient(cr, 0, H, s.light, s.dark);
    cairo_fill_preserve(cr);
    Draw::color(cr, s.ink);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // the room inside
    cairo_move_to(cr, W * 0.12, H * 0.95);
    cairo_line_to(cr, W * 0.12, H * 0.5);
    cairo_arc(cr, W / 2, H * 0.5, r - W * 0.04, M_PI, 2 * M_PI);
    cairo_line_to(cr, W * 0.88, H * 0.95);
    cairo_close_path(cr);
    cairo_save(cr);
    // Keeps the path for the next fill while clipping to it. The floor and its specks below are
    // plain rectangles that overshoot the arch, and only this clip trims them; the restore lifts
    // it so the stones can lie on the frame.
    cairo_clip_preserve(cr);
    Draw::verticalGradient(cr, 0, H, s.dark.darker(0.45), s.base.darker(0.2));
    cairo_fill(cr);
    Draw::verticalGradient(cr, H * 0.72, H, s.base.darker(0.1), s.dark.darker(0.2));
    cairo_rectangle(cr, 0, H * 0.72, W, H * 0.3);
    cairo_fill(cr);
    Draw::speckle(cr, 0, H * 0.72, W, H * 0.3, e.seed(), 80, s.light, 0.12, 2, 6);
    cairo_restore(cr);
    // keystone and stones along the arch
    for (int i = 0; i <= 10; ++i) {
        double a = M_PI + M_PI * i / 10.0;
        double x = W / 2 + std::cos(a) * (r - W * 0.01), y = H * 0.5 + std::sin(a) * (r - W * 0.01);
        cairo_arc(cr, x, y, i == 5 ? 22 : 12, 0, 2 * M_PI);
        Draw::color(cr, i == 5 ? s.accent : s.light.lighter(0.1));
        cairo_fill_preserve(cr);
        Draw::color(cr, s.ink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

void scene(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit, double W, double H) {
    const std::string area = e.get("area", "pub");
    // Only the pub and the wagon draw with this scheme; the other areas fetch a fixed one of their
    // own.
    Palette::Scheme s = Palette::get(e.get("pal", "town"));
    unsigned seed = e.seed();
    if (area == "pub" || area == "wagon") {
        // wooden planks
        sky(cr, W, H, s.base.darker(0.3), s.dark.darker(0.4));
        // Each plank is 131 wide in a step of 135, and the ink line centred at 133 fills the 4
        // left over. The planks are partly transparent, so the gradient behind still shades them.
        for (double x = 0; x < W; x += 135) {
            cairo_rectangle(cr, x, 0, 131, H);
            Draw::color(cr, s.base.mix(s.dark, 0.3 + 0.3 * Draw::noise(seed)), 0.6);
            cairo_fill(cr);
            cairo_move_to(cr, x + 133, 0);
            cairo_line_to(cr, x + 133, H);
            Draw::color(cr, s.ink, 0.8);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
        if (area == "pub") {
            // shelves with bottles, lamps and a counter
            for (int k = 0; k < 2; ++k) {
                double y = H * (0.22 + 0.14 * k);
                cairo_rectangle(cr, 60, y, W - 120, 20);
                Draw::color(cr, s.dark.darker(0.3));
                cairo_fill(cr);
                for (int i = 0; i < 9; ++i) {
                    // Colour repeats every three bottles and shape every two, so the same pairing
                    // returns only after six. The spacing is in fixed pixels, from 120 to 960, and
                    // does not follow the width.
                    Palette::Scheme b = Palette::get(i % 3 == 0 ? "green" : i % 3 == 1 ? "red" : "blue");
                    Draw::icon(cr, kit.icons, i % 2 ? "beer-bottle" : "round-bottom-flask", 120 + i * 105,
                               y - 45, 90, b.light, b.dark, Palette::outline(), 3, false);
                }
            }
            for (int i = 0; i < 3; ++i) {
                torch(cr, W * (0.2 + 0.3 * i), H * 0.12, 30);
            }
            // The counter extends 20 beyond both sides, which puts its rounded corners outside the
            // picture.
            Draw::roundRect(cr, -20, H * 0.62, W + 40, H * 0.08, 10);
            Draw::verticalGradient(cr, H * 0.62, H * 0.7, s.light, s.dark);
            cairo_fill(cr);
            floor(cr, W, H * 0.7, H, Palette::get("town"), seed);
        } else {
            // wagon: canvas roof and a window on the road
            cairo_move_to(cr, 0, H * 0.3);
            // The curve sags toward both sides and the path closes along the top edge, so the
            // cloth fills the area above it: down to 0.3 of the height at the sides, but less than
            // 0.04 in the middle.
            cairo_curve_to(cr, W * 0.3, -H * 0.05, W * 0.7, -H * 0.05, W, H * 0.3);
            cairo_line_to(cr, W, 0);
            cairo_line_to(cr, 0, 0);
            cairo_close_path(cr);
            Draw::color(cr, Palette::get("parchment").base.darker(0.2));
            cairo_fill(cr);
            Draw::roundRect(cr, W * 0.2, H * 0.32, W * 0.6, H * 0.2, 20);
            Draw::verticalGradient(cr, H * 0.32, H * 0.52, Rgb::hex(0x8ac8f0), Rgb::hex(0x7aa24a));
            cairo_fill_preserve(cr);
            Draw::color(cr, s.ink);
            cairo_set_line_width(cr, 10);
            cairo_stroke(cr);
            floor(cr, W, H * 0.72, H, s, seed);
        }
    } else if (area == "town") {
        Palette::Scheme c = Palette::get("city");
        sky(cr, W, H, Rgb::hex(0x7ab0e0), Rgb::hex(0xf0d8a8));
        skyline(cr, "city", W, H * 0.25, H * 0.3, c.dark.mix(c.base, 0.5), seed);
        skyline(cr, "city", W, H * 0.35, H * 0.3, c.base.darker(0.1), seed + 5);
        floor(cr, W, H * 0.65, H, c, seed + 1);
    } else if (area == "dungeon") {
        Palette::Scheme c = Palette::get("cave");
        sky(cr, W, H, c.dark.darker(0.4), c.base.darker(0.2));
        skyline(cr, "cave", W, 0, H * 0.3, c.dark, seed);
        // The opening spans 0.18 to 0.82 of the width and stands on the floor line at 0.72,
        // leaving room for a torch on either side.
        cairo_arc(cr, W / 2, H * 0.55, W * 0.32, M_PI, 2 * M_PI);
        cairo_line_to(cr, W / 2 + W * 0.32, H * 0.72);
        cairo_line_to(cr, W / 2 - W * 0.32, H * 0.72);
        cairo_close_path(cr);
        Draw::color(cr, Rgb::hex(0x08080c));
        cairo_fill(cr);
        torch(cr, W * 0.12, H * 0.45, 40);
        torch(cr, W * 0.88, H * 0.45, 40);
        floor(cr, W, H * 0.72, H, c, seed);
    } else {  // intro: night sky over a castle
        Palette::Scheme n = Palette::get("night");
        sky(cr, W, H, Rgb::hex(0x0e0c1e), Rgb::hex(0x4a3a5a));
        Draw::speckle(cr, 0, 0, W, H * 0.5, seed, 160, {1, 1, 0.9}, 0.8, 1, 3);
        cairo_arc(cr, W * 0.78, H * 0.16, 70, 0, 2 * M_PI);
        Draw::color(cr, Rgb::hex(0xfff0c8));
        cairo_fill(cr);
        Draw::icon(cr, kit.icons, "castle", W / 2, H * 0.52, W * 0.9, n.base, n.dark, Palette::outline(), 0,
                   false);
        // The hills go over the castle's foot, and the dark ground starts at 0.75, above their
        // base at 0.78, so the layers join without a gap.
        skyline(cr, "field", W, H * 0.58, H * 0.2, n.dark.darker(0.3), seed + 2);
        cairo_rectangle(cr, 0, H * 0.75, W, H * 0.25);
        Draw::color(cr, n.dark.darker(0.4));
        cairo_fill(cr);
    }
    // The value is the opacity of a black veil over the finished scene, not a softening: at 0.55 a
    // channel of 200 drops to 90. It has to come last to dim every layer.
    if (e.has("blur")) {
        cairo_set_source_rgba(cr, 0, 0, 0, e.getDouble("blur", 0.55));
        cairo_paint(cr);
    }
}

void emblem(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit, double W, double H) {
    Palette::Scheme s = Palette::get(e.get("pal", "gold"));
    double S = std::min(W, H);
    // No opaque ground is painted here. The glow fades out at half the shorter side, so the
    // corners keep whatever the canvas held.
    cairo_pattern_t* p = cairo_pattern_create_radial(W / 2, H / 2, S * 0.05, W / 2, H / 2, S * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, s.accent.r, s.accent.g, s.accent.b, 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, s.accent.r, s.accent.g, s.accent.b, 0.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // rays
    cairo_save(cr);
    cairo_translate(cr, W / 2, H / 2);
    for (int i = 0; i < 16; ++i) {
        // The rotation adds up: 16 steps of 22.5 degrees make a full turn. Each ray is about 11
        // degrees wide, so rays and gaps are nearly equal.
        cairo_rotate(cr, M_PI / 8);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, S * 0.5, -S * 0.05);
        cairo_line_to(cr, S * 0.5, S * 0.05);
        cairo_close_path(cr);
        Draw::color(cr, s.light, 0.18);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    Draw::icon(cr, kit.icons, e.get("icon", "trophy-cup"), W / 2, H * 0.44, S * 0.6, s.light, s.dark,
               Palette::outline(), 6);
    if (e.has("label")) {
        std::string label = e.get("label");
        // Underscores become spaces in this copy, so Boss_Down is drawn as Boss Down.
        for (auto& c : label) {
            if (c == '_') {
                c = ' ';
            }
        }
        Draw::text(cr, kit.fonts, "display", label, W / 2, H * 0.85, S * 0.11, s.light, Palette::outline(),
                   5);
    }
}

}  // namespace

void BackdropPainter::paint(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit) const {
    const std::string kind = e.get("kind", "stage");
    // Held as doubles so that the fractions and halves taken of them are not cut to whole pixels.
    // A kind matching none of the four names leaves the canvas untouched.
    const double W = e.width, H = e.height;
    if (kind == "stage") {
        stage(cr, e, W, H);
    } else if (kind == "room") {
        room(cr, e, W, H);
    } else if (kind == "scene") {
        scene(cr, e, kit, W, H);
    } else if (kind == "emblem") {
        emblem(cr, e, kit, W, H);
    }
}
