// The DatabaseManager operations of the shop: reading the stored stock and
// the reload times, and storing them. Which side restocks is the shop's
// decision, made after the load.
#include "db/DatabaseManager.h"

#include "cards/Card.h"
#include "db/SaveRange.h"
#include "db/Statement.h"
#include "engine/Log.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"
#include "shop/Slot.h"

#include <cstdio>
#include <string>

namespace {

// The dictionary id of the slot's first item, whatever its kind.
int firstRefID(const Slot* slot) {
    // No item gives -1, the same id that an unknown kind gets below.
    CustomSprite* item = slot->getFirstItem();
    if (!item) return -1;
    // The casts are unchecked, so each detail type must stand for exactly the class named in its
    // case. copyOf relies on the same numbering.
    switch (item->getDetailType()) {
        case 0:
            return static_cast<Card*>(item)->getRefID();
        case 1:
            return static_cast<CardPack*>(item)->getRefID();
        case 2:
            return static_cast<Gear*>(item)->getRefID();
        case 3:
            return static_cast<GearPack*>(item)->getRefID();
        default:
            return -1;
    }
}

// A copy of a dictionary object of the same kind, for the quantity of a slot.
eng::RefPtr<CustomSprite> copyOf(CustomSprite* item) {
    // An unknown kind gives null, and the loader then adds no copy to the slot.
    switch (item->getDetailType()) {
        case 0:
            return Card::createCard(static_cast<Card*>(item));
        case 1:
            return CardPack::createCardPack(static_cast<CardPack*>(item));
        case 2:
            return Gear::createGear(static_cast<Gear*>(item));
        case 3:
            return GearPack::createGearPack(static_cast<GearPack*>(item));
        default:
            return nullptr;
    }
}

// One stored slot table: its name, the column of its item, and where its
// offers come from in the dictionary.
struct SlotTable {
    // Used for log and range messages only; the SQL texts below carry the table name themselves.
    const char* table;
    // The loader reads by position: row ID at 0, item id at 1, QUANTITY at 2 and COST at 3. Every
    // table's text must keep that order.
    const char* select;  // the slot rows of a shop
    const char* item;    // the offered object by id
    // Tells select() what to build from the item query, so it has to change together with the
    // columns of that query.
    Request kind;
    const char* missing;  // logged when a pack table has no row; none for item slots
};

const SlotTable kCardPackSlots = {
    "TB_SHOP_CARDPACK_SLOT",
    "select ID, CARDPACK_ID, QUANTITY, COST from TB_SHOP_CARDPACK_SLOT where SHOP_ID=?",
    "select ID, TYPE from TB_CARDPACK where ID=?", CARDPACK_DEFINE, "cardpack slot select error!"};
const SlotTable kCardSlots = {
    "TB_SHOP_CARD_SLOT", "select ID, CARD_ID, QUANTITY, COST from TB_SHOP_CARD_SLOT where SHOP_ID=?",
    "select ID, NAME, PATH_IMG, TYPE, USING_CLASS from TB_CARD where ID=?", CARD_DEFINE, nullptr};
const SlotTable kGearPackSlots = {
    "TB_SHOP_GEARPACK_SLOT",
    "select ID, GEARPACK_ID, QUANTITY, COST from TB_SHOP_GEARPACK_SLOT where SHOP_ID=?",
    "select ID from TB_GEARPACK where ID=?", GEARPACK_DEFINE, "gearpack slot select error!"};
const SlotTable kGearSlots = {
    "TB_SHOP_GEAR_SLOT", "select ID, GEAR_ID, QUANTITY, COST from TB_SHOP_GEAR_SLOT where SHOP_ID=?",
    "select ID, NAME, STAT, TYPE, TIER, USABLE, PATH, TAKE, ZORDER, ERASE_DEFAULT from TB_GEAR where ID=?",
    GEAR_DEFINE, nullptr};

}  // namespace

