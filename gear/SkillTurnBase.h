#pragma once

#include "engine/Ref.h"
#include "engine/RefPtr.h"

#include <string>

// The two kinds of turn skill, as getSkillType() answers them.
enum SkillTurnType : int {
    SKILL_ACTIVE = 0,  // SkillActive
    SKILL_PASS = 1,    // PassivePass
};

// A gear skill that charges turn by turn: it is runnable once its turn has
// reached its maximum, and using it sets the turn back. The row id is that of
// the owned item's skill row (TB_GEAR_INVENTORY_ACTIVE or
// TB_GEAR_INVENTORY_PASSIVE_PASS), -1 for a dictionary skill; the ref id is
// the dictionary skill's.
class SkillTurnBase : public eng::Ref {
public:
    ~SkillTurnBase() override = default;
    virtual int getSkillType() const = 0;

    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    int getRefID() const { return refID_; }
    void setRefID(int id) { refID_ = id; }
    const std::string& getSkillName() const { return skillName_; }
    void setSkillName(const std::string& name) { skillName_ = name; }
    int getTurn() const { return turn_; }
    void setTurn(int turn) { turn_ = turn; }
    int getTurnMax() const { return turnMax_; }

    void addTurn();             // one turn nearer, stopping at the maximum
    bool runableSkill() const;  // turn has reached the maximum

protected:
    SkillTurnBase() = default;
    SkillTurnBase(int id, int refID, const std::string& name, int turn, int turnMax)
        : id_(id), refID_(refID), skillName_(name), turn_(turn), turnMax_(turnMax) {}

private:
    int id_ = -1;
    int refID_ = -1;
    std::string skillName_;
    int turn_ = -1;
    int turnMax_ = -1;
};
