/*
 * By default an action counts as done at once, and stop() keeps the original target.
 */
#include "engine/Action.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::update(float) {}

bool Action::isDone() const {
    return true;
}

}  // namespace eng
