#pragma once

#include "engine/ActionInterval.h"
#include "engine/Color.h"

namespace eng {

// Changes the target's colour to a colour over a duration.
class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo(float duration, const Color3B& to) : ActionInterval(duration), to_(to) {}
    Color3B to_;
    Color3B from_;
};

}  // namespace eng
