/*
 * Moves a node to a random offset from its starting position on each update and returns it there
 * when stopped. Starting must come first, since it records that position and seeds the generator
 * the updates draw from.
 */
#include "battle/Shake.h"

#include "engine/Node.h"
#include "engine/Random.h"

eng::RefPtr<Shake> Shake::actionWithDuration(float duration, float strength) {
    return actionWithDuration(duration, strength, strength);
}

eng::RefPtr<Shake> Shake::actionWithDuration(float duration, float strengthX, float strengthY) {
    eng::RefPtr<Shake> shake(new Shake());
    shake->initWithDuration(duration, strengthX, strengthY);
    return shake;
}

bool Shake::initWithDuration(float duration, float strengthX, float strengthY) {
    setDuration(duration < 0.0f ? 0.0f : duration);
    strengthX_ = strengthX;
    strengthY_ = strengthY;
    return true;
}

void Shake::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    if (target) startPosition_ = target->getPosition();
    // A xorshift state of zero would stay zero for good, so the lowest bit is forced on.
    jitter_ = static_cast<uint32_t>(eng::Random::next64()) | 1u;
}

float Shake::randomBetween(float low, float high) {
    jitter_ ^= jitter_ << 13;
    jitter_ ^= jitter_ >> 17;
    jitter_ ^= jitter_ << 5;
    // Dropping 8 bits leaves 24, which a float holds exactly; scaled by 2^-24 they give a fraction
    // from 0 to just under 1, so strength 20 spans about -20 to 20.
    return low + (high - low) * static_cast<float>(jitter_ >> 8) * (1.0f / 16777216.0f);
}

void Shake::update(float) {
    if (!target_) return;
    float dx = randomBetween(-strengthX_, strengthX_);
    float dy = randomBetween(-strengthY_, strengthY_);
    target_->setPosition(startPosition_ + eng::Vec2(dx, dy));
}

void Shake::stop() {
    if (target_) target_->setPosition(startPosition_);
    eng::ActionInterval::stop();
}

eng::RefPtr<Shake> Shake::reverse() const {
    return actionWithDuration(duration_, strengthX_, strengthY_);
}

eng::RefPtr<eng::Action> Shake::clone() const {
    return actionWithDuration(duration_, strengthX_, strengthY_);
}
