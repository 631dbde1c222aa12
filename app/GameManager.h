#pragma once

#include "engine/Size.h"

namespace eng {
class Node;
}

// Knows the shape of the device's screen: the frame size of the drawing view,
// whether it is a tall "notch" screen, the design resolution the game lays
// out in (1080 x 1920, or 1080 x 2239 on a notch screen) and the revision
// height that every element anchored to the top of the screen subtracts so
// that it clears the notch. Also the bottom-up clean-up of a node's subtree
// that layers run before they close. Created on first use and kept for the
// life of the process.
class GameManager {
public:
    static constexpr int DESIGN_WIDTH = 1080;
    static constexpr int DESIGN_HEIGHT = 1920;
    static constexpr int NOTCH_DESIGN_HEIGHT = 2239;
    static constexpr int NOTCH_REVISION_HEIGHT = 46;
    static constexpr int NOTCH_RATIO = 216;  // height / width x 100 of a notch screen

    static GameManager* getInstance();
    // For tests: the next getInstance() starts over with no notch.
    static void destroyInstance();

    // Stores the size and works out the notch flag from it; a size with a zero
    // dimension says nothing about the screen and leaves the flag as it was.
    void setDeviceFrameSize(const eng::Size& size);
    const eng::Size& getDeviceFrameSize() const { return frameSize_; }

    eng::Size getResolutionSize() const;
    void setNotchDesign(bool notch) { notch_ = notch; }
    bool getNotchDesign() const { return notch_; }
    int getRivisionHeight() const;

    // height / width x 100, truncated, for a frame of whole pixels; the screen
    // is a notch design exactly when this is NOTCH_RATIO.
    static int frameRatio(int width, int height);

    // Empties the node's subtree bottom-up: every child first empties its own,
    // then the node's children are removed with clean-up (their actions and
    // timers stop). The node itself stays; its parent removes it.
    static void releaseBranchChild(eng::Node* node);

private:
    GameManager() = default;

    eng::Size frameSize_;
    bool notch_ = false;

    static GameManager* instance_;
};
