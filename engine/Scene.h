#pragma once

#include "engine/Node.h"

namespace eng {

// The root of what is on screen: the director runs one scene at a time. A
// scene covers the design area, anchored at its bottom-left corner.
class Scene : public Node {
public:
    static RefPtr<Scene> create();
    bool init() override;
};

}  // namespace eng
