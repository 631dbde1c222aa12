#pragma once

#include "engine/Ref.h"
#include "engine/RefPtr.h"

#include <string>

// One line of the tutorial's guide talk: who speaks (the name shows only in
// the battle tutorial), the line, which of the two portrait sets speaks, on
// which side it stands, the portrait's picture number, and whether the line
// brings up the next highlight picture (and lifts the screen's dimming).
class TutorialTalk : public eng::Ref {
public:
    static eng::RefPtr<TutorialTalk> create(const std::string& talker, const std::string& talk,
                                            bool character, bool position, int face, bool callArrow);

    const std::string& getTalker() const { return talker_; }
    const std::string& getTalk() const { return talk_; }
    bool getCharacter() const { return character_; }
    bool getPosition() const { return position_; }  // false: at the left, true: at the right
    int getFace() const { return face_; }
    bool getCallArrow() const { return callArrow_; }

private:
    TutorialTalk() = default;

    std::string talker_;
    std::string talk_;
    bool character_ = false;
    bool position_ = false;
    int face_ = 0;
    bool callArrow_ = false;
};
