/*
 * Turns an action's progress into a number of visible letters on a label. startWithTarget() counts
 * the letters and hides them, update() uncovers more as the fraction grows, and stop() shows the
 * whole text; valid_ keeps the last two off nodes that are not labels.
 */
#include "quests/TypeWriting.h"

#include "engine/Label.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>

eng::RefPtr<TypeWriting> TypeWriting::create(float duration) {
    return eng::RefPtr<TypeWriting>(new TypeWriting(duration));
}

int TypeWriting::lettersShown(int letters, float fraction) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // Rounds down: 10 letters at 0.55 show 5. The clamp keeps the count between 0 and the text's
    // length.
    return static_cast<int>(std::floor(static_cast<double>(letters) * fraction + 1e-9));
}

eng::RefPtr<eng::Action> TypeWriting::clone() const {
    return create(duration_);
}

eng::RefPtr<eng::Action> TypeWriting::reverse() const {
    eng::log("TypeWriting doesn't support the 'reverse' method");
    return {};
}

void TypeWriting::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    auto* label = dynamic_cast<eng::Label*>(target);
    if (!label) {
        eng::log("TypeWriting can only be used on a Label");
        valid_ = false;
        return;
    }
    letterCount_ = label->getLetterCount();
    label->setVisibleLetterCount(0);
    nextLetter_ = 1;
    valid_ = true;
}

void TypeWriting::update(float t) {
    if (!valid_) return;
    auto* label = static_cast<eng::Label*>(target_);
    int shown = lettersShown(letterCount_, t);
    // nextLetter_ is the smallest count worth drawing. After 4 letters it is 5, so frames that
    // still compute 4 leave the label alone, and the count never shrinks.
    if (shown < nextLetter_) return;
    nextLetter_ = shown + 1;
    label->setVisibleLetterCount(shown);
}

void TypeWriting::stop() {
    // Done before the base class's stop, while target_ is still set.
    if (valid_ && target_) static_cast<eng::Label*>(target_)->setVisibleLetterCount(-1);
    eng::ActionInterval::stop();
}
