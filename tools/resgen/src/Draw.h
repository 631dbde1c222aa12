#pragma once

#include <cairo.h>
#include <string>

#include "Palette.h"

class FontBook;
class IconSet;

// The drawing vocabulary every painter shares: rounded shapes, shaded
// panels with bevels and dark edges, outlined text and tinted icons. Using
// these and the palette keeps one style across the game.
class Draw {
public:
    enum class Align { Left, Center, Right };

    static void color(cairo_t* cr, const Rgb& c, double alpha = 1.0);
    static void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
    static void verticalGradient(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom,
                                 double alpha = 1.0);
    // A framed panel: soft shadow, dark edge, gradient body, top bevel and an
    // inner trim line in the accent colour.
    static void panel(cairo_t* cr, double x, double y, double w, double h, double r, const Palette::Scheme& s,
                      double edge = 5.0, bool trim = true);
    // A glossy pill or rounded button.
    static void button(cairo_t* cr, double x, double y, double w, double h, double r,
                       const Palette::Scheme& s);
    // A round medallion behind an icon.
    static void badge(cairo_t* cr, double cx, double cy, double radius, const Palette::Scheme& s);
    // An icon filled with a vertical gradient, with a dark outline and a
    // small drop shadow. Answers false for an unknown icon.
    static bool icon(cairo_t* cr, const IconSet& icons, const std::string& name, double cx, double cy,
                     double size, const Rgb& top, const Rgb& bottom, const Rgb& edge, double edgeWidth = 4.0,
                     bool shadow = true, double angle = 0.0);
    static void text(cairo_t* cr, const FontBook& fonts, const std::string& role, const std::string& text,
                     double x, double y, double size, const Rgb& fill, const Rgb& edge,
                     double edgeWidth = 0.0, Align align = Align::Center);
    // Small deterministic specks (stone grain, grass, stars).
    static void speckle(cairo_t* cr, double x, double y, double w, double h, unsigned seed, int count,
                        const Rgb& c, double alpha, double rmin, double rmax);
    // Deterministic pseudo-random numbers for decorations.
    static double noise(unsigned& state);
};
