/*
 * Turns shapes, icons and text into cairo calls for the painters. color and verticalGradient set
 * the source and roundRect adds a path, leaving the fill or stroke to the caller; panel, button
 * and badge chain such steps into finished pictures, from the shadow upwards. The class holds no
 * data, but source, line width and path stay in the context between calls, so order matters. icon
 * and text restore the drawing state when they are done, and speckle draws its numbers from noise.
 */
#include "Draw.h"

#include <cmath>

#include "FontBook.h"
#include "IconSet.h"

void Draw::color(cairo_t* cr, const Rgb& c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void Draw::roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is held between 0 and half the shorter side, so 100 x 20 with r 50 becomes a pill
    // with r 10. cairo_new_sub_path keeps the first arc from being joined to an earlier point.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Draw::verticalGradient(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom,
                            double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    // The context has taken its own reference, so the pattern lives on as the source. Beyond y0
    // and y1 cairo extends the end colours.
    cairo_pattern_destroy(p);
}

void Draw::panel(cairo_t* cr, double x, double y, double w, double h, double r, const Palette::Scheme& s,
                 double edge, bool trim) {
    // shadow
    roundRect(cr, x + edge * 0.6, y + edge * 1.2, w - edge * 0.6, h - edge * 1.2, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    double e = edge / 2;
    double bw = w - edge * 1.2, bh = h - edge * 1.6;
    roundRect(cr, x + e, y + e, bw, bh, r);
    verticalGradient(cr, y, y + h, s.light.mix(s.base, 0.35), s.dark.mix(s.base, 0.3));
    cairo_fill_preserve(cr);
    color(cr, s.ink);
    cairo_set_line_width(cr, edge);
    cairo_stroke(cr);
    // bevel: light along the top, dark along the bottom
    double in = edge * 1.4;
    // The body starts at e rather than 0, so adding e * 2 evens the insets: with edge 5 the bevel
    // lies 4.5 inside the body on the left and on the right.
    roundRect(cr, x + in, y + in, bw - 2 * in + e * 2, bh - 2 * in + e * 2, std::max(0.0, r - in / 2));
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 0.12, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.85, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.35);
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, std::max(2.0, edge * 0.8));
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    if (trim && w > 60 && h > 60) {
        double t = edge * 3.2;
        roundRect(cr, x + t, y + t, bw - 2 * t + e * 2, bh - 2 * t + e * 2, std::max(0.0, r - t / 2));
        color(cr, s.accent, 0.55);
        cairo_set_line_width(cr, std::max(1.5, edge * 0.4));
        cairo_stroke(cr);
    }
}

