/*
 * Turns the target's visibility on when updated; the progress value plays no part, and a null
 * target is skipped.
 */
#include "engine/actions/Show.h"

#include "engine/Node.h"

namespace eng {

RefPtr<Show> Show::create() {
    return RefPtr<Show>(new Show());
}

RefPtr<Action> Show::clone() const {
    return create();
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

}  // namespace eng
