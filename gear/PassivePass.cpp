/*
 * Creates and copies pass skills and supplies their detail text.
 */
#include "gear/PassivePass.h"

eng::RefPtr<PassivePass> PassivePass::create(int id, int refID, const std::string& name, int targetID,
                                             int turn, int turnMax) {
    return eng::makeRef<PassivePass>(id, refID, name, targetID, turn, turnMax);
}

// The copy keeps the current turn as well as the maximum, so a partly elapsed wait is preserved.
// Null gives null.
eng::RefPtr<PassivePass> PassivePass::create(const PassivePass* other) {
    if (!other) return nullptr;
    return create(other->getID(), other->getRefID(), other->getSkillName(), other->targetID_,
                  other->getTurn(), other->getTurnMax());
}

// Keyed by the skill's dictionary id, not by its target event. The results are string literals, so
// callers must not free them.
const char* PassivePass::getDetailText(int refID) {
    switch (refID) {
        case 0:
            return "Fix the blocked road without penalty.\n";
        case 1:
            return "Unlock the box without a key.\n";
        case 2:
            return "Solve the spider web without penalty.\n";
        case 3:
            return "Restore all HP using Holy Grail without Holy water.\n";
        default:
            return "";
    }
}
