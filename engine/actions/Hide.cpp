/*
 * Turns the target's visibility off on update; the progress value plays no part, and a null target
 * is skipped.
 */
#include "engine/actions/Hide.h"

#include "engine/Node.h"

namespace eng {

RefPtr<Hide> Hide::create() {
    return RefPtr<Hide>(new Hide());
}

RefPtr<Action> Hide::clone() const {
    return create();
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

}  // namespace eng
