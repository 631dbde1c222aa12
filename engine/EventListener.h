#pragma once

#include "engine/RefPtr.h"

namespace eng {

class Node;

// Base of touch and key listeners. A listener is registered either with a
// fixed priority (lower numbers hear first; negative ones before any node,
// positive ones after) or with scene-graph priority, attached to a node: then
// it hears only while that node runs, front-most nodes first.
class EventListener : public Ref {
public:
    enum class Kind { TOUCH_ONE_BY_ONE, KEYBOARD, INSPECT };

    Kind getKind() const { return kind_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isRegistered() const { return registered_; }

    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned order_ = 0;
};

}  // namespace eng
