/*
 * Creates skill-up passives; copying builds an independent object from the four fields, and a null
 * source gives null.
 */
#include "gear/PassiveSkill.h"

eng::RefPtr<PassiveSkill> PassiveSkill::create(int id, const std::string& name, int stat, int skillRefID) {
    return eng::makeRef<PassiveSkill>(id, name, stat, skillRefID);
}

eng::RefPtr<PassiveSkill> PassiveSkill::create(const PassiveSkill* other) {
    if (!other) return nullptr;
    return create(other->id_, other->passiveName_, other->stat_, other->skillRefID_);
}
