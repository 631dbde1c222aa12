/*
 * Turns raw touches, keys and pointer motion into listener calls. Registrations sit in one flat
 * list; a beginning touch, a key or an inspect sorts those of its kind afresh, holds references to
 * them and asks isActive just before each call. Listeners whose onTouchBegan returns true are
 * stored with the touch, and its later phases go to them alone. Long presses and hover rests are
 * noticed only while update() is being called, and both end in inspect(). Touches and hovering
 * share the rest state, so a press also settles whether a rest may still fire.
 */
#include "engine/EventDispatcher.h"

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/PeekListener.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TouchListener.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace eng {
namespace {

enum Phase { BEGAN, MOVED, ENDED, CANCELLED };

// Numbers the tree in the order it is drawn, so a higher number lies nearer the front. A node with
// children at z -1 and 2 yields 0 for the first child, 1 for the node itself and 2 for the other
// child. The split relies on negative z-orders coming first in the child list.
void collectDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& counter) {
    std::vector<Node*> children = node->getChildrenInDrawOrder();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectDrawOrder(children[i], order, counter);
    order[node] = counter++;
    for (; i < children.size(); ++i) collectDrawOrder(children[i], order, counter);
}

// A node counts as within itself, so listeners on the modal node pass as well; a null node is
// within nothing.
bool isWithin(const Node* node, const Node* root) {
    for (const Node* up = node; up; up = up->getParent())
        if (up == root) return true;
    return false;
}

}  // namespace

// The listener keeps a bare pointer to the node and isActive calls through it, so the registration
// has to be removed before the node is destroyed. A listener has room for one node and one
// priority, which is why a registered one is ignored until it is removed.
void EventDispatcher::addEventListenerWithSceneGraphPriority(const RefPtr<EventListener>& listener,
                                                             Node* node) {
    if (!listener || !node || listener->registered_) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->registered_ = true;
    // The number only grows, so a listener removed and added again goes behind those it ties with.
    listener->order_ = nextOrder_++;
    listeners_.push_back({listener});
}

void EventDispatcher::addEventListenerWithFixedPriority(const RefPtr<EventListener>& listener, int priority) {
    if (!listener || listener->registered_) return;
    // Zero is where the node-attached listeners sit; a fixed one goes just after.
    listener->node_ = nullptr;
    // A requested 0 and a requested 1 thus share a rank, and order_ decides between them.
    listener->fixedPriority_ = priority == 0 ? 1 : priority;
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listeners_.push_back({listener});
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->listener.get() == listener) {
            // Cleared before the erase, which may drop the last reference. It also makes isActive
            // refuse the listener in a dispatch that is already under way.
            listener->registered_ = false;
            listeners_.erase(it);
            return;
        }
    }
}

void EventDispatcher::removeEventListenersForTarget(const Node* node, bool recursive) {
    if (!node) return;
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        if (it->listener->node_ == node) {
            it->listener->registered_ = false;
            it = listeners_.erase(it);
        } else {
            ++it;
        }
    }
    // The list holds plain addresses: left in, the entry would make a later node at the same
    // address start out paused.
    pausedNodes_.erase(std::remove(pausedNodes_.begin(), pausedNodes_.end(), node), pausedNodes_.end());
    if (recursive)
        for (auto& child : node->getChildren()) removeEventListenersForTarget(child.get(), true);
}

// Touches still down are dropped without a cancel call; their later moves and ends find no entry
// and are ignored.
void EventDispatcher::removeAllEventListeners() {
    for (auto& r : listeners_) r.listener->registered_ = false;
    listeners_.clear();
    pausedNodes_.clear();
    touches_.clear();
}

// Pauses are not counted, so one resume undoes any number of them. Nodes below this one are not
// affected, since isActive looks up only the listener's own node.
void EventDispatcher::pauseEventListenersForTarget(const Node* node) {
    if (std::find(pausedNodes_.begin(), pausedNodes_.end(), node) == pausedNodes_.end())
        pausedNodes_.push_back(node);
}

void EventDispatcher::resumeEventListenersForTarget(const Node* node) {
    pausedNodes_.erase(std::remove(pausedNodes_.begin(), pausedNodes_.end(), node), pausedNodes_.end());
}

