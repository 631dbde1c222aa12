#pragma once

#include "engine/Action.h"
#include "engine/RefPtr.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Node;

// Runs every node's actions, once a frame, in the order the nodes first got
// an action. While a node has actions the manager holds it, so a node that
// removes itself from inside its own action stays alive until the step ends.
// Actions that finish are stopped and dropped in the frame they finish.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(const RefPtr<Action>& action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);  // the first with the tag
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    int getNumberOfRunningActionsInTarget(const Node* target) const;
    int getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const;
    int getNumberOfRunningActions() const;  // over every target

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Every action runs `scale` times as fast as the frame clock (the
    // player's animation speed); 1 by default, a scale of 0 or below is 1.
    void setTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 1.0f; }
    float getTimeScale() const { return timeScale_; }

    void update(float dt);

private:
    struct Entry {
        RefPtr<Node> target;
        std::vector<RefPtr<Action>> actions;  // empty slots are removed actions
        bool paused = false;
    };
    Entry* find(const Node* target) const;
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    bool updating_ = false;
    float timeScale_ = 1.0f;
};

}  // namespace eng
