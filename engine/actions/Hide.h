#pragma once

#include "engine/ActionInstant.h"

namespace eng {

// Makes the target invisible at once.
class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    RefPtr<Action> clone() const override;
    void update(float t) override;
};

}  // namespace eng
