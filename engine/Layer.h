#pragma once

#include "engine/Node.h"

namespace eng {

// A full-screen container for a screen or an overlay inside a scene:
// anchored at its bottom-left corner and as large as the design area.
class Layer : public Node {
public:
    static RefPtr<Layer> create();
    bool init() override;
};

}  // namespace eng
