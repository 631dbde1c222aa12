/*
 * Sets the target's position on update, whatever the progress value; a clone carries the same
 * position.
 */
#include "engine/actions/Place.h"

#include "engine/Node.h"

namespace eng {

RefPtr<Place> Place::create(const Vec2& position) {
    return RefPtr<Place>(new Place(position));
}

RefPtr<Action> Place::clone() const {
    return create(position_);
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

}  // namespace eng
