#pragma once

#include "engine/Action.h"

namespace eng {

// An action with a length in seconds (zero for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

protected:
    float duration_ = 0.0f;
};

}  // namespace eng
