#pragma once

#include "gear/SkillTurnBase.h"

#include <string>

// A pass skill of a gear: a charge that lets the adventurer overcome one kind
// of dungeon event (the target, a TB_D_EVENT id) without its usual cost
// (DungeonEvent::successDungeonPass spends it).
class PassivePass : public SkillTurnBase {
public:
    static eng::RefPtr<PassivePass> create(int id, int refID, const std::string& name, int targetID, int turn,
                                           int turnMax);
    static eng::RefPtr<PassivePass> create(const PassivePass* other);

    PassivePass(int id, int refID, const std::string& name, int targetID, int turn, int turnMax)
        : SkillTurnBase(id, refID, name, turn, turnMax), targetID_(targetID) {}

    int getSkillType() const override { return SKILL_PASS; }

    int getTargetID() const { return targetID_; }
    void setTargetID(int id) { targetID_ = id; }

    // The detail view's text by dictionary id, empty for the others.
    static const char* getDetailText(int refID);

private:
    int targetID_ = -1;
};
