#pragma once

#include "engine/RefPtr.h"

namespace eng {

class Node;

// Something that changes a node over time: a move, a fade, a sequence of
// them, a call back into game code. An action is started on a target by
// Node::runAction; the ActionManager then steps it every frame with the frame's
// delta until it is done. Actions are reference-counted and may be cloned to
// run the same change on another node.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    // Finishing times are compared with this tolerance, so that 18 frames of
    // 1/60 s complete a 0.3 s action whatever the rounding.
    static constexpr double TIME_EPSILON = 1e-5;

    virtual RefPtr<Action> clone() const = 0;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) = 0;  // called once a frame by the manager
    virtual void update(float t);     // t: progress from 0 to 1
    virtual bool isDone() const;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    int tag_ = INVALID_TAG;
};

}  // namespace eng
