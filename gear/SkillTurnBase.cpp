#include "gear/SkillTurnBase.h"

#include <algorithm>

// From 2 of 3 this gives 3, then stays there.
void SkillTurnBase::addTurn() {
    turn_ = std::min(turn_ + 1, turnMax_);
}

bool SkillTurnBase::runableSkill() const {
    return turn_ == turnMax_;
}
