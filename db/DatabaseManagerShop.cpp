// The DatabaseManager operations of the shop: loading the stock and the
// reload times at start-up, and storing them.
#include "db/DatabaseManager.h"

#include "cards/Card.h"
#include "db/SaveRange.h"
#include "db/Statement.h"
#include "engine/Log.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"
#include "shop/Shop.h"

#include <string>

namespace {

std::string str(int value) {
    return std::to_string(value);
}

// The dictionary id of the slot's first item, whatever its kind.
int firstRefID(const Slot* slot) {
    CustomSprite* item = slot->getFirstItem();
    if (!item) return -1;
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

// Fills the slot with `quantity` copies of the object `select` finds.
void fillSlot(DatabaseManager* db, Slot* slot, const std::string& select, Request kind, int quantity) {
    if (quantity <= 0) return;
    auto objects = db->select(select, kind);
    if (!objects) return;
    auto first = objects->front().cast<CustomSprite>();
    if (!first) return;
    slot->addItem(first);
    for (int n = 1; n < quantity; ++n)
        if (eng::RefPtr<CustomSprite> copy = copyOf(first.get())) slot->addItem(copy);
}

}  // namespace

void DatabaseManager::selectShop(Shop* shop) {
    if (!shop) return;
    shop->clear();
    shop->setShopID(-1);
    {
        Statement row(connection_,
                      "select ID, RELOAD_TIME_CARD, RELOAD_TIME_GEAR from TB_SHOP where ACCOUNT_ID='guest'");
        lastResultCode_ = row.getResultCode();
        if (!row.isPrepared()) {
            eng::log("select error!");
        } else if (row.step()) {
            RowReader r = row.row();
            shop->setShopID(r.getInt(0));
            shop->setReloadTimeCard(
                SaveRange::read(r, 1, SaveRange::kClock, "TB_SHOP", "RELOAD_TIME_CARD", r.getInt64(0)));
            shop->setReloadTimeGear(
                SaveRange::read(r, 2, SaveRange::kClock, "TB_SHOP", "RELOAD_TIME_GEAR", r.getInt64(0)));
        } else {
            eng::log("shop select error!");
        }
    }
    int now = Shop::now();
    std::string shopID = str(shop->getShopID());

    // One pass over a slot table: every row is handed its slot (none skips it).
    auto loadSlots = [&](const char* table, const char* packError, const std::function<Slot*(int)>& slotOf,
                         const std::string& select, Request kind) {
        bool any = false;
        forEachRow(
            std::string("select * from ") + table + " where SHOP_ID=" + shopID, table,
            [&](const RowReader& r) {
                // Columns: ID, item id, QUANTITY, COST, SHOP_ID.
                Slot* slot = slotOf(r.getInt(0));
                if (!slot || (packError && any)) return;
                any = true;
                // A price below nothing would pay the player: such a
                // slot sells nothing until the next restock.
                if (r.getInt64(3) < 0) {
                    eng::log("%s.COST of row %lld holds %lld; the slot sells nothing until the next restock",
                             table, static_cast<long long>(r.getInt64(0)),
                             static_cast<long long>(r.getInt64(3)));
                    slot->setCost(0);
                    return;
                }
                slot->setCost(SaveRange::read(r, 3, SaveRange::kPrice, table, "COST", r.getInt64(0)));
                int quantity = SaveRange::read(r, 2, SaveRange::kCount, table, "QUANTITY", r.getInt64(0));
                if (!r.isNull(1)) fillSlot(this, slot, select + str(r.getInt(1)), kind, quantity);
            });
        if (packError && !any) eng::log("%s", packError);
    };

    loadSlots(
        "TB_SHOP_CARDPACK_SLOT", "cardpack slot select error!",
        [shop](int) { return shop->getCardPackSlot(); },
        "select * from TB_CARDPACK where ID=", CARDPACK_DEFINE);
    loadSlots(
        "TB_SHOP_CARD_SLOT", nullptr, [shop](int id) { return shop->getCardSlot(id); },
        "select * from TB_CARD where ID=", CARD_DEFINE);
    shop->checkReload(SHOP_CARD, now);

    loadSlots(
        "TB_SHOP_GEARPACK_SLOT", "gearpack slot select error!",
        [shop](int) { return shop->getGearPackSlot(); },
        "select * from TB_GEARPACK where ID=", GEARPACK_DEFINE);
    loadSlots(
        "TB_SHOP_GEAR_SLOT", nullptr, [shop](int id) { return shop->getGearSlot(id); },
        "select * from TB_GEAR where ID=", GEAR_DEFINE);
    shop->checkReload(SHOP_GEAR, now);
}

bool DatabaseManager::updateShop(Shop* shop, int what) {
    if (!shop) return false;
    auto write = [this](const std::string& sql, const std::string& done) {
        if (executeUpdate(sql)) {
            eng::log("%s", done.c_str());
            return true;
        }
        eng::log("error code : %d, error msg : %s", lastResultCode_, lastErrorMessage_.c_str());
        return false;
    };
    // A slot row: its first item, the copies left and the price; -1, 0, 0 when empty.
    auto slotRow = [](const char* table, const char* column, const Slot* slot, bool pack) {
        bool empty = slot->isEmpty();
        int quantity = empty ? 0 : (pack ? 1 : slot->getQuantity());
        return std::string("update ") + table + " set " + column + "=" + str(empty ? -1 : firstRefID(slot)) +
               ", " + "QUANTITY=" + str(quantity) + ", " + "COST=" + str(empty ? 0 : slot->getCost()) +
               " where ID=" + str(slot->getID());
    };
    switch (what) {
        case 0:
            return write(
                std::string("update TB_SHOP set ") + "RELOAD_TIME_CARD=" + str(shop->getReloadTimeCard()) +
                    ", " + "RELOAD_TIME_GEAR=" + str(shop->getReloadTimeGear()) + " where ACCOUNT_ID='guest'",
                "Successed update type : Shop");
        case 1:
        case 2: {
            bool cards = what == 1;
            ShopSelector side = cards ? SHOP_CARD : SHOP_GEAR;
            bool ok = write(
                slotRow(cards ? "TB_SHOP_CARDPACK_SLOT" : "TB_SHOP_GEARPACK_SLOT",
                        cards ? "CARDPACK_ID" : "GEARPACK_ID", shop->getPackSlot(side), true),
                cards ? "Successed update type : CardPack Slot" : "Successed update type : GearPack Slot");
            for (int n = 0; n < Shop::ITEM_SLOTS; ++n) {
                Slot* slot = shop->getItemSlot(side, n);
                char done[64];
                std::snprintf(done, sizeof done,
                              cards ? "Successed update type : Card Slot - %d"
                                    : "Successed update type : Gear Slot - %d",
                              slot->getID());
                ok = write(slotRow(cards ? "TB_SHOP_CARD_SLOT" : "TB_SHOP_GEAR_SLOT",
                                   cards ? "CARD_ID" : "GEAR_ID", slot, false),
                           done) &&
                     ok;
            }
            return ok;
        }
        default:
            return false;
    }
}
