/*
 * Turns the device's frame size into one notch flag, from which the design resolution and the top
 * revision height are both read, so setDeviceFrameSize has to come before either is asked for.
 */
#include "app/GameManager.h"

#include "engine/Log.h"
#include "engine/Node.h"

#include <vector>

GameManager* GameManager::instance_ = nullptr;

GameManager* GameManager::getInstance() {
    if (!instance_) instance_ = new GameManager();
    return instance_;
}

void GameManager::destroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

int GameManager::frameRatio(int width, int height) {
    // The width must not be zero, which setDeviceFrameSize checks first. A 1080 x 2340 frame gives
    // 2.1667, so 216 and a notch; 1080 x 2400 gives 222 and none.
    float ratio = static_cast<float>(height) / static_cast<float>(width);
    return static_cast<int>(ratio * 100.0f);
}

void GameManager::setDeviceFrameSize(const eng::Size& size) {
    frameSize_ = size;
    int width = static_cast<int>(size.width);
    int height = static_cast<int>(size.height);
    if (width == 0 || height == 0) {
        eng::log("Not able device...");
        return;
    }
    notch_ = frameRatio(width, height) == NOTCH_RATIO;
}

eng::Size GameManager::getResolutionSize() const {
    return eng::Size(DESIGN_WIDTH, notch_ ? NOTCH_DESIGN_HEIGHT : DESIGN_HEIGHT);
}

int GameManager::getRivisionHeight() const {
    return notch_ ? NOTCH_REVISION_HEIGHT : 0;
}

void GameManager::releaseBranchChild(eng::Node* node) {
    if (!node || node->getChildrenCount() == 0) return;
    // A copy: a child's own clean-up must not disturb the walk.
    std::vector<eng::RefPtr<eng::Node>> children = node->getChildren();
    for (auto& child : children) releaseBranchChild(child.get());
    node->removeAllChildrenWithCleanup(true);
}
