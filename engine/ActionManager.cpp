/*
 * Keeps one entry per node that has actions and steps those actions once a frame. The entries sit
 * in a vector that fixes the running order, and a map finds the entry of a given node. Stepping or
 * stopping an action can run game code that calls back in here, so removal happens in two stages:
 * a slot is emptied first, and compact() later drops empty slots and entries without actions.
 * While update() runs, compact() does nothing, which keeps indexes and entry pointers valid during
 * the pass.
 */
#include "engine/ActionManager.h"

#include "engine/Node.h"

#include <algorithm>

namespace eng {

ActionManager::~ActionManager() {
    removeAllActions();
}

// Returns null for a node without an entry. The pointer stays good while entries_ grows, because
// the vector holds unique_ptrs, but not after a compact() that drops the entry.
ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

// The paused argument counts only when the node gets a new entry; an existing entry keeps its own
// paused state.
void ActionManager::addAction(const RefPtr<Action>& action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* entry = find(target);
    if (!entry) {
        auto created = std::make_unique<Entry>();
        created->target = refOf(target);
        created->paused = paused;
        entry = created.get();
        byTarget_[target] = entry;
        entries_.push_back(std::move(created));
    }
    entry->actions.push_back(action);
    // Started after it is stored, so code run by the start already finds the action in the list.
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    // Stopping may run game code that adds or removes actions; work on a copy.
    std::vector<RefPtr<Action>> stopping;
    for (auto& entry : entries_)
        for (auto& a : entry->actions)
            if (a) stopping.push_back(a);
    // All lists are emptied before the first stop(), so an action added by a stop() is not swept
    // away with the old ones.
    for (auto& entry : entries_) entry->actions.clear();
    for (auto& a : stopping) a->stop();
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    std::vector<RefPtr<Action>> stopping;
    for (auto& a : entry->actions) {
        if (a) stopping.push_back(a);
        // The slot is emptied rather than erased, since update() may be walking this same list by
        // index.
        a = nullptr;
    }
    for (auto& a : stopping) a->stop();
    compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* entry = find(action->getOriginalTarget());
    if (!entry) return;
    for (auto& a : entry->actions) {
        if (a.get() == action) {
            // The extra reference keeps the action alive through stop() once its slot is empty.
            // The loop then breaks at once, because stop() may have changed the list and left the
            // iterator invalid.
            RefPtr<Action> hold = a;
            a = nullptr;
            hold->stop();
            break;
        }
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (auto& a : entry->actions) {
        if (a && a->getTag() == tag) {
            RefPtr<Action> hold = a;
            a = nullptr;
            hold->stop();
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    std::vector<RefPtr<Action>> stopping;
    for (auto& a : entry->actions) {
        if (a && a->getTag() == tag) {
            stopping.push_back(a);
            a = nullptr;
        }
    }
    // Stopped only after the scan, since a stop() that adds an action could reallocate the list
    // being scanned.
    for (auto& a : stopping) a->stop();
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* entry = find(target);
    if (!entry) return nullptr;
    // Empty slots are skipped. The result is a borrowed pointer, which the caller must hold in a
    // RefPtr to keep beyond the action's removal.
    for (auto& a : entry->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

int ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = find(target);
    if (!entry) return 0;
    return static_cast<int>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                          [](const RefPtr<Action>& a) { return static_cast<bool>(a); }));
}

int ActionManager::getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const {
    Entry* entry = find(target);
    if (!entry) return 0;
    return static_cast<int>(
        std::count_if(entry->actions.begin(), entry->actions.end(),
                      [tag](const RefPtr<Action>& a) { return a && a->getTag() == tag; }));
}

int ActionManager::getNumberOfRunningActions() const {
    int total = 0;
    for (auto& entry : entries_) total += getNumberOfRunningActionsInTarget(entry->target.get());
    return total;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Entry* entry = find(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    dt *= timeScale_;
    updating_ = true;
    // Targets and actions added during this pass get their first step next frame.
    size_t targetCount = entries_.size();
    // Both limits matter: the count taken beforehand leaves out entries added during the pass, and
    // the live size guards the index.
    for (size_t i = 0; i < targetCount && i < entries_.size(); ++i) {
        Entry* entry = entries_[i].get();
        if (entry->paused || !entry->target) continue;
        // Holds the node until all its actions for this frame have been stepped.
        RefPtr<Node> hold = entry->target;
        size_t actionCount = entry->actions.size();
        for (size_t k = 0; k < actionCount && k < entry->actions.size(); ++k) {
            RefPtr<Action> action = entry->actions[k];
            if (!action) continue;
            action->step(dt);
            // The step may have removed this action or cleared the list. Only an action still in
            // its slot is finished here, so one that was already removed is not stopped a second
            // time.
            if (k < entry->actions.size() && entry->actions[k] == action && action->isDone()) {
                entry->actions[k] = nullptr;
                action->stop();
            }
            // An action can pause its own node; the node's remaining actions then wait until it is
            // resumed.
            if (entry->paused) break;
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    if (updating_) return;
    // Releasing a target can destroy it, and its destructor calls back in here;
    // collect first, release after the containers are consistent again.
    std::vector<RefPtr<Node>> released;
    for (size_t i = 0; i < entries_.size();) {
        Entry* entry = entries_[i].get();
        auto& list = entry->actions;
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        if (list.empty()) {
            byTarget_.erase(entry->target.get());
            // The node reference moves to the local list before the entry is erased, so the node's
            // destructor cannot run in the middle of the loop. The index stays put after an erase,
            // because the next entry slides into its place.
            released.push_back(std::move(entry->target));
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    released.clear();
}

}  // namespace eng