// Asked before each callback, so what one callback removes, disables or pauses is already silent
// later in the same dispatch. The registered_ test has to come first: a removed listener may still
// be held by the dispatch although its node is gone.
bool EventDispatcher::isActive(const EventListener* listener) const {
    if (!listener->registered_ || !listener->enabled_) return false;
    if (!listener->node_) return true;
    if (!listener->node_->isRunning()) return false;
    return std::find(pausedNodes_.begin(), pausedNodes_.end(), listener->node_) == pausedNodes_.end();
}

// Inactive listeners are included. The pointers are bare and carry no ownership, so callers take
// references before they run any callback.
std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Kind kind) {
    std::vector<EventListener*> negative, graph, positive;
    for (auto& r : listeners_) {
        EventListener* l = r.listener.get();
        if (l->kind_ != kind) continue;
        if (l->node_)
            graph.push_back(l);
        else if (l->fixedPriority_ < 0)
            negative.push_back(l);
        else
            positive.push_back(l);
    }
    // Lower numbers first: -5 goes before -1 in the negative group, and 1 before 3 in the positive
    // one.
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    };
    std::sort(negative.begin(), negative.end(), byPriority);
    std::sort(positive.begin(), positive.end(), byPriority);
    // Numbering walks the whole running scene, so it is done only when some listener of this kind
    // is attached to a node.
    if (!graph.empty()) {
        std::unordered_map<const Node*, int> drawOrder;
        int counter = 0;
        if (Scene* scene = Director::getInstance()->getRunningScene())
            collectDrawOrder(scene, drawOrder, counter);
        auto rank = [&drawOrder](const EventListener* l) {
            auto it = drawOrder.find(l->node_);
            // Drawn nodes count from 0, so -1 puts a node outside the running scene behind them
            // all. With no running scene every node gets -1 and registration order decides.
            return it == drawOrder.end() ? -1 : it->second;
        };
        std::stable_sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
            int ra = rank(a), rb = rank(b);
            if (ra != rb) return ra > rb;  // front-most first
            return a->order_ < b->order_;
        });
    }
    std::vector<EventListener*> out;
    out.reserve(negative.size() + graph.size() + positive.size());
    out.insert(out.end(), negative.begin(), negative.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), positive.begin(), positive.end());
    return out;
}

Node* EventDispatcher::modalNodeOf(const std::vector<EventListener*>& ordered) const {
    // Scene-graph listeners come front-most first: the first shown modal one wins.
    for (EventListener* l : ordered) {
        // The kind test guards the cast on the next line, as isModal belongs to TouchListener.
        if (!l->node_ || l->kind_ != EventListener::Kind::TOUCH_ONE_BY_ONE) continue;
        if (!static_cast<TouchListener*>(l)->isModal() || !isActive(l)) continue;
        if (l->node_->isVisibleInTree()) return l->node_;
    }
    return nullptr;
}

// Sorts the touch listeners again at each call, which can mean a walk over the scene;
// dispatchTouch passes its own sorted list to modalNodeOf instead.
Node* EventDispatcher::getModalNode() {
    return modalNodeOf(orderedListeners(EventListener::Kind::TOUCH_ONE_BY_ONE));
}

// An id stays down until the callbacks for its end have run, because dispatchTouch erases the
// entry after them.
bool EventDispatcher::isTouchDown(int id) const {
    return std::any_of(touches_.begin(), touches_.end(), [id](const ActiveTouch& t) { return t.id == id; });
}

void EventDispatcher::touchBegan(int id, const Vec2& location, PointerKind kind) {
    // Counted even when input is off or the id is unknown, as are the other input calls.
    ++inputs_;
    dispatchTouch(BEGAN, id, location, kind);
}
void EventDispatcher::touchMoved(int id, const Vec2& location) {
    ++inputs_;
    dispatchTouch(MOVED, id, location);
}
void EventDispatcher::touchEnded(int id, const Vec2& location) {
    ++inputs_;
    dispatchTouch(ENDED, id, location);
}
void EventDispatcher::touchCancelled(int id, const Vec2& location) {
    ++inputs_;
    dispatchTouch(CANCELLED, id, location);
}

