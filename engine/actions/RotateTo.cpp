/*
 * Turns an end angle into the shortest signed turn at start, then leaves the motion to RotateBy's
 * update.
 */
#include "engine/actions/RotateTo.h"

#include "engine/Node.h"

#include <cmath>

namespace eng {
namespace {

float shortestTurn(float from, float to) {
    // From 350 to 10 the difference is -340, which becomes +20. The remainder drops whole turns
    // first, so one correction by 360 is enough to land within -180 to 180.
    float diff = std::fmod(to - from, 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    return diff;
}

}  // namespace

RefPtr<RotateTo> RotateTo::create(float duration, float degrees) {
    return RefPtr<RotateTo>(new RotateTo(duration, Vec3(0, 0, degrees), true));
}

RefPtr<RotateTo> RotateTo::create(float duration, const Vec3& degrees) {
    return RefPtr<RotateTo>(new RotateTo(duration, degrees, false));
}

RefPtr<Action> RotateTo::clone() const {
    // Calls the constructor to keep zOnly_; the three-axis create would clear it, and the copy
    // would then turn x and y to 0 as well.
    return RefPtr<RotateTo>(new RotateTo(duration_, end_, zOnly_));
}

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    delta_.z = shortestTurn(start_.z, end_.z);
    // Otherwise the x and y amounts stay zero and update leaves those axes alone.
    if (!zOnly_) {
        delta_.x = shortestTurn(start_.x, end_.x);
        delta_.y = shortestTurn(start_.y, end_.y);
    }
}

}  // namespace eng
