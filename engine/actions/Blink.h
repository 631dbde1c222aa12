#pragma once

#include "engine/ActionInterval.h"

namespace eng {

// Switches the target's visibility on and off a number of times over a
// duration; the original visibility comes back when it ends.
class Blink : public ActionInterval {
public:
    static RefPtr<Blink> create(float duration, int blinks);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Blink(float duration, int blinks) : ActionInterval(duration), blinks_(blinks < 1 ? 1 : blinks) {}
    int blinks_;
    bool originalVisible_ = true;
};

}  // namespace eng
