#pragma once

#include "engine/ActionInterval.h"
#include "engine/Vec2.h"

// The battle's own timed action: it jitters its target around the position
// the target had when the action started, every frame by a fresh random
// offset within the strengths on each axis, and puts the target back exactly
// where it was when it stops. The whole battle scene shakes on every hit
// (0.4 s, strength 50) and a dungeon event that springs on the player shakes
// itself (0.4 s, strength 20). The offsets come from eng::Random, so a seeded
// run shakes the same way every time.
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
    static float randomBetween(float low, float high);

    float strengthX_ = 0.0f;
    float strengthY_ = 0.0f;
    eng::Vec2 startPosition_;
};
