/*
 * Takes the target off its parent on update; Sequence, Spawn and Repeat recheck their own target
 * after a child's update for such cases.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/Node.h"

namespace eng {

RefPtr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return RefPtr<RemoveSelf>(new RemoveSelf(cleanup));
}

RefPtr<Action> RemoveSelf::clone() const {
    return create(cleanup_);
}

void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace eng
