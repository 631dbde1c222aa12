#pragma once

#include "engine/ActionInterval.h"

#include <cstdint>

namespace eng {

// Changes the target's opacity to a value over a duration.
class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), to_(opacity) {}
    uint8_t to_;
    uint8_t from_ = 255;
};

}  // namespace eng
