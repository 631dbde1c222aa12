/*
 * Reuses MoveBy's update by turning the fixed end position into an offset at start.
 */
#include "engine/actions/MoveTo.h"

#include "engine/Node.h"

namespace eng {

RefPtr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    return RefPtr<MoveTo>(new MoveTo(duration, position));
}

RefPtr<Action> MoveTo::clone() const {
    return create(duration_, end_);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Worked out on each start, so a rerun from another place still ends at end_.
    delta_ = end_ - target->getPosition();
}

}  // namespace eng
