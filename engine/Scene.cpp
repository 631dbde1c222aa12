/*
 * Creates scenes by constructing and then initialising them, and takes the content size from the
 * director once, during init.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

namespace eng {

RefPtr<Scene> Scene::create() {
    RefPtr<Scene> scene(new Scene());
    if (!scene->init()) return nullptr;
    return scene;
}

bool Scene::init() {
    setAnchorPoint(Vec2(0, 0));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace eng
