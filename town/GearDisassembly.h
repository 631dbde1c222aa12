#pragma once

class Account;
class DatabaseManager;
class RegionClass;

// Destroying an owned gear for dust, the disassembly confirmation's action:
// the gear is found wherever the account holds it (the bag, or a slot of an
// adventurer), its row is deleted and the dust paid, both in one
// transaction; only then does it leave the bag or its slot. A gear the
// account does not hold, or a deletion the save refuses, changes nothing
// and pays nothing. Every gear pays the same, whatever its tier. The
// figure's pictures are the screen's: the result says which slot emptied.
class GearDisassembly {
public:
    static constexpr int DUST_PER_GEAR = 10;

    enum Outcome {
        DESTROYED,  // the row gone, the dust paid, the gear out of the bag or its slot
        NOT_OWNED,  // no such gear is the account's: nothing written
        NOT_SAVED,  // the save refused the deletion or the dust: nothing changed
    };
    struct Result {
        Outcome outcome;
        RegionClass* wearer;  // who wore it (none: it lay in the bag)
        int slot;             // the slot it left (GearMove's numbering), -1 from the bag
    };

    GearDisassembly(DatabaseManager* db, Account* account) : db_(db), account_(account) {}

    Result run(int gearID);

private:
    DatabaseManager* db_;
    Account* account_;
};
