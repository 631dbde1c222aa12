/*
 * Paints the interface pieces, from panels and buttons to screen veils and the game's emblem, one
 * per manifest entry. paint first settles the colour scheme, greyed for a switched-off state, and
 * the default edge and corner radius, then follows the branch of the entry's kind; an unknown kind
 * draws nothing. Panels, buttons, round buttons and tabs pass their caption and icon on to one
 * shared layout helper. Cairo keeps dash, fill rule, line width and colour until they are changed,
 * so the steps within a branch depend on what was set before them.
 */
#include "UiPainter.h"

#include <cmath>

#include "Draw.h"
#include "FontBook.h"
#include "IconSet.h"
#include "Palette.h"

namespace {

// Lays out the entry's icon and label in the box given: side by side when both are set, centred
// when there is one, nothing when there is neither. The settings are read from e, so a caller that
// wants another layout passes a changed copy.
void iconAndLabel(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit, const Palette::Scheme& s,
                  double x, double y, double w, double h) {
    std::string icon = e.get("icon");
    std::string label = e.get("label");
    // Spaces separate the settings on a manifest line, so a label writes its own as underscores.
    for (auto& c : label) {
        if (c == '_') {
            c = ' ';
        }
    }
    double cy = y + h * 0.46;
    // The size is limited by height and by an estimate of the text's width. In a 300 x 100 box a
    // 5-character label gets min(42, 81.6) = 42, one of 20 characters 20.4. The floor of 3 keeps
    // very short labels from growing and an empty one from dividing by zero. A size setting
    // replaces all of this.
    double fontSize =
        e.getDouble("size", std::min(h * 0.42, w * 0.8 / std::max<size_t>(3, label.size()) * 1.7));
    if (!icon.empty() && !label.empty()) {
        double is = std::min(h * 0.62, w * 0.35);
        // The text is not measured: 0.6 of the font size stands for each character. For "START" in
        // a 300 x 100 box the icon is 62 and the text 126, so with the gap of 10 the row is 198
        // wide and starts 51 from the left.
        double textW = fontSize * 0.6 * label.size();
        double total = is + 10 + textW;
        double ix = x + (w - total) / 2 + is / 2;
        Draw::icon(cr, kit.icons, icon, ix, cy, is, s.accent.lighter(0.4), s.accent, s.ink,
                   std::max(2.0, is / 30));
        Draw::text(cr, kit.fonts, e.get("font", "bold"), label, ix + is / 2 + 10, cy, fontSize, {1, 1, 1},
                   s.ink, std::max(2.0, fontSize / 12), Draw::Align::Left);
    } else if (!icon.empty()) {
        // iconscale counts only here, for an icon without a label.
        double is = std::min(h, w) * e.getDouble("iconscale", 0.66);
        Draw::icon(cr, kit.icons, icon, x + w / 2, cy, is, s.accent.lighter(0.5), s.accent.darker(0.15),
                   s.ink, std::max(2.0, is / 28));
    } else if (!label.empty()) {
        Draw::text(cr, kit.fonts, e.get("font", "bold"), label, x + w / 2, cy, fontSize, {1, 1, 1}, s.ink,
                   std::max(2.0, fontSize / 12));
    }
}

// For state=off the colours are pulled towards a warm grey, and all but the accent are darkened
// too: a base component of 1.0 becomes 0.67, then 0.536. The ink is left alone, so outlines stay
// as strong as in the normal state.
Palette::Scheme stateScheme(const ManifestEntry& e) {
    Palette::Scheme s = Palette::get(e.get("pal", "town"));
    if (e.get("state") == "off") {
        Rgb grey{0.45, 0.43, 0.42};
        s.base = s.base.mix(grey, 0.6).darker(0.2);
        s.light = s.light.mix(grey, 0.6).darker(0.15);
        s.dark = s.dark.mix(grey, 0.5).darker(0.2);
        s.accent = s.accent.mix(grey, 0.7);
    }
    return s;
}

}  // namespace

