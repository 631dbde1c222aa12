#pragma once

#include "engine/ActionInterval.h"

// Types a label's text out letter by letter over the action's duration: the
// letters appear strictly in order, several in one frame when a frame is long,
// and the whole text shows when the action stops. The story talk types each
// line with it; the tutorial's guide talk reuses it. Only a label can be
// typed: on any other node the action is marked invalid and changes nothing.
class TypeWriting : public eng::ActionInterval {
public:
    static eng::RefPtr<TypeWriting> create(float duration);

    // The letters shown after `elapsed` of `duration` for a text of `letters`
    // letters: floor(letters x elapsed fraction).
    static int lettersShown(int letters, float fraction);

    eng::RefPtr<eng::Action> clone() const override;
    // Typing cannot run backwards: logs it and returns none.
    eng::RefPtr<eng::Action> reverse() const;

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    void stop() override;

    bool isValid() const { return valid_; }
    int getLetterCount() const { return letterCount_; }
    int getNextLetter() const { return nextLetter_; }

private:
    explicit TypeWriting(float duration) : eng::ActionInterval(duration) {}

    int letterCount_ = 0;
    int nextLetter_ = 1;
    bool valid_ = false;
};
