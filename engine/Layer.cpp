/*
 * Creates a layer in two steps, so a failed init() gives null, and sizes it once from the
 * director's window size.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace eng {

RefPtr<Layer> Layer::create() {
    RefPtr<Layer> layer(new Layer());
    if (!layer->init()) return nullptr;
    return layer;
}

bool Layer::init() {
    setAnchorPoint(Vec2(0, 0));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace eng
