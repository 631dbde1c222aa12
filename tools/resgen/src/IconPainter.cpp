/*
 * Draws one icon in the middle of the canvas. The colours are settled first, from a palette scheme
 * whose light, base and dark tones give way to fill when it is set; the kind then decides the
 * backing, size and shading. A kind other than badge or plain is drawn as art, which alone uses
 * the glow and the second icon.
 */
#include "IconPainter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Draw.h"
#include "IconSet.h"
#include "Palette.h"

void IconPainter::paint(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit) const {
    const std::string kind = e.get("kind", "art");
    const double W = e.width, H = e.height, S = std::min(W, H);
    Palette::Scheme s = Palette::get(e.get("pal", "gold"));
    if (e.has("fill")) {
        // The value is bare hex digits such as ff8800. A leading # would stop strtoul at 0, and
        // the manifest reader cuts the line there anyway.
        Rgb f = Rgb::hex(static_cast<unsigned>(std::strtoul(e.get("fill").c_str(), nullptr, 16)));
        s.light = f.lighter(0.35);
        s.base = f;
        s.dark = f.darker(0.35);
    }
    const std::string icon = e.get("icon");
    // An unknown icon is only reported: painting goes on and the picture is still written.
    if (!kit.icons.has(icon)) {
        std::fprintf(stderr, "resgen: %s: unknown icon '%s'\n", e.name.c_str(), icon.c_str());
    }
    const double angle = e.getDouble("angle", 0) * M_PI / 180.0;
    if (kind == "badge") {
        Palette::Scheme b = Palette::get(e.get("badge", "night"));
        Draw::badge(cr, W / 2, H / 2, S / 2 - 1, b);
        double is = S * e.getDouble("scale", 0.62);
        Draw::icon(cr, kit.icons, icon, W / 2, H / 2, is, s.light, s.base, s.ink, std::max(1.5, S / 40),
                   false, angle);
    } else if (kind == "plain") {
        double is = S * e.getDouble("scale", 0.86);
        Draw::icon(cr, kit.icons, icon, W / 2, H / 2, is, s.light, s.base, s.ink, std::max(1.5, S / 32), true,
                   angle);
    } else {
        if (e.getInt("glow", 1)) {
            cairo_pattern_t* p = cairo_pattern_create_radial(W / 2, H / 2, S * 0.05, W / 2, H / 2, S * 0.5);
            cairo_pattern_add_color_stop_rgba(p, 0, s.accent.r, s.accent.g, s.accent.b, 0.45);
            cairo_pattern_add_color_stop_rgba(p, 1, s.accent.r, s.accent.g, s.accent.b, 0.0);
            cairo_set_source(cr, p);
            cairo_paint(cr);
            cairo_pattern_destroy(p);
        }
        double is = S * e.getDouble("scale", 0.8);
        Draw::icon(cr, kit.icons, icon, W / 2, H / 2, is, s.light, s.dark, s.ink, std::max(2.0, S / 36), true,
                   angle);
        if (e.has("icon2")) {
            Palette::Scheme s2 = Palette::get(e.get("pal2", "gold"));
            // With S = 100 the small icon is 38 wide and its centre lies 23.56 from the right and
            // bottom edges, which leaves a margin of about 4.5.
            double i2 = S * 0.38;
            Draw::icon(cr, kit.icons, e.get("icon2"), W - i2 * 0.62, H - i2 * 0.62, i2, s2.light, s2.dark,
                       s2.ink, std::max(2.0, S / 50));
        }
    }
}