// Callbacks may call back into the dispatcher and change touches_, so no iterator is kept across
// them. Only BEGAN looks at enabled_: a touch that began before input went off still delivers its
// moves and its end to the claimants.
void EventDispatcher::dispatchTouch(int phase, int id, const Vec2& location, PointerKind kind) {
    auto byId = [id](const ActiveTouch& t) { return t.id == id; };
    auto found = std::find_if(touches_.begin(), touches_.end(), byId);
    std::vector<RefPtr<EventListener>> listeners;  // held for the whole dispatch: callbacks may remove them
    if (phase == BEGAN) {
        if (found != touches_.end()) {
            // A new touch on an id still down replaces it: the listeners that
            // hold the old one hear it cancelled, so none waits for its end.
            dispatchTouch(CANCELLED, id, found->touch.getLocation());
            // The nested call normally erases the entry itself, which invalidates the old
            // iterator, hence the second lookup.
            found = std::find_if(touches_.begin(), touches_.end(), byId);
            if (found != touches_.end()) touches_.erase(found);
        }
        // Tested after the cancel, so a replaced touch is still closed for its claimants while the
        // new one goes unrecorded.
        if (!enabled_) return;
        touches_.push_back({id, Touch(id, location, kind), {}});
        hoverDone_ = true;  // a touch ends the pointer's rest
        std::vector<EventListener*> ordered = orderedListeners(EventListener::Kind::TOUCH_ONE_BY_ONE);
        const Node* modal = modalNodeOf(ordered);
        for (EventListener* l : ordered) {
            if (modal) {
                // With a modal node shown, a listener at fixed priority -1 still hears the touch
                // and one at 1 does not.
                bool platform = !l->node_ && l->fixedPriority_ < 0;
                if (!platform && !(l->node_ && isWithin(l->node_, modal))) continue;
            }
            listeners.push_back(refOf(l));
        }
    } else {
        if (found == touches_.end()) return;  // never began (or began while input was off)
        found->touch.moveTo(location);
        // Measured from the start and not from the last position, so a slow drift adds up. From x
        // = 100, a move to 107 keeps the touch still and 108 ends that; returning to 100 does not
        // restore it.
        const Vec2 start = found->touch.getStartLocation();
        if (std::fabs(location.x - start.x) > STILL_DISTANCE ||
            std::fabs(location.y - start.y) > STILL_DISTANCE)
            found->still = false;
        // Only the listeners that claimed the touch hear the rest of it, in
        // the order they claimed it; no need to order every listener again.
        listeners = found->claimants;
    }
    // The entry is sure to exist, as no callback has run since it was found or added. Callbacks
    // get a copy, which stays valid if they alter touches_.
    Touch touch = std::find_if(touches_.begin(), touches_.end(), byId)->touch;
    std::vector<RefPtr<EventListener>> claimants;

    for (auto& ref : listeners) {
        auto* l = static_cast<TouchListener*>(ref.get());
        if (!isActive(l)) continue;
        // A fresh event for each listener, so that target and stop flag do not carry over.
        Event event(Event::Type::TOUCH);
        event.setCurrentTarget(l->node_);
        if (phase == BEGAN) {
            if (!l->onTouchBegan) continue;
            // Swallowing needs a claim. If A claims without swallowing, B refuses, and C claims
            // and swallows, the claimants are A and C, and a fourth listener is not asked.
            if (l->onTouchBegan(&touch, &event)) {
                claimants.push_back(ref);
                if (l->swallow_) break;
            }
        } else if (phase == MOVED) {
            if (l->onTouchMoved) l->onTouchMoved(&touch, &event);
            if (l->swallow_) break;
        } else {
            if (phase == ENDED && l->onTouchEnded) l->onTouchEnded(&touch, &event);
            if (phase == CANCELLED && l->onTouchCancelled) l->onTouchCancelled(&touch, &event);
            if (l->swallow_) break;
        }
        // A listener that refused the touch gets here too, so it can end the walk without claiming
        // anything.
        if (event.isStopped()) break;
    }
    // A callback may have cleared the touches, for example through removeAllEventListeners; the
    // claims are then discarded.
    found = std::find_if(touches_.begin(), touches_.end(), byId);
    if (found == touches_.end()) return;
    if (phase == BEGAN)
        found->claimants = std::move(claimants);
    else if (phase == ENDED || phase == CANCELLED) {
        touches_.erase(found);
        // The pointer let go where the touch ended rests there for nothing:
        // only a move on to somewhere else starts a rest.
        hoverAt_ = location;
        hoverDone_ = true;
    }
}

