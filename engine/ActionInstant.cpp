/*
 * Runs update(1) on the first step after a start; starting again rearms it.
 */
#include "engine/ActionInstant.h"

namespace eng {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_) return;
    done_ = true;
    update(1.0f);
}

}  // namespace eng
