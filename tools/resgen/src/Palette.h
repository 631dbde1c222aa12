#pragma once

#include <string>

// A colour with components in 0..1.
struct Rgb {
    double r = 0, g = 0, b = 0;
    Rgb mix(const Rgb& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
    }
    Rgb lighter(double t) const { return mix({1, 1, 1}, t); }
    Rgb darker(double t) const { return mix({0, 0, 0}, t); }
    static Rgb hex(unsigned v) {
        return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
    }
};

// The game's art direction in one place: every area (town, each stage type,
// each card type, each gear tier, ...) has a small scheme of five colours,
// and every painter takes its colours from here, so the whole game shares
// one look.
class Palette {
public:
    struct Scheme {
        Rgb base;    // main fill
        Rgb light;   // highlights, top of gradients
        Rgb dark;    // shading, bottom of gradients
        Rgb accent;  // trims, rims, glows
        Rgb ink;     // outlines and text
    };

    // Answers the scheme of that name, or the town scheme for an unknown name.
    static Scheme get(const std::string& name);
    static Rgb outline() { return Rgb::hex(0x1c1410); }
};
