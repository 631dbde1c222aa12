#pragma once

#include <string>
#include <vector>

namespace eng {

// Where the window was when the game last ended: its windowed position and
// size in desktop coordinates and whether it was fullscreen, kept in the
// settings store under a key of its own as one line ("X Y W H FULLSCREEN"),
// so it is written whole or not at all. A place is used again only when it
// still lies on a display; otherwise the window opens at its fitted default.
struct WindowPlace {
    static constexpr const char* SETTINGS_KEY = "WINDOW_PLACE";
    static constexpr int MIN_SIDE = 160;  // the smallest window the game opens

    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
    };

    int x = 0, y = 0, w = 0, h = 0;
    bool fullscreen = false;

    std::string format() const;
    // False for anything but five whole numbers with sides of at least MIN_SIDE
    // and a last value of 0 or 1.
    static bool parse(const std::string& text, WindowPlace& out);
    // The display (an index into `displays`) the whole window lies on, or -1.
    int displayIn(const std::vector<Box>& displays) const;
};

}  // namespace eng
