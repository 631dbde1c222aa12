/*
 * Moves gear between an account's bag list and the slots of a region, keeping the stored wearer
 * and the objects in memory in step. equip() and takeOff() check their input, write the wearer
 * through a SaveTransaction and change slots and bag only once commit() has succeeded. The static
 * helpers turn slot numbers into the region's getters and setters, so both moves share one
 * numbering.
 */
#include "town/GearMove.h"

#include "battle/RegionClass.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"
#include "gear/Gear.h"

#include "engine/Log.h"

#include <algorithm>

Gear* GearMove::wornIn(const RegionClass* region, int slot) {
    if (!region) return nullptr;
    switch (slot) {
        case 0:
            return region->getGearHead();
        case 1:
            return region->getGearShoulder();
        case 2:
            return region->getGearBody();
        case 3:
        case 4:
        case 5:
            // Artifacts are counted from 0 in the region, so slot 4 asks for artifact 4 - 3 = 1.
            return region->getArtifact(slot - FIRST_ARTIFACT);
        default:
            return nullptr;
    }
}

int GearMove::slotOf(const RegionClass* region, const Gear* gear) {
    if (!region || !gear) return -1;
    for (int slot = 0; slot < SLOTS; ++slot)
        if (wornIn(region, slot) == gear) return slot;
    return -1;
}

bool GearMove::fits(int gearType, int slot) {
    switch (gearType) {
        case GEAR_HEAD:
            return slot == 0;
        case GEAR_SHOULDER:
            return slot == 1;
        case GEAR_BODY:
            return slot == 2;
        case GEAR_ARTIFACT:
            return slot >= FIRST_ARTIFACT && slot < SLOTS;
        default:
            return false;
    }
}

void GearMove::setWorn(RegionClass* region, int slot, const eng::RefPtr<Gear>& gear) {
    switch (slot) {
        case 0:
            region->setGearHead(gear);
            break;
        case 1:
            region->setGearShoulder(gear);
            break;
        case 2:
            region->setGearBody(gear);
            break;
        default:
            // Every slot other than 0 to 2 lands here, so callers must pass a slot from 0 to 5;
            // equip() makes sure of it through fits().
            region->setArtifact(gear, slot - FIRST_ARTIFACT);
            break;
    }
}

GearMove::Equipped GearMove::equip(RegionClass* region, Gear* gear, int slot) {
    if (!db_ || !account_ || !region || !gear || !fits(gear->getGearType(), slot) ||
        !gear->isUsableBy(static_cast<int>(region->getType())))
        return {REFUSED, nullptr};
    std::vector<eng::RefPtr<Gear>>& bag = account_->getInventoryGears();
    auto inBag = std::find(bag.begin(), bag.end(), eng::refOf(gear));
    if (inBag == bag.end()) return {REFUSED, nullptr};
    eng::RefPtr<Gear> previous = eng::refOf(wornIn(region, slot));

    // The new wearer and the old occupant's return, together.
    SaveTransaction action(db_, "Gear move");
    db_->updateForGear(gear, region->getID());
    // The wearer -1 means that nobody wears the gear; an empty slot has no second write.
    if (previous) db_->updateForGear(previous.get(), -1);
    if (!action.commit()) {
        eng::log("gear move refused by the save; the gear goes back");
        return {NOT_SAVED, nullptr};
    }
    // Taken before the erase, which ends both the bag's own reference and the use of the iterator.
    eng::RefPtr<Gear> hold = *inBag;
    bag.erase(inBag);
    setWorn(region, slot, hold);
    // The search keeps a gear from standing in the bag list twice.
    if (previous && std::find(bag.begin(), bag.end(), previous) == bag.end()) bag.push_back(previous);
    return {MOVED, previous};
}

GearMove::Outcome GearMove::takeOff(RegionClass* region, int slot) {
    if (!db_ || !account_ || !region) return REFUSED;
    // Keeps the gear referenced while its slot is emptied, until the bag list takes it.
    eng::RefPtr<Gear> gear = eng::refOf(wornIn(region, slot));
    if (!gear) return REFUSED;
    SaveTransaction action(db_, "Gear move");
    db_->updateForGear(gear.get(), -1);
    if (!action.commit()) {
        eng::log("gear move refused by the save; the gear goes back");
        return NOT_SAVED;
    }
    setWorn(region, slot, nullptr);
    std::vector<eng::RefPtr<Gear>>& bag = account_->getInventoryGears();
    if (std::find(bag.begin(), bag.end(), gear) == bag.end()) bag.push_back(gear);
    return MOVED;
}
