#pragma once

#include "engine/ActionInstant.h"
#include "engine/Vec2.h"

namespace eng {

// Puts the target at a position at once.
class Place : public ActionInstant {
public:
    static RefPtr<Place> create(const Vec2& position);
    RefPtr<Action> clone() const override;
    void update(float t) override;

private:
    explicit Place(const Vec2& position) : position_(position) {}
    Vec2 position_;
};

}  // namespace eng
