#pragma once

#include "engine/ActionInterval.h"
#include "engine/Vec2.h"

#include <cstdint>

// The battle's own timed action: it jitters its target around the position
// the target had when the action started, every frame by a fresh random
// offset within the strengths on each axis, and puts the target back exactly
// where it was when it stops. The whole battle scene shakes on every hit
// (0.4 s, strength 50) and a dungeon event that springs on the player shakes
// itself (0.4 s, strength 20). A shake takes one draw from eng::Random when
// it starts and makes its offsets from that with a generator of its own: a
// seeded run shakes the same way every time, and however many frames a shake
// lasts (the animation speed) it takes the same one draw from the game's
// stream, so the draws of the run's rules stay where they were.
class Shake : public eng::ActionInterval {
public:
    // The same strength on both axes.
    static eng::RefPtr<Shake> actionWithDuration(float duration, float strength);
    static eng::RefPtr<Shake> actionWithDuration(float duration, float strengthX, float strengthY);

    bool initWithDuration(float duration, float strengthX, float strengthY);
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    void stop() override;
    // A shake has no direction: both give a new shake of the same duration and strengths.
    eng::RefPtr<Shake> reverse() const;
    eng::RefPtr<eng::Action> clone() const override;

    float getStrengthX() const { return strengthX_; }
    float getStrengthY() const { return strengthY_; }

private:
    Shake() = default;
    float randomBetween(float low, float high);

    float strengthX_ = 0.0f;
    float strengthY_ = 0.0f;
    eng::Vec2 startPosition_;
    uint32_t jitter_ = 1;  // xorshift state, seeded at the start
};