void Draw::button(cairo_t* cr, double x, double y, double w, double h, double r, const Palette::Scheme& s) {
    double edge = std::max(3.0, std::min(w, h) * 0.06);
    roundRect(cr, x + edge / 2, y + edge * 1.5, w - edge, h - edge * 2, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_fill(cr);
    roundRect(cr, x + edge / 2, y + edge / 2, w - edge, h - edge * 2, r);
    verticalGradient(cr, y, y + h, s.light, s.dark);
    cairo_fill_preserve(cr);
    color(cr, s.ink);
    cairo_set_line_width(cr, edge);
    cairo_stroke(cr);
    // gloss on the upper half
    roundRect(cr, x + edge * 1.8, y + edge * 1.6, w - edge * 3.6, (h - edge * 2) * 0.42, r * 0.7);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
}

void Draw::badge(cairo_t* cr, double cx, double cy, double radius, const Palette::Scheme& s) {
    double edge = std::max(2.0, radius * 0.09);
    // cairo_arc draws a line from the current point if there is one, so the path has to be empty
    // on entry.
    cairo_arc(cr, cx + edge * 0.4, cy + edge, radius - edge / 2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    // Half the stroke falls outside the circle: radius 50 has edge 4.5, so 47.75 plus 2.25 ends
    // exactly at 50.
    cairo_arc(cr, cx, cy, radius - edge / 2, 0, 2 * M_PI);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - radius * 0.3, cy - radius * 0.4, radius * 0.1, cx, cy, radius);
    cairo_pattern_add_color_stop_rgb(p, 0, s.light.r, s.light.g, s.light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, s.dark.r, s.dark.g, s.dark.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    color(cr, s.ink);
    cairo_set_line_width(cr, edge);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, radius - edge * 2.2, 0, 2 * M_PI);
    color(cr, s.accent, 0.6);
    cairo_set_line_width(cr, std::max(1.0, edge * 0.45));
    cairo_stroke(cr);
}

bool Draw::icon(cairo_t* cr, const IconSet& icons, const std::string& name, double cx, double cy, double size,
                const Rgb& top, const Rgb& bottom, const Rgb& edge, double edgeWidth, bool shadow,
                double angle) {
    int px = static_cast<int>(std::lround(size));
    // The mask is rendered at a whole pixel size and has to be destroyed here. A null mask returns
    // before cairo_save, leaving the context untouched.
    cairo_surface_t* mask = icons.renderMask(name, px);
    if (!mask) {
        return false;
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    double ox = -size / 2, oy = -size / 2;
    if (shadow) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_mask_surface(cr, mask, ox + edgeWidth * 0.6, oy + edgeWidth * 1.4);
    }
    if (edgeWidth > 0) {
        color(cr, edge);
        // The outline is the mask stamped 12 times, 30 degrees apart, on a circle of radius
        // edgeWidth; the gradient fill then covers the middle.
        const int steps = 12;
        for (int i = 0; i < steps; ++i) {
            double a = 2 * M_PI * i / steps;
            cairo_mask_surface(cr, mask, ox + std::cos(a) * edgeWidth, oy + std::sin(a) * edgeWidth);
        }
    }
    cairo_pattern_t* p = cairo_pattern_create_linear(0, oy, 0, oy + size);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_mask_surface(cr, mask, ox, oy);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
    return true;
}

void Draw::text(cairo_t* cr, const FontBook& fonts, const std::string& role, const std::string& str, double x,
                double y, double size, const Rgb& fill, const Rgb& edge, double edgeWidth, Align align) {
    cairo_font_face_t* face = fonts.getFace(role);
    if (!face || str.empty()) {
        return;
    }
    cairo_save(cr);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, str.c_str(), &ext);
    double left = x;
    if (align == Align::Center) {
        // The ink starts x_bearing to the right of the pen, so that is taken off: x 100, width 40
        // and bearing 2 put the pen at 78 and the ink from 80 to 120.
        left = x - ext.width / 2 - ext.x_bearing;
    } else if (align == Align::Right) {
        left = x - ext.width - ext.x_bearing;
    }
    // y is the vertical centre of the ink
    double base = y - ext.height / 2 - ext.y_bearing;
    cairo_move_to(cr, left, base);
    cairo_text_path(cr, str.c_str());
    if (edgeWidth > 0) {
        color(cr, edge);
        // Half of the stroke lies inside the letters and is hidden by the fill, hence twice the
        // width.
        cairo_set_line_width(cr, edgeWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    color(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

double Draw::noise(unsigned& state) {
    // This relies on unsigned wrap-around. The low 8 bits are dropped and the other 24 divided by
    // 2^24, giving a value from 0 up to but not including 1: state 0 gives about 0.236.
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
}

void Draw::speckle(cairo_t* cr, double x, double y, double w, double h, unsigned seed, int count,
                   const Rgb& c, double alpha, double rmin, double rmax) {
    // A copy is advanced, not the caller's seed. Four numbers go to each speck in the order x, y,
    // radius, alpha; changing that order changes existing pictures.
    unsigned st = seed;
    for (int i = 0; i < count; ++i) {
        double px = x + noise(st) * w;
        double py = y + noise(st) * h;
        double r = rmin + noise(st) * (rmax - rmin);
        cairo_arc(cr, px, py, r, 0, 2 * M_PI);
        color(cr, c, alpha * (0.5 + 0.5 * noise(st)));
        cairo_fill(cr);
    }
}
