/*
 * Turns wheel notches into touches played back frame by frame. addNotches() stores the turn and
 * the pointer, nextFrame() looks up a gesture in the node tree once the previous one and its rest
 * are over, and framesOf() spreads that gesture over frames. Equal start and end points mean a tap
 * throughout.
 */
#include "engine/MouseWheel.h"

#include "engine/Button.h"
#include "engine/Node.h"

#include <algorithm>

namespace eng {

// A child that declines leaves the chance to its siblings behind it and then to its parent. A
// hidden node rules out its whole subtree.
bool MouseWheel::gestureAt(Node* root, const Vec2& pointer, int toward, Vec2& from, Vec2& to) {
    if (!root || !root->isVisible()) return false;
    // Front-most first: the children drawn last, then the node itself.
    std::vector<Node*> children = root->getChildrenInDrawOrder();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (gestureAt(*it, pointer, toward, from, to)) return true;
    const Node::WheelGesture& gesture = root->getWheelGesture();
    if (!gesture || !root->getWorldBoundingBox().containsPoint(pointer)) return false;
    return gesture(toward, pointer, from, to);
}

bool MouseWheel::tapOn(const Node* button, Vec2& from, Vec2& to) {
    if (!button || !button->isRunning() || !button->isVisibleInTree()) return false;
    // Nodes that are not Buttons have no enabled state to check and pass.
    if (auto* b = dynamic_cast<const Button*>(button); b && !b->isEnabled()) return false;
    Rect box = button->getWorldBoundingBox();
    from = to = Vec2(box.getMidX(), box.getMidY());
    return true;
}

void MouseWheel::dragFrom(const Vec2& pointer, const Vec2& step, int toward, Vec2& from, Vec2& to) {
    from = pointer;
    to = pointer + step * static_cast<float>(toward);
}

std::vector<std::vector<MouseWheel::Touch>> MouseWheel::framesOf(const Vec2& from, const Vec2& to) {
    std::vector<std::vector<Touch>> frames;
    frames.push_back({{Phase::PRESS, from}});
    if (from == to) {
        frames.push_back({{Phase::RELEASE, to}});
        return frames;
    }
    for (int i = 1; i <= DRAG_FRAMES; ++i) {
        // A drag from 0 to 60 moves to 10, 20 and so on. The last point is set to the exact
        // target, so rounding cannot leave the release apart from the move.
        Vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(DRAG_FRAMES));
        if (i == DRAG_FRAMES) at = to;
        std::vector<Touch> frame = {{Phase::MOVE, at}};
        if (i == DRAG_FRAMES) frame.push_back({Phase::RELEASE, to});
        frames.push_back(frame);
    }
    return frames;
}

void MouseWheel::addNotches(int notches, const Vec2& pointer) {
    // Opposite notches cancel out: 2 waiting and 1 back leave 1, while 2 waiting and 5 more stop
    // at 3.
    pending_ = std::clamp(pending_ + notches, -MAX_PENDING, MAX_PENDING);
    pointer_ = pointer;
}

std::vector<MouseWheel::Touch> MouseWheel::nextFrame(Node* root) {
    if (next_ >= frames_.size()) {
        // Clearing frames_ makes this happen once per gesture. The current call uses up the first
        // of the 18 rest frames, so 18 empty results come before the next gesture.
        if (!frames_.empty()) rest_ = GAP_FRAMES;  // one has just ended
        frames_.clear();
        next_ = 0;
        if (rest_ > 0) {
            --rest_;
            return {};
        }
        while (pending_ != 0 && frames_.empty()) {
            int toward = pending_ > 0 ? 1 : -1;
            pending_ -= toward;
            Vec2 from, to;
            if (gestureAt(root, pointer_, toward, from, to))
                frames_ = framesOf(from, to);
            else
                pending_ = 0;  // nothing here scrolls: the rest of the turn too
        }
        if (frames_.empty()) return {};
    }
    return frames_[next_++];
}

}  // namespace eng
