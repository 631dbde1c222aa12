/*
 * Builds sprites that start empty, from an image file or from a rectangle of one, and hands back
 * null when the init step fails, so callers must check the result. On destruction a sprite takes
 * its whole subtree apart.
 */
#include "cards/CustomSprite.h"

eng::RefPtr<CustomSprite> CustomSprite::create() {
    auto sprite = eng::makeRef<CustomSprite>();
    if (!sprite->init()) return nullptr;
    return sprite;
}

eng::RefPtr<CustomSprite> CustomSprite::create(const std::string& file) {
    auto sprite = eng::makeRef<CustomSprite>();
    if (!sprite->initWithFile(file)) return nullptr;
    return sprite;
}

eng::RefPtr<CustomSprite> CustomSprite::create(const std::string& file, const eng::Rect& rect) {
    auto sprite = eng::makeRef<CustomSprite>();
    if (!sprite->initWithFile(file, rect)) return nullptr;
    return sprite;
}

CustomSprite::~CustomSprite() {
    releaseChildren(this);
}

void CustomSprite::releaseChildren(eng::Node* node) {
    if (!node) return;
    // A copy: removing a child changes the list being walked.
    std::vector<eng::RefPtr<eng::Node>> children = node->getOwnChildren();
    // The recursion empties each child before node drops it; the copy's references keep the
    // children alive until this call returns.
    for (auto& child : children) releaseChildren(child.get());
    node->removeAllChildren();
}
