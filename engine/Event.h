#pragma once

namespace eng {

class Node;

// What a listener callback is told besides the touch or key: the node the
// listener is attached to, and a way to keep the event from later listeners.
class Event {
public:
    enum class Type { TOUCH, KEYBOARD };
    explicit Event(Type type) : type_(type) {}

    Type getType() const { return type_; }
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Type type_;
    Node* currentTarget_ = nullptr;
    bool stopped_ = false;
};

}  // namespace eng
