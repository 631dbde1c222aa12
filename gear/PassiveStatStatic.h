#pragma once

#include "gear/PassiveStat.h"

#include "engine/Ref.h"
#include "engine/RefPtr.h"

#include <string>

// A fixed stat bonus that belongs to a dictionary gear (a row of
// TB_GEAR_PASSIVE_STATIC_STAT, such as a ring's "ATTACK + " 4). Its name is
// a display label to which the value is appended.
class PassiveStatStatic : public eng::Ref {
public:
    static eng::RefPtr<PassiveStatStatic> create(int id, const std::string& name, int stat,
                                                 Selector_Stat selector);
    static eng::RefPtr<PassiveStatStatic> create(const PassiveStatStatic* other);

    PassiveStatStatic(int id, const std::string& name, int stat, Selector_Stat selector)
        : id_(id), passiveName_(name), stat_(stat), selector_(selector) {}

    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    const std::string& getPassiveName() const { return passiveName_; }
    void setPassiveName(const std::string& name) { passiveName_ = name; }
    Selector_Stat getSelector() const { return selector_; }
    void setSelector(Selector_Stat selector) { selector_ = selector; }
    int getStat() const { return stat_; }
    void setStat(int stat) { stat_ = stat; }
    // As PassiveStat::getStat(s).
    int getStat(Selector_Stat s) const { return PassiveStat::statFor(selector_, stat_, s); }

private:
    int id_ = -1;
    std::string passiveName_;
    int stat_ = 0;
    Selector_Stat selector_ = SELECT_NONE;
};
