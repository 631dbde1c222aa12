/*
 * Finds one owned gear by its id, looking through the bag first and then the slots of the
 * account's adventurers. The row's deletion and the dust payment go into one commit, and the gear
 * leaves its list or slot after that commit succeeds. A refused save therefore has just the dust
 * balance to put back in memory.
 */
#include "town/GearDisassembly.h"

#include "battle/RegionClass.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"
#include "gear/Gear.h"
#include "town/GearMove.h"

#include "engine/Log.h"

#include <algorithm>

GearDisassembly::Result GearDisassembly::run(int gearID) {
    Result result{NOT_OWNED, nullptr, -1};
    if (!db_ || !account_ || gearID < 0) return result;
    std::vector<eng::RefPtr<Gear>>& bag = account_->getInventoryGears();
    auto inBag = std::find_if(bag.begin(), bag.end(),
                              [gearID](const eng::RefPtr<Gear>& g) { return g && g->getID() == gearID; });
    eng::RefPtr<Gear> gear = inBag != bag.end() ? *inBag : nullptr;
    if (!gear) {
        for (const eng::RefPtr<RegionClass>& region : account_->getRegions()) {
            if (!region) continue;
            for (int slot = 0; slot < GearMove::SLOTS && !gear; ++slot) {
                Gear* worn = GearMove::wornIn(region.get(), slot);
                if (worn && worn->getID() == gearID) {
                    gear = eng::refOf(worn);
                    result.wearer = region.get();
                    result.slot = slot;
                }
            }
            if (gear) break;
        }
    }
    if (!gear) {
        eng::log("gear disassembly error...");
        return result;
    }

    // Kept because addDust changes the balance before the commit is known to hold; a refused
    // commit sets it back to this value.
    const int dustBefore = account_->getDust();
    SaveTransaction action(db_, "Gear disassembly");
    db_->delete_row(GEAR, gear->getID());
    account_->addDust(DUST_PER_GEAR);
    if (!action.commit()) {
        account_->setDust(dustBefore);
        return {NOT_SAVED, nullptr, -1};
    }
    if (result.wearer) {
        GearMove::setWorn(result.wearer, result.slot, nullptr);
    } else {
        // Without a wearer the gear was found in the bag above, so this search has an element to
        // erase.
        bag.erase(std::find(bag.begin(), bag.end(), gear));
    }
    result.outcome = DESTROYED;
    return result;
}
