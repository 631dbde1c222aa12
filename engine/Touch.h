#pragma once

#include "engine/Vec2.h"

namespace eng {

// What a touch comes from: a finger covers what it drags, a mouse pointer
// does not.
enum class PointerKind { FINGER, MOUSE };

// One finger (or the left mouse button) on the screen, in design coordinates.
class Touch {
public:
    Touch() = default;
    Touch(int id, const Vec2& location, PointerKind kind = PointerKind::FINGER)
        : id_(id), kind_(kind), start_(location), previous_(location), location_(location) {}

    int getId() const { return id_; }
    PointerKind getPointerKind() const { return kind_; }
    bool isMouse() const { return kind_ == PointerKind::MOUSE; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_ = 0;
    PointerKind kind_ = PointerKind::FINGER;
    Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
};

}  // namespace eng
