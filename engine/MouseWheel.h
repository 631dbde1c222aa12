#pragma once

#include "engine/Vec2.h"

#include <cstdint>
#include <vector>

namespace eng {

class Node;

// The mouse wheel as the game hears it: each notch becomes the touch gesture
// of the front-most node under the pointer that scrolls or pages (see
// Node::setWheelGesture), played frame by frame like a finger's: a drag
// presses, moves over DRAG_FRAMES frames and releases; a tap presses and
// releases in the next frame. Every screen's own rules for touches apply to
// it unchanged. Notches over nothing that scrolls are dropped; notches that
// come while a gesture plays wait their turn (up to MAX_PENDING of them), each
// GAP_FRAMES after the one before, so a row or a page that slides for a
// moment after a swipe has come to rest for the next.
class MouseWheel {
public:
    static constexpr int DRAG_FRAMES = 6;
    static constexpr int GAP_FRAMES = 18;
    static constexpr int MAX_PENDING = 3;

    enum class Phase { PRESS, MOVE, RELEASE };
    struct Touch {
        Phase phase;
        Vec2 at;
    };

    // The gesture of the front-most node under `pointer` in `root`'s tree
    // (visible nodes only), or false when none has one for this notch.
    static bool gestureAt(Node* root, const Vec2& pointer, int toward, Vec2& from, Vec2& to);
    // A paged grid's notch: a tap on the middle of its page button, when the
    // button shows and takes presses.
    static bool tapOn(const Node* button, Vec2& from, Vec2& to);
    // A scroll view's notch: a drag of `step` from the pointer, down for a
    // notch up (the list moves down, showing what is above), or to the right.
    static void dragFrom(const Vec2& pointer, const Vec2& step, int toward, Vec2& from, Vec2& to);
    // The touches of a gesture, frame by frame.
    static std::vector<std::vector<Touch>> framesOf(const Vec2& from, const Vec2& to);

    // Notches from the window: positive up, negative down.
    void addNotches(int notches, const Vec2& pointer);
    // The touches to deliver before the next frame: the next frame of the
    // gesture under way, or the first of the next notch's (found in `root`).
    std::vector<Touch> nextFrame(Node* root);
    bool isPlaying() const { return next_ > 0 && next_ < frames_.size(); }  // pressed, not yet released
    void cancelPending() { pending_ = 0; }                                  // the player took the mouse

private:
    int pending_ = 0;
    Vec2 pointer_;
    std::vector<std::vector<Touch>> frames_;
    size_t next_ = 0;
    int rest_ = 0;  // frames to wait before the next notch's gesture
};

}  // namespace eng
