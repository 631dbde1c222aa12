#pragma once

#include "engine/ActionInterval.h"

namespace eng {

// Does nothing for a duration; the pause inside a sequence.
class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
    RefPtr<Action> clone() const override;

private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace eng
