#pragma once

#include "cards/Handable.h"
#include "cards/Throwable.h"
#include "gear/PassiveSkill.h"
#include "gear/PassiveStatStatic.h"
#include "gear/PassiveTrigger.h"

#include "engine/Ref.h"
#include "engine/RefPtr.h"

#include <cstddef>
#include <map>
#include <vector>

// What the account load reads once and hands to every object that needs it,
// so that the load costs a few statements per kind of row instead of a few
// per row: the hand and throw parts of each dictionary card, the passives of
// each dictionary gear (the objects built from them take copies), and the
// rolled stats and turn skills of all owned gear, read by one statement each
// and kept by the owning gear's inventory id in row order. It lives while the
// database manager loads the account, and counts what it handed out for the
// load's one summary line instead of a line a row.
class AccountLoadCache {
public:
    struct CardParts {
        eng::RefPtr<Handable> handable;  // none when the card has no hand part
        eng::RefPtr<Throwable> throwable;
    };
    struct GearPassives {
        eng::RefPtr<PassiveStatStatic> stat;
        eng::RefPtr<PassiveSkill> skill;
        eng::RefPtr<PassiveTrigger> trigger;
    };
    using Owned = std::map<int, std::vector<eng::RefPtr<eng::Ref>>>;

    AccountLoadCache();
    ~AccountLoadCache();
    AccountLoadCache(const AccountLoadCache&) = delete;
    AccountLoadCache& operator=(const AccountLoadCache&) = delete;

    // The parts of a dictionary card or gear read already, or none.
    const CardParts* findCard(int cardId) const;
    CardParts& addCard(int cardId) { return cards_[cardId]; }
    const GearPassives* findGear(int gearId) const;
    GearPassives& addGear(int gearId) { return gears_[gearId]; }

    // The rows of one kind of owned gear part (rolled stats, passes,
    // actives), by inventory id; filled once, by the first gear that asks.
    bool hasOwned(int kind) const { return owned_.count(kind) > 0; }
    Owned& owned(int kind) { return owned_[kind]; }
    const std::vector<eng::RefPtr<eng::Ref>>& ownedOf(int kind, int inventoryId) const;

    // What the load built, for its summary line.
    size_t cardsBuilt = 0, partsHanded = 0, gearBuilt = 0;

private:
    std::map<int, CardParts> cards_;
    std::map<int, GearPassives> gears_;
    std::map<int, Owned> owned_;
};
