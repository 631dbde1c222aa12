#pragma once

#include "gear/SkillTurnBase.h"

#include <string>

class Character;

// What an active gear skill does (TB_GEAR_ACTIVE.TYPE).
enum Active_type : int {
    ACTIVE_SHUFFLE = 0,       // shuffle the adventurer's card row
    ACTIVE_PHYSICAL = 1,      // physical damage to the monster
    ACTIVE_MAGICAL = 2,       // magic damage to the monster
    ACTIVE_PIERCE = 3,        // damage that ignores defence
    ACTIVE_HEAL = 4,          // heal the adventurer
    ACTIVE_EQUIP_WEAPON = 5,  // no effect
};

// An active turn skill of a gear: once charged for its number of turns the
// player uses it from the gear's detail view in battle, to shuffle the card
// row, hurt the monster or heal the adventurer by the skill's stat.
class SkillActive : public SkillTurnBase {
public:
    static eng::RefPtr<SkillActive> create(int id, int refID, const std::string& name, int stat, int turn,
                                           int turnMax, Active_type type);
    static eng::RefPtr<SkillActive> create(const SkillActive* other);

    SkillActive(int id, int refID, const std::string& name, int stat, int turn, int turnMax, Active_type type)
        : SkillTurnBase(id, refID, name, turn, turnMax), stat_(stat), type_(type) {}

    int getSkillType() const override { return SKILL_ACTIVE; }

    int getStat() const { return stat_; }
    void setStat(int stat) { stat_ = stat; }
    Active_type getType() const { return type_; }
    void setType(Active_type type) { type_ = type; }

    // The effect on the fighters alone: the damage types hit the monster
    // (none when the room holds no monster), the heal heals the adventurer.
    // Answers whether the skill had an effect on them; shuffling is the
    // scene's part and answers false here. The skill in the running battle
    // (its picture, the shuffle, the room's reward) is battle/ActiveSkillUse.
    bool applyToFighters(Character* player, Character* monster) const;

    // The detail view's text ("Give physical damage to opponent by %d.\n"), empty for an unknown type.
    std::string getDetailText() const;

private:
    int stat_ = -1;
    Active_type type_ = ACTIVE_EQUIP_WEAPON;
};
