#pragma once

#include "engine/Ref.h"
#include "engine/RefPtr.h"

#include <string>

// A skill-up passive of a dictionary gear (a row of TB_GEAR_PASSIVE_SKILLUP):
// the skill card it would raise and by how much. The gear carries it and the
// detail view shows its name; no rule applies it.
class PassiveSkill : public eng::Ref {
public:
    static eng::RefPtr<PassiveSkill> create(int id, const std::string& name, int stat, int skillRefID);
    static eng::RefPtr<PassiveSkill> create(const PassiveSkill* other);

    PassiveSkill(int id, const std::string& name, int stat, int skillRefID)
        : id_(id), passiveName_(name), stat_(stat), skillRefID_(skillRefID) {}

    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    const std::string& getPassiveName() const { return passiveName_; }
    void setPassiveName(const std::string& name) { passiveName_ = name; }
    int getStat() const { return stat_; }
    void setStat(int stat) { stat_ = stat; }
    int getSkillRefID() const { return skillRefID_; }
    void setSkillRefID(int id) { skillRefID_ = id; }

private:
    int id_ = -1;
    std::string passiveName_;
    int stat_ = 0;
    int skillRefID_ = -1;
};
