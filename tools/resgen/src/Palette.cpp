/*
 * Holds the colour table and looks a scheme up by its exact name. The table is built on the first
 * call and only read afterwards, and each caller gets its own copy of a scheme.
 */
#include "Palette.h"

#include <map>

// Because the result is a copy, a caller may change its colours, as UiPainter does to grey out the
// "off" state, without altering the table for others.
Palette::Scheme Palette::get(const std::string& name) {
    // C++ initialises a local static once, even when two threads arrive together. Each row fills
    // Scheme by position: base, light, dark, accent, ink. Swapping two values still compiles but
    // swaps their roles. Town's base 0x7a5236 becomes about 0.48, 0.32, 0.21. In the card rows the
    // third colour, dark, equals the text colour listed above them: 0x5e4e47 is (94,78,71).
    static const std::map<std::string, Scheme> schemes = {
        // town: warm tavern wood with brass trims
        {"town", {Rgb::hex(0x7a5236), Rgb::hex(0xb88a5a), Rgb::hex(0x3f2a1c), Rgb::hex(0xe0b252), Rgb::hex(0x24170f)}},
        {"parchment", {Rgb::hex(0xe6d3a8), Rgb::hex(0xf6ead0), Rgb::hex(0xb59866), Rgb::hex(0x8a4b2a), Rgb::hex(0x3a2a1a)}},
        {"gold", {Rgb::hex(0xd9a33a), Rgb::hex(0xffe08a), Rgb::hex(0x8a5a12), Rgb::hex(0xfff3c4), Rgb::hex(0x3a2508)}},
        {"stone", {Rgb::hex(0x5d5f66), Rgb::hex(0x8d9099), Rgb::hex(0x2e3036), Rgb::hex(0xc9b27a), Rgb::hex(0x16171a)}},
        {"night", {Rgb::hex(0x2c2a38), Rgb::hex(0x4a4760), Rgb::hex(0x15141c), Rgb::hex(0xe0b252), Rgb::hex(0x0b0a10)}},
        {"red", {Rgb::hex(0xa23a2e), Rgb::hex(0xe0705a), Rgb::hex(0x54170f), Rgb::hex(0xffc9a0), Rgb::hex(0x2a0a06)}},
        {"green", {Rgb::hex(0x4f8a3c), Rgb::hex(0x94cf6a), Rgb::hex(0x24451a), Rgb::hex(0xe8f5b0), Rgb::hex(0x10200a)}},
        {"blue", {Rgb::hex(0x3a6a9a), Rgb::hex(0x7fb0e0), Rgb::hex(0x1a3252), Rgb::hex(0xc8e6ff), Rgb::hex(0x0a1626)}},
        {"purple", {Rgb::hex(0x6a4a8a), Rgb::hex(0xa88ad0), Rgb::hex(0x30204a), Rgb::hex(0xe6d0ff), Rgb::hex(0x160c24)}},
        {"grey", {Rgb::hex(0x6e6a66), Rgb::hex(0xa8a4a0), Rgb::hex(0x3a3734), Rgb::hex(0xdedad6), Rgb::hex(0x1a1816)}},
        {"teal", {Rgb::hex(0x2f7f7a), Rgb::hex(0x6ec8be), Rgb::hex(0x14403c), Rgb::hex(0xc8fff6), Rgb::hex(0x08201e)}},
        // stage types
        {"cave", {Rgb::hex(0x4a5262), Rgb::hex(0x7a8498), Rgb::hex(0x1e2230), Rgb::hex(0xf0a040), Rgb::hex(0x0e1018)}},
        {"city", {Rgb::hex(0xa88a64), Rgb::hex(0xd8c09a), Rgb::hex(0x5a4430), Rgb::hex(0xb0402e), Rgb::hex(0x2a1c10)}},
        {"field", {Rgb::hex(0x7aa24a), Rgb::hex(0xbcd884), Rgb::hex(0x3a5a22), Rgb::hex(0x8ac8f0), Rgb::hex(0x1a2a0e)}},
        {"forest", {Rgb::hex(0x2f5a36), Rgb::hex(0x5f9a5a), Rgb::hex(0x132a18), Rgb::hex(0xd8e070), Rgb::hex(0x08140a)}},
        {"dungeon", {Rgb::hex(0x4e4258), Rgb::hex(0x7e6e8c), Rgb::hex(0x201828), Rgb::hex(0x7ad0a0), Rgb::hex(0x0e0a12)}},
        {"tower", {Rgb::hex(0x54365a), Rgb::hex(0x8e6096), Rgb::hex(0x24142a), Rgb::hex(0xf0c050), Rgb::hex(0x100812)}},
        // card types (their text colours are the game's: gear (94,78,71),
        // skill (122,52,52), tool (72,91,107), food (95,158,78))
        {"card_gear", {Rgb::hex(0x8a7566), Rgb::hex(0xc8b4a2), Rgb::hex(0x5e4e47), Rgb::hex(0xd8c8b0), Rgb::hex(0x2a201c)}},
        {"card_skill", {Rgb::hex(0x9a4444), Rgb::hex(0xd88a80), Rgb::hex(0x7a3434), Rgb::hex(0xf0c8a0), Rgb::hex(0x2e1010)}},
        {"card_tool", {Rgb::hex(0x5e7a92), Rgb::hex(0xa2bcd0), Rgb::hex(0x485b6b), Rgb::hex(0xd0e0ea), Rgb::hex(0x18222c)}},
        {"card_food", {Rgb::hex(0x6fae5a), Rgb::hex(0xb4e09a), Rgb::hex(0x5f9e4e), Rgb::hex(0xe8f8c8), Rgb::hex(0x1a300f)}},
        // gear tiers: 5 common, 4 rare, 3 epic
        {"tier5", {Rgb::hex(0x7a7064), Rgb::hex(0xb0a698), Rgb::hex(0x3e3830), Rgb::hex(0xd8d0c0), Rgb::hex(0x1a1814)}},
        {"tier4", {Rgb::hex(0x3a6aa8), Rgb::hex(0x80b0e8), Rgb::hex(0x1a3460), Rgb::hex(0xc8e4ff), Rgb::hex(0x0a1426)}},
        {"tier3", {Rgb::hex(0x8a48a8), Rgb::hex(0xcc90e8), Rgb::hex(0x42205a), Rgb::hex(0xffd870), Rgb::hex(0x1c0c26)}},
    };
    // The match is case-sensitive, so "Cave" is not found and gets the town colours.
    auto it = schemes.find(name);
    // at() throws when its key is absent, so the town row must keep its name.
    return it == schemes.end() ? schemes.at("town") : it->second;
}
