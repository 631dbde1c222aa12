/*
 * Finds the card or gear under a screen point and opens its detail view. A recursive walk over the
 * node tree runs against the draw order and stops at the first inspectable hit. The listener
 * callback feeds that walk with the gesture's point and turns the item's detail type into the kind
 * the pop-up expects.
 */
#include "town/DetailPicker.h"

#include "cards/CustomSprite.h"
#include "town/DetailLayer.h"
#include "town/DetailSprite.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/PeekListener.h"
#include "engine/Node.h"

#include <vector>

namespace {

bool isInspectable(const CustomSprite* item) {
    return item->getDetailType() == 0 || item->getDetailType() == 2;
}

// Front-most first: the children drawn last, then the node itself, then
// the children drawn before it.
CustomSprite* frontMost(eng::Node* node, const eng::Vec2& point) {
    // A hidden or fully transparent node rules out its whole subtree, so items on a page that is
    // switched off are not found.
    if (!node->isVisible() || node->getOpacity() == 0) return nullptr;
    std::vector<eng::Node*> children = node->getChildrenInDrawOrder();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->getLocalZOrder() < 0) continue;
        if (CustomSprite* found = frontMost(*it, point)) return found;
    }
    auto* item = dynamic_cast<CustomSprite*>(node);
    // The displayed opacity is tested as well as the node's own, since a faded ancestor can make
    // an opaque item invisible.
    if (item && isInspectable(item) && item->getDisplayedOpacity() > 0 &&
        item->getWorldBoundingBox().containsPoint(point))
        return item;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->getLocalZOrder() >= 0) continue;
        if (CustomSprite* found = frontMost(*it, point)) return found;
    }
    return nullptr;
}

}  // namespace

CustomSprite* DetailPicker::itemAt(eng::Node* root, const eng::Vec2& point) {
    return root ? frontMost(root, point) : nullptr;
}

eng::RefPtr<eng::PeekListener> DetailPicker::attach(eng::Node* host, std::function<bool()> allowed) {
    eng::RefPtr<eng::PeekListener> listener = eng::PeekListener::create();
    if (!host || !listener) return nullptr;
    listener->onInspect = [host, allowed](const eng::Vec2& at) {
        // An empty `allowed` counts as permission. Returning false tells the listener that nothing
        // was opened.
        if (host->getChildByTag(DetailLayer::TOWN_TAG) || (allowed && !allowed())) return false;
        CustomSprite* item = itemAt(host, at);
        if (!item) return false;
        const int kind = item->getDetailType() == 0 ? DetailSprite::KIND_CARD : DetailSprite::KIND_GEAR;
        return DetailLayer::showOn(host, item, kind) != nullptr;
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               host);
    return listener;
}
