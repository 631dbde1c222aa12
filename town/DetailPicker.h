#pragma once

#include "engine/PeekListener.h"
#include "engine/RefPtr.h"
#include "engine/Vec2.h"

#include <functional>

namespace eng {
class Node;
}  // namespace eng
class CustomSprite;

// Opens the detail view of the card or gear the inspect gesture points at (a
// long press, a right click, the window's pointer resting over it): the
// front-most card or gear drawn there on the screen, whatever page, shelf,
// bag or slot shows it. The touch of a long press is cancelled by the engine
// once the view opens, so what the finger held goes back where it was and
// closing the view leaves everything as it stood.
class DetailPicker {
public:
    // The front-most visible card (detail type 0) or gear (2) whose picture
    // covers the point (design space) in root's tree, or null.
    static CustomSprite* itemAt(eng::Node* root, const eng::Vec2& point);
    // Listens on `host` (it hears while the host runs and no pop-up stands
    // over it): the gesture opens the detail view of the item under it on the
    // host, while `allowed` says so and no detail view is open yet.
    static eng::RefPtr<eng::PeekListener> attach(eng::Node* host, std::function<bool()> allowed);
};
