/*
 * Keeps the speed setting in range on reading and writing, and turns it into the time scale of the
 * engine's action manager. A stored speed has no effect on the engine until apply() or set() hands
 * it over.
 */
#include "app/AnimationSpeed.h"

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <algorithm>

int AnimationSpeed::get() {
    int stored = eng::SettingsStore::getInstance().getIntegerForKey(KEY_SPEED, SPEED_MIN);
    int speed = std::clamp(stored, SPEED_MIN, SPEED_MAX);
    if (speed != stored) eng::log("Animation speed: the stored %d is read as %d", stored, speed);
    return speed;
}

void AnimationSpeed::set(int speed) {
    // Clamped before both uses, so the store and the engine agree: 5 is kept as 2 and gives a
    // scale of 2.0.
    speed = std::clamp(speed, SPEED_MIN, SPEED_MAX);
    eng::SettingsStore::getInstance().setIntegerForKey(KEY_SPEED, speed);
    eng::Director::getInstance()->getActionManager()->setTimeScale(static_cast<float>(speed));
}

int AnimationSpeed::next(int speed) {
    return speed >= SPEED_MAX ? SPEED_MIN : speed + 1;
}

void AnimationSpeed::apply() {
    eng::Director::getInstance()->getActionManager()->setTimeScale(static_cast<float>(get()));
}

const char* AnimationSpeed::label(int speed) {
    return speed >= SPEED_MAX ? "Speed 2x" : "Speed 1x";
}
