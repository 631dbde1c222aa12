#pragma once

#include "engine/RefPtr.h"

class Account;
class DatabaseManager;
class Gear;
class RegionClass;

// A gear's move on the gear screen, as one action: a bag gear put on into
// one of the adventurer's six slots (0 head, 1 shoulder, 2 body, 3 to 5 the
// artifacts), its previous occupant going back to the bag, or a worn gear
// taken off into the bag. The wearers are written first, in one
// transaction; only when the save took them do the slots and the account's
// bag list change, so the bag list holds exactly the gear nobody wears and
// a refused move changes nothing. The figure's pictures are the screen's.
class GearMove {
public:
    static constexpr int SLOTS = 6;
    static constexpr int FIRST_ARTIFACT = 3;

    enum Outcome {
        MOVED,      // in the file, the slots and the bag list
        REFUSED,    // against the rules (a slot that does not take the gear, a gear not in the bag): nothing
                    // written
        NOT_SAVED,  // the save refused a wearer: nothing changed
    };
    struct Equipped {
        Outcome outcome;
        eng::RefPtr<Gear> previous;  // the gear the slot held before, now in the bag
    };

    // The gear in the slot, or none.
    static Gear* wornIn(const RegionClass* region, int slot);
    // The slot of a worn gear (-1: the adventurer does not wear it).
    static int slotOf(const RegionClass* region, const Gear* gear);
    // Puts the gear into the slot of the adventurer (none empties it), in memory only.
    static void setWorn(RegionClass* region, int slot, const eng::RefPtr<Gear>& gear);
    // Whether the slot takes a gear of the type (head, shoulder, body in their
    // own slots, an artifact in any of the three artifact slots).
    static bool fits(int gearType, int slot);

    GearMove(DatabaseManager* db, Account* account) : db_(db), account_(account) {}

    // Puts the bag gear on into the slot.
    Equipped equip(RegionClass* region, Gear* gear, int slot);
    // Takes the gear in the slot off into the bag.
    Outcome takeOff(RegionClass* region, int slot);

private:
    DatabaseManager* db_;
    Account* account_;
};