// Keys have no claims and no modal limit: each active key listener is called until one stops the
// event.
void EventDispatcher::keyPressed(KeyCode key) {
    ++inputs_;
    if (!enabled_) return;
    std::vector<RefPtr<EventListener>> held;
    for (EventListener* l : orderedListeners(EventListener::Kind::KEYBOARD)) held.push_back(refOf(l));
    for (auto& ref : held) {
        auto* l = static_cast<KeyListener*>(ref.get());
        if (!isActive(l) || !l->onKeyPressed) continue;
        Event event(Event::Type::KEYBOARD);
        event.setCurrentTarget(l->getSceneGraphNode());
        l->onKeyPressed(key, &event);
        if (event.isStopped()) break;
    }
}

// Goes by the listeners active now, whoever heard the press. A release that arrives while input is
// off is not delivered later.
void EventDispatcher::keyReleased(KeyCode key) {
    ++inputs_;
    if (!enabled_) return;
    std::vector<RefPtr<EventListener>> held;
    for (EventListener* l : orderedListeners(EventListener::Kind::KEYBOARD)) held.push_back(refOf(l));
    for (auto& ref : held) {
        auto* l = static_cast<KeyListener*>(ref.get());
        if (!isActive(l) || !l->onKeyReleased) continue;
        Event event(Event::Type::KEYBOARD);
        event.setCurrentTarget(l->getSceneGraphNode());
        l->onKeyReleased(key, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace eng

namespace eng {

bool EventDispatcher::inspect(const Vec2& location) {
    ++inputs_;
    if (!enabled_) return false;
    std::vector<EventListener*> ordered = orderedListeners(EventListener::Kind::INSPECT);
    // Modality is a property of touch listeners, so it has to be looked up apart from the inspect
    // list.
    const Node* modal = getModalNode();
    std::vector<RefPtr<EventListener>> held;
    for (EventListener* l : ordered) {
        // While a modal node is shown, fixed priorities are left out here whatever their sign,
        // unlike in dispatchTouch.
        if (modal && !(l->node_ && isWithin(l->node_, modal))) continue;
        held.push_back(refOf(l));
    }
    for (auto& ref : held) {
        auto* l = static_cast<PeekListener*>(ref.get());
        if (!isActive(l) || !l->onInspect) continue;
        if (l->onInspect(location)) return true;
    }
    return false;
}

void EventDispatcher::pointerHovered(const Vec2& location) {
    // Distances are taken from where the rest began. With the rest at (50, 50), (56, 45) lets the
    // time run on, while (58, 50) starts a new rest there.
    if (!hovering_ || std::fabs(location.x - hoverAt_.x) > STILL_DISTANCE ||
        std::fabs(location.y - hoverAt_.y) > STILL_DISTANCE) {
        hoverAt_ = location;
        hoverRest_ = 0;
        hoverDone_ = false;
    }
    hovering_ = true;
}

void EventDispatcher::pointerLeft() {
    // The next pointerHovered then begins a new rest, even at the same point.
    hovering_ = false;
}

void EventDispatcher::update(float dt) {
    // Long presses: each touch held still long enough, once.
    std::vector<int> due;
    // Ids are gathered first because inspect and the cancel can change touches_, which would break
    // this loop.
    for (ActiveTouch& t : touches_) {
        const bool before = t.held >= LONG_PRESS_SECONDS;
        t.held += dt;
        // Fires only in the frame that crosses the limit: with steps of 0.2 s, going from 0.4 to
        // 0.6 does, and the next step does not.
        if (t.still && !before && t.held >= LONG_PRESS_SECONDS) due.push_back(t.id);
    }
    for (int id : due) {
        auto found =
            std::find_if(touches_.begin(), touches_.end(), [id](const ActiveTouch& t) { return t.id == id; });
        // A callback for an earlier id may have ended this touch.
        if (found == touches_.end()) continue;
        // Copied before inspect, whose callbacks may leave the iterator invalid.
        const Vec2 at = found->touch.getLocation();
        if (inspect(at)) dispatchTouch(CANCELLED, id, at);
    }
    // The pointer's rest, while nothing is pressed.
    if (!hovering_ || hoverDone_ || !touches_.empty()) return;
    hoverRest_ += dt;
    if (hoverRest_ < HOVER_SECONDS) return;
    // Set whether or not a listener takes the gesture, so one rest asks once.
    hoverDone_ = true;
    inspect(hoverAt_);
}

}  // namespace eng
