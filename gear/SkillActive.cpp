/*
 * Carries out a gear skill's direct effect on the fighters and words that effect for the player.
 * Both methods switch on the same type, so a new type needs a case in each. Charging is left to
 * the base class: nothing here checks or resets the turn.
 */
#include "gear/SkillActive.h"

#include "cards/Character.h"

eng::RefPtr<SkillActive> SkillActive::create(int id, int refID, const std::string& name, int stat, int turn,
                                             int turnMax, Active_type type) {
    return eng::makeRef<SkillActive>(id, refID, name, stat, turn, turnMax, type);
}

eng::RefPtr<SkillActive> SkillActive::create(const SkillActive* other) {
    if (!other) return nullptr;
    // Rebuilds from the source's values, charge included, so a half charged skill yields a half
    // charged copy.
    return create(other->getID(), other->getRefID(), other->getSkillName(), other->stat_, other->getTurn(),
                  other->getTurnMax(), other->type_);
}

bool SkillActive::applyToFighters(Character* player, Character* monster) const {
    switch (type_) {
        case ACTIVE_PHYSICAL:
            if (!monster) return false;
            // The first argument carries physical damage and the second magical.
            monster->subHp(stat_, 0);
            return true;
        case ACTIVE_MAGICAL:
            if (!monster) return false;
            monster->subHp(0, stat_);
            return true;
        case ACTIVE_PIERCE:
            if (!monster) return false;
            // Defence is added up front to cancel its deduction: stat 12 against defence 5 sends
            // 17, so 12 gets through.
            monster->subHp(stat_ + monster->getTotalDef(), 0);
            return true;
        case ACTIVE_HEAL:
            if (!player) return false;
            player->addHp(stat_);
            player->updateInformation();
            return true;
        // Shuffle and weapon skills land here, as they touch neither fighter.
        default:
            return false;
    }
}

std::string SkillActive::getDetailText() const {
    const std::string amount = std::to_string(stat_);
    switch (type_) {
        case ACTIVE_SHUFFLE:
            return "Shuffle the your deck.\n";
        case ACTIVE_PHYSICAL:
            return "Give physical damage to opponent by " + amount + ".\n";
        case ACTIVE_MAGICAL:
            return "Give magical damage to opponent by " + amount + ".\n";
        case ACTIVE_PIERCE:
            return "Give defense Ignore damage to opponent by " + amount + ".\n";
        case ACTIVE_HEAL:
            return "Recover my own HP by " + amount + ".\n";
        case ACTIVE_EQUIP_WEAPON:
            return "Equip one of weapon card in deck.\n";
        default:
            return "";
    }
}
