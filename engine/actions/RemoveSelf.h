#pragma once

#include "engine/ActionInstant.h"

namespace eng {

// Removes the target from its parent (with clean-up by default); the usual
// last step of a sequence that makes a node go away.
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create(bool cleanup = true);
    RefPtr<Action> clone() const override;
    void update(float t) override;

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

}  // namespace eng