// Reads the shop row first because its ID selects the rows of all four slot tables. If that read
// fails, the error is logged and the slot queries still run with the shopID that ShopStock starts
// with.
ShopStock DatabaseManager::selectShop() {
    ShopStock stock;
    {
        Statement row(connection_,
                      "select ID, RELOAD_TIME_CARD, RELOAD_TIME_GEAR from TB_SHOP where ACCOUNT_ID=?",
                      {"guest"});
        lastResultCode_ = row.getResultCode();
        if (!row.isPrepared()) {
            eng::log("select error!");
        } else if (row.step()) {
            RowReader r = row.row();
            stock.shopID = r.getInt(0);
            stock.reloadTimeCard =
                SaveRange::read(r, 1, SaveRange::kClock, "TB_SHOP", "RELOAD_TIME_CARD", r.getInt64(0));
            stock.reloadTimeGear =
                SaveRange::read(r, 2, SaveRange::kClock, "TB_SHOP", "RELOAD_TIME_GEAR", r.getInt64(0));
        } else {
            eng::log("shop select error!");
        }
    }

    // One pass over a slot table; a pack table gives its first row only.
    auto loadSlots = [&](const SlotTable& t, std::vector<ShopStock::SlotRow>& rows) {
        forEachRow(t.select, {stock.shopID}, t.table, [&](const RowReader& r) {
            // Later rows of a pack table are passed over one by one; the return leaves this
            // callback, not the whole pass.
            if (t.missing && !rows.empty()) return;
            ShopStock::SlotRow row;
            row.id = r.getInt(0);
            // A price below nothing would pay the player: such a slot
            // sells nothing until the next restock.
            if (r.getInt64(3) < 0) {
                eng::log("%s.COST of row %lld holds %lld; the slot sells nothing until the next restock",
                         t.table, static_cast<long long>(r.getInt64(0)),
                         static_cast<long long>(r.getInt64(3)));
                // The row is kept with its id but without items, so the slot itself still reaches
                // the shop.
                rows.push_back(std::move(row));
                return;
            }
            // Negative prices have already left above, so only zero or more gets to this range
            // check.
            row.cost = SaveRange::read(r, 3, SaveRange::kPrice, t.table, "COST", r.getInt64(0));
            const int quantity = SaveRange::read(r, 2, SaveRange::kCount, t.table, "QUANTITY", r.getInt64(0));
            // An emptied slot is stored as item -1 with quantity 0, so it stops here without a
            // dictionary lookup and is added as a row with no items.
            if (!r.isNull(1) && quantity > 0) {
                auto objects = select(t.item, {r.getInt(1)}, t.kind);
                if (objects) {
                    if (auto first = objects->front().cast<CustomSprite>()) {
                        row.items.push_back(first);
                        // The dictionary object itself is the first item, so counting starts at 1:
                        // a quantity of 3 gives that object and two copies.
                        for (int n = 1; n < quantity; ++n)
                            if (eng::RefPtr<CustomSprite> copy = copyOf(first.get()))
                                row.items.push_back(copy);
                    }
                }
            }
            rows.push_back(std::move(row));
        });
        // Only the pack tables report having no row; for cards and gear an empty table passes
        // silently.
        if (t.missing && rows.empty()) eng::log("%s", t.missing);
    };

    std::vector<ShopStock::SlotRow> packRows;
    loadSlots(kCardPackSlots, packRows);
    if (!packRows.empty()) {
        stock.hasCardPack = true;
        // Moving the row out leaves packRows with one emptied element, not with size zero.
        stock.cardPack = std::move(packRows.front());
    }
    loadSlots(kCardSlots, stock.cards);
    // Without this the leftover card pack row would make loadSlots skip every gear pack row, and
    // hasGearPack would be set from that emptied row.
    packRows.clear();
    loadSlots(kGearPackSlots, packRows);
    if (!packRows.empty()) {
        stock.hasGearPack = true;
        stock.gearPack = std::move(packRows.front());
    }
    loadSlots(kGearSlots, stock.gear);
    return stock;
}

// Both times are written together and the row is found by account, not by shop id, so a caller
// changing one time must pass the current value of the other.
bool DatabaseManager::updateShopTimes(int reloadTimeCard, int reloadTimeGear) {
    if (executeUpdate("update TB_SHOP set RELOAD_TIME_CARD=?, RELOAD_TIME_GEAR=? where ACCOUNT_ID=?",
                      {reloadTimeCard, reloadTimeGear, "guest"})) {
        eng::log("Successed update type : Shop");
        return true;
    }
    eng::log("error code : %d, error msg : %s", lastResultCode_, lastErrorMessage_.c_str());
    return false;
}

// Stores one side of the shop: 1 writes the card pack and card tables, 2 the gear pack and gear
// tables. Any other value, or a null pack slot, returns false before anything is written.
bool DatabaseManager::updateShopSlots(int what, const Slot* packSlot,
                                      const std::vector<const Slot*>& itemSlots) {
    if ((what != 1 && what != 2) || !packSlot) return false;
    const bool cards = what == 1;
    // A slot row: its first item, the copies left and the price; -1, 0, 0 when empty.
    auto write = [this](const char* sql, const Slot* slot, bool pack, const std::string& done) {
        const bool empty = slot->isEmpty();
        // A filled pack slot is stored as 1 whatever its own quantity says; card and gear slots
        // store their real count.
        const int quantity = empty ? 0 : (pack ? 1 : slot->getQuantity());
        // The values follow the placeholders of all four update texts: item id, quantity, cost,
        // then the row ID.
        if (executeUpdate(
                sql, {empty ? -1 : firstRefID(slot), quantity, empty ? 0 : slot->getCost(), slot->getID()})) {
            eng::log("%s", done.c_str());
            return true;
        }
        eng::log("error code : %d, error msg : %s", lastResultCode_, lastErrorMessage_.c_str());
        return false;
    };
    bool ok =
        write(cards ? "update TB_SHOP_CARDPACK_SLOT set CARDPACK_ID=?, QUANTITY=?, COST=? where ID=?"
                    : "update TB_SHOP_GEARPACK_SLOT set GEARPACK_ID=?, QUANTITY=?, COST=? where ID=?",
              packSlot, true,
              cards ? "Successed update type : CardPack Slot" : "Successed update type : GearPack Slot");
    for (const Slot* slot : itemSlots) {
        // A null entry is skipped and does not turn the result to false.
        if (!slot) continue;
        // The fixed text is 36 characters and an int takes at most 11, so with the terminator 48
        // of the 64 bytes are enough.
        char done[64];
        std::snprintf(
            done, sizeof done,
            cards ? "Successed update type : Card Slot - %d" : "Successed update type : Gear Slot - %d",
            slot->getID());
        // The write stands before the && so that it runs even after an earlier slot failed; with
        // ok first, one failure would leave the remaining slots unsaved. The result is true only
        // when every write succeeded.
        ok = write(cards ? "update TB_SHOP_CARD_SLOT set CARD_ID=?, QUANTITY=?, COST=? where ID=?"
                         : "update TB_SHOP_GEAR_SLOT set GEAR_ID=?, QUANTITY=?, COST=? where ID=?",
                   slot, false, done) &&
             ok;
    }
    return ok;
}