void UiPainter::paint(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit) const {
    const std::string kind = e.get("kind", "panel");
    const double W = e.width, H = e.height;
    Palette::Scheme s = stateScheme(e);
    // Both defaults follow the shorter side: at 400 the edge is 10 and the radius 48, while at 100
    // the edge is held at 3. The settings give plain pixel values.
    const double edge = e.getDouble("edge", std::max(3.0, std::min(W, H) * 0.025));
    const double radius = e.getDouble("r", std::min(W, H) * 0.12);

    if (kind == "panel") {
        Draw::panel(cr, 0, 0, W, H, radius, s, edge, e.getInt("trim", 1) != 0);
        if (e.has("watermark")) {
            // Draw::icon takes no opacity, so the icon is painted solid into a group and the group
            // is laid down at 0.22 as one picture.
            cairo_push_group(cr);
            Draw::icon(cr, kit.icons, e.get("watermark"), W / 2, H / 2, std::min(W, H) * 0.6, s.dark, s.dark,
                       s.dark, 0, false);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 0.22);
        }
        if (e.has("grain")) {
            // One speck per 900 square pixels, so 200 on a 600 x 300 panel, kept three edge widths
            // in to stay off the frame.
            Draw::speckle(cr, edge * 3, edge * 3, W - edge * 6, H - edge * 6, e.seed(),
                          static_cast<int>(W * H / 900), s.dark, 0.12, 1, 3);
        }
        if (e.has("label")) {
            // The icon is dropped from a copy because a panel places its own below; otherwise the
            // helper would draw it a second time beside the label. With band and labely the
            // caption can be kept to a strip, such as a title along the top.
            ManifestEntry t = e;
            t.args.erase("icon");
            double band = e.getDouble("band", H);
            iconAndLabel(cr, t, kit, s, 0, e.getDouble("labely", 0), W, band);
        }
        if (e.has("icon")) {
            double is = e.getDouble("iconsize", std::min(W, H) * 0.5);
            Draw::icon(cr, kit.icons, e.get("icon"), e.getDouble("iconx", W / 2), e.getDouble("icony", H / 2),
                       is, s.accent.lighter(0.4), s.accent.darker(0.2), s.ink, std::max(2.0, is / 28));
        }
    } else if (kind == "button") {
        Draw::button(cr, 0, 0, W, H, radius, s);
        // Leaving the edge out of the height lifts the content a little.
        iconAndLabel(cr, e, kit, s, 0, 0, W, H - edge);
    } else if (kind == "round") {
        Draw::badge(cr, W / 2, H / 2, std::min(W, H) / 2 - 2, s);
        // A round button's lone icon defaults to 0.58 instead of 0.66, to fit inside the disc. The
        // helper centres at 0.46 of the height, so 1.06 brings the content to about 0.49 of H,
        // near the disc's middle.
        ManifestEntry t = e;
        t.args["iconscale"] = e.get("iconscale", "0.58");
        iconAndLabel(cr, t, kit, s, 0, 0, W, H * 1.06);
    } else if (kind == "tab") {
        // a tab: rounded top corners, flat bottom
        cairo_new_sub_path(cr);
        double r = radius;
        cairo_move_to(cr, edge, H);
        // cairo_arc joins itself to the current point with a straight line, which is what draws
        // the left side and then the top.
        cairo_arc(cr, edge + r, edge + r, r, M_PI, 3 * M_PI / 2);
        cairo_arc(cr, W - edge - r, edge + r, r, -M_PI / 2, 0);
        cairo_line_to(cr, W - edge, H);
        cairo_close_path(cr);
        Draw::verticalGradient(cr, 0, H, s.light, s.base);
        cairo_fill_preserve(cr);
        Draw::color(cr, s.ink);
        cairo_set_line_width(cr, edge);
        cairo_stroke(cr);
        iconAndLabel(cr, e, kit, s, 0, 0, W, H);
    } else if (kind == "bar") {
        // The radius is half of the inset height, so the ends are full half circles.
        Draw::roundRect(cr, 2, 2, W - 4, H - 4, H / 2 - 2);
        Draw::verticalGradient(cr, 0, H, s.light, s.dark);
        cairo_fill_preserve(cr);
        Draw::color(cr, s.ink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // A pale strip near the top edge gives the gloss; its radius is half its height too.
        Draw::roundRect(cr, 8, 5, W - 16, H * 0.3, H * 0.15);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_fill(cr);
    } else if (kind == "frame") {
        // an empty slot: sunken square with a dashed inner line
        Draw::roundRect(cr, edge, edge, W - 2 * edge, H - 2 * edge, radius);
        // Dark at the top and lighter below, the reverse of the raised pieces, makes the slot look
        // sunken.
        Draw::verticalGradient(cr, 0, H, s.dark.darker(0.3), s.dark, e.getDouble("alpha", 0.85));
        cairo_fill_preserve(cr);
        Draw::color(cr, s.ink);
        cairo_set_line_width(cr, edge);
        cairo_stroke(cr);
        double d[] = {10.0, 8.0};
        cairo_set_dash(cr, d, 2, 0);
        Draw::roundRect(cr, edge * 3, edge * 3, W - 6 * edge, H - 6 * edge, radius * 0.7);
        Draw::color(cr, s.accent, 0.5);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Without this reset the dashes would carry over to any later stroke.
        cairo_set_dash(cr, nullptr, 0, 0);
        if (e.has("icon")) {
            // Grouped like the panel's watermark, so that the faint icon fades as a whole.
            cairo_push_group(cr);
            Draw::icon(cr, kit.icons, e.get("icon"), W / 2, H / 2, std::min(W, H) * 0.5, s.light, s.light,
                       s.light, 0, false);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 0.3);
        }
    } else if (kind == "arrow") {
        std::string dir = e.get("dir", "right");
        // The arrow is built pointing right and then turned. Y runs downwards, so a negative
        // quarter turn points up; any word other than right, left or up gives down.
        double a = dir == "right" ? 0 : dir == "left" ? M_PI : dir == "up" ? -M_PI / 2 : M_PI / 2;
        cairo_save(cr);
        cairo_translate(cr, W / 2, H / 2);
        cairo_rotate(cr, a);
        double L = std::max(W, H) * 0.42, T = std::min(W, H) * 0.38;
        if (dir == "up" || dir == "down") {
            L = std::max(W, H) * 0.42;
            T = std::min(W, H) * 0.38;
        }
        // The head reaches from the tip at L back to -0.1 L, and the shaft behind it is 0.9 T
        // thick.
        cairo_move_to(cr, L, 0);
        cairo_line_to(cr, -L * 0.1, -T);
        cairo_line_to(cr, -L * 0.1, -T * 0.45);
        cairo_line_to(cr, -L, -T * 0.45);
        cairo_line_to(cr, -L, T * 0.45);
        cairo_line_to(cr, -L * 0.1, T * 0.45);
        cairo_line_to(cr, -L * 0.1, T);
        cairo_close_path(cr);
        // Set in the turned coordinates, so the light side turns with the arrow: on top when it
        // points right, at the left when it points up.
        Draw::verticalGradient(cr, -T, T, s.light, s.dark);
        cairo_fill_preserve(cr);
        Draw::color(cr, s.ink);
        cairo_set_line_width(cr, std::max(2.0, T * 0.12));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_restore(cr);
    } else if (kind == "stamp") {
        // Read straight from the palette, so state=off does not grey a stamp.
        Palette::Scheme red = Palette::get(e.get("pal", "red"));
        cairo_save(cr);
        cairo_translate(cr, W / 2, H / 2);
        // About 7 degrees anticlockwise. The box is smaller than the canvas to leave room for the
        // tilt: on 200 x 100 its corners reach about 89 and 41 from the centre.
        cairo_rotate(cr, -0.12);
        double rw = W * 0.86, rh = H * 0.62;
        Draw::roundRect(cr, -rw / 2, -rh / 2, rw, rh, rh * 0.2);
        Draw::color(cr, red.base, 0.9);
        cairo_set_line_width(cr, std::max(3.0, rh * 0.09));
        cairo_stroke(cr);
        Draw::roundRect(cr, -rw / 2 + rh * 0.14, -rh / 2 + rh * 0.14, rw - rh * 0.28, rh - rh * 0.28,
                        rh * 0.12);
        // The colour set for the outer ring still applies to this thinner one.
        cairo_set_line_width(cr, std::max(1.5, rh * 0.03));
        cairo_stroke(cr);
        Draw::text(cr, kit.fonts, "display", e.get("label", "CLEAR"), 0, 0, rh * 0.5, red.base, red.base, 0);
        cairo_restore(cr);
    } else if (kind == "banner") {
        // a ribbon with folded ends and big text
        double bh = H * 0.7, y0 = (H - bh) / 2;
        // Both tails come from the same points, with dx mirroring the right one. They reach in to
        // 0.14 W and the middle piece starts at 0.08 W, so it must be drawn after them to cover
        // their inner ends.
        for (int side = 0; side < 2; ++side) {
            double x0 = side == 0 ? 0 : W;
            double dx = side == 0 ? 1 : -1;
            cairo_move_to(cr, x0, y0 + bh * 0.25);
            cairo_line_to(cr, x0 + dx * W * 0.14, y0 + bh * 0.25);
            cairo_line_to(cr, x0 + dx * W * 0.14, y0 + bh * 1.1);
            cairo_line_to(cr, x0, y0 + bh * 1.1);
            cairo_line_to(cr, x0 + dx * W * 0.05, y0 + bh * 0.68);
            cairo_close_path(cr);
            Draw::color(cr, s.dark);
            cairo_fill_preserve(cr);
            Draw::color(cr, s.ink);
            cairo_set_line_width(cr, edge);
            cairo_stroke(cr);
        }
        Draw::roundRect(cr, W * 0.08, y0, W * 0.84, bh * 0.85, bh * 0.08);
        Draw::verticalGradient(cr, y0, y0 + bh, s.light, s.base);
        cairo_fill_preserve(cr);
        Draw::color(cr, s.ink);
        cairo_set_line_width(cr, edge);
        cairo_stroke(cr);
        std::string label = e.get("label");
        for (auto& c : label) {
            if (c == '_') {
                c = ' ';
            }
        }
        // With W = 600 and H = 150 a 12-character label is held by the height at 52.5, while one
        // of 20 characters shrinks to 37.4 to fit the ribbon.
        double fs = std::min(bh * 0.5, W * 0.78 / std::max<size_t>(4, label.size()) * 1.6);
        Draw::text(cr, kit.fonts, "display", label, W / 2, y0 + bh * 0.42, fs, s.accent.lighter(0.6), s.ink,
                   std::max(3.0, fs / 10));
    } else if (kind == "dim") {
        // The colour is hex digits without a leading #; text that does not parse gives 0, which is
        // black.
        Rgb c = Rgb::hex(static_cast<unsigned>(std::strtoul(e.get("color", "0").c_str(), nullptr, 16)));
        cairo_set_source_rgba(cr, c.r, c.g, c.b, e.getDouble("alpha", 0.6));
        cairo_paint(cr);
        if (e.has("vignette")) {
            // This darkens on top of the flat veil, from nothing within 0.3 of the shorter side to
            // the vignette value at 0.7 of the longer one. At 1920 x 1080 that is from 324 to 1344
            // pixels, so the corners, 1101 away, get about three quarters of it.
            cairo_pattern_t* p = cairo_pattern_create_radial(W / 2, H / 2, std::min(W, H) * 0.3, W / 2, H / 2,
                                                             std::max(W, H) * 0.7);
            cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
            cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, e.getDouble("vignette", 0.5));
            cairo_set_source(cr, p);
            cairo_paint(cr);
            // The context holds its own reference to the pattern, so ours is released here.
            cairo_pattern_destroy(p);
        }
    } else if (kind == "highlight") {
        // full-screen dim with a lit window over the element the guide
        // points at; hx, hy, hw, hh in design coordinates (y upwards)
        double hx = e.getDouble("hx"), hy = e.getDouble("hy"), hw = e.getDouble("hw"), hh = e.getDouble("hh");
        // hx and hy name the window's centre. With H = 720, hy = 200 and hh = 80 the window runs
        // from 480 to 560 in cairo's downward coordinates.
        double top = H - hy - hh / 2;
        // Under the even-odd rule the area inside both shapes counts as outside, which leaves the
        // window clear whatever way the outlines run.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, 0, 0, W, H);
        Draw::roundRect(cr, hx - hw / 2, top, hw, hh, std::min(hw, hh) * 0.2);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.62);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        // The fill used up the path, so the window is laid out again for its golden rim.
        Draw::roundRect(cr, hx - hw / 2, top, hw, hh, std::min(hw, hh) * 0.2);
        Draw::color(cr, Palette::get("gold").light);
        cairo_set_line_width(cr, 6);
        double d[] = {18.0, 10.0};
        cairo_set_dash(cr, d, 2, 0);
        cairo_stroke(cr);
    } else if (kind == "pill") {
        // translucent number backgrounds on cards
        Draw::roundRect(cr, 1, 1, W - 2, H - 2, e.getDouble("r", H * 0.35));
        Draw::verticalGradient(cr, 0, H, s.dark.lighter(0.1), s.dark.darker(0.3), e.getDouble("alpha", 0.82));
        cairo_fill_preserve(cr);
        Draw::color(cr, s.accent, 0.7);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (kind == "appicon") {
        // The desktop's icon of the game: the logo's emblem in gold on a
        // night tile with a brass rim, kept plain at the small sizes where
        // a trim or a shadow would only blur.
        Palette::Scheme tile = Palette::get(e.get("pal", "night"));
        Palette::Scheme g = Palette::get("gold");
        const double S = std::min(W, H);
        const double margin = S * 0.06;
        // At 256 the rim is about 11.6 wide; a 16-pixel icon would get 0.7 and is held at 1.
        const double rim = std::max(1.0, S / 22);
        Draw::roundRect(cr, margin, margin, S - 2 * margin, S - 2 * margin, S * 0.2);
        Draw::verticalGradient(cr, margin, S - margin, tile.light, tile.dark);
        cairo_fill_preserve(cr);
        Draw::color(cr, tile.accent);
        cairo_set_line_width(cr, rim);
        cairo_stroke(cr);
        if (S >= 48) {
            double in = margin + rim * 2;
            Draw::roundRect(cr, in, in, S - 2 * in, S - 2 * in, S * 0.15);
            Draw::color(cr, tile.accent, 0.45);
            cairo_set_line_width(cr, std::max(1.0, rim * 0.35));
            cairo_stroke(cr);
        }
        // Below 32 pixels the emblem takes a larger share of the tile and loses its shadow.
        Draw::icon(cr, kit.icons, e.get("icon", "eagle-emblem"), S / 2, S / 2, S * (S >= 32 ? 0.62 : 0.7),
                   g.light, g.dark, g.ink, std::max(0.8, S / 60), S >= 32);
    } else if (kind == "logo") {
        Palette::Scheme g = Palette::get("gold");
        // The emblem spans about 0.05 to 0.67 of the height, leaving the lower part to the name
        // centred at 0.82.
        Draw::icon(cr, kit.icons, e.get("icon", "eagle-emblem"), W / 2, H * 0.36, H * 0.62, g.light, g.dark,
                   g.ink, 6);
        Draw::text(cr, kit.fonts, "display", e.get("label", "KESTRELGATE"), W / 2, H * 0.82, H * 0.2, g.light,
                   g.ink, 6);
    }
}
