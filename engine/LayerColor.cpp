/*
 * Fills a rectangle with a colour that is stored as the node's own colour and opacity, so both can
 * be changed later like any node's.
 */
#include "engine/LayerColor.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace eng {

RefPtr<LayerColor> LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    RefPtr<LayerColor> layer(new LayerColor());
    if (!layer->initWithColor(color, width, height)) return nullptr;
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Must follow Layer::init(), which sets the full window size and would overwrite this one.
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const Transform& nodeToWorld, uint8_t opacity,
                      const Color3B& color) {
    // Uses the opacity and colour passed in, which already include the parents' share.
    renderer.fillRect(nodeToWorld, getContentSize(), Color4B(color, opacity));
}

}  // namespace eng
