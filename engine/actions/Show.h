#pragma once

#include "engine/ActionInstant.h"

namespace eng {

// Makes the target visible at once.
class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    RefPtr<Action> clone() const override;
    void update(float t) override;
};

}  // namespace eng
