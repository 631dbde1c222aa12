#pragma once

// Synthetic SDL input for tests that run the game in a window on SDL's dummy
// video driver: events pushed into SDL's own queue, at the window point
// where a design point shows, for the window backend to read as it reads
// the player's.
#include <gtest/gtest.h>

#include "engine/Vec2.h"
#include "engine/WindowBackend.h"

#include <SDL.h>

#include <cstring>

namespace windowinput {

inline SDL_Event blank(Uint32 type) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
}

inline void pushMouse(eng::WindowBackend& window, Uint32 type, const eng::Vec2& design) {
    int x = 0, y = 0;
    ASSERT_TRUE(window.designToWindow(design, x, y));
    SDL_Event e = blank(type);
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

inline void pushClick(eng::WindowBackend& window, const eng::Vec2& design) {
    pushMouse(window, SDL_MOUSEMOTION, design);
    pushMouse(window, SDL_MOUSEBUTTONDOWN, design);
    pushMouse(window, SDL_MOUSEBUTTONUP, design);
}

// The pointer moves to the design point, then the wheel turns by `notches`
// (positive: up, away from the player).
inline void pushWheel(eng::WindowBackend& window, const eng::Vec2& design, int notches) {
    pushMouse(window, SDL_MOUSEMOTION, design);
    SDL_Event e = blank(SDL_MOUSEWHEEL);
    e.wheel.y = notches;
    e.wheel.preciseY = static_cast<float>(notches);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

}  // namespace windowinput
