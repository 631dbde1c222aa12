#pragma once

#include "engine/RefPtr.h"

#include <vector>

class CustomSprite;

// The shop's stock as the save holds it, read at start-up: the shop row's
// id and reload times and every slot row with the dictionary objects it
// offers (one copy per unit of its quantity). Storage hands it over as it
// stands; the shop fills its shelves from it and decides afterwards, in a
// transaction of its own, whether a side is due for a restock.
struct ShopStock {
    // One slot row: its number, its price and the copies on offer (none when
    // the item is gone from the dictionary or the row holds no item).
    struct SlotRow {
        int id = 0;
        int cost = 0;
        std::vector<eng::RefPtr<CustomSprite>> items;
    };

    int shopID = -1;
    int reloadTimeCard = 0;
    int reloadTimeGear = 0;
    // The pack slots' first rows, when the tables hold one.
    bool hasCardPack = false;
    SlotRow cardPack;
    bool hasGearPack = false;
    SlotRow gearPack;
    // Every item slot row in table order (a row whose number names no slot
    // is passed on as it is; the shop skips it).
    std::vector<SlotRow> cards;
    std::vector<SlotRow> gear;
};
