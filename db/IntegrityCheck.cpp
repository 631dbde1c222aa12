/*
 * Supplies an ordered list of titled SQL statements that bring save tables back in line with the
 * dictionary tables; it runs none of them itself. Parents are cleaned before their dependants:
 * when a TB_GEAR_INVENTORY row goes because its gear has gone, the passive and active rows that
 * point to it are caught by the steps after it, whereas in the opposite order they would be left
 * behind. Each shop slot table likewise first loses the rows of missing shops, then has its
 * unknown items emptied.
 */
#include "db/IntegrityCheck.h"

// The dictionary tables must be filled before these steps run: in SQLite, "not in" an empty
// subquery is true for each row, so an empty TB_CARD would make the TB_INVENTORY step delete the
// whole inventory. A shop slot that updateShop stored with item -1 matches the update step unless
// the dictionary has that id, and becomes NULL with quantity and cost 0, which selectShop also
// loads as an empty slot.
const std::vector<IntegrityCheck::Step>& IntegrityCheck::getSteps() {
    // Built on the first call and shared by later ones. A new step belongs after the steps that
    // delete the rows it refers to.
    static const std::vector<Step> steps = {
        {"TB_INVEN_GEARPACK Integrity",
         "delete from TB_INVEN_GEARPACK where GEARPACK_ID not in (select ID from TB_GEARPACK)"},
        {"TB_GEAR_INVENTORY Integrity",
         "delete from TB_GEAR_INVENTORY where GEAR_ID not in (select ID from TB_GEAR)"},
        {"TB_GEAR_INVENTORY_PASSIVE_STAT Integrity",
         "delete from TB_GEAR_INVENTORY_PASSIVE_STAT "
         "where GEAR_INVENTORY_ID not in(select ID from TB_GEAR_INVENTORY) "
         "or PASSIVE_ID not in(select ID from TB_GEAR_PASSIVE_STAT)"},
        {"TB_GEAR_INVENTORY_PASSIVE_PASS Integrity",
         "delete from TB_GEAR_INVENTORY_PASSIVE_PASS "
         "where PASSIVE_ID not in(select ID from TB_GEAR_PASSIVE_PASS) "
         "or GEAR_ID not in (select ID from TB_GEAR_INVENTORY)"},
        {"TB_GEAR_INVENTORY_ACTIVE Integrity",
         "delete from TB_GEAR_INVENTORY_ACTIVE "
         "where ACTIVE_ID not in (select ID from TB_GEAR_ACTIVE) "
         "or GEAR_ID not in (select ID from TB_GEAR_INVENTORY)"},
        {"TB_INVEN_CARDPACK Integrity",
         "delete from TB_INVEN_CARDPACK where CARDPACK_ID not in (select ID from TB_CARDPACK)"},
        {"TB_INVENTORY Integrity", "delete from TB_INVENTORY where CARD_ID not in (select ID from TB_CARD)"},
        {"TB_CHARACTER_PLAYABLE Integrity",
         "delete from TB_CHARACTER_PLAYABLE where BASE_ID not in (select ID from TB_CHARACTER_BASE)"},
        {"TB_DECK Integrity",
         "delete from TB_DECK "
         "where PLAYABLE_ID not in (select ID from TB_CHARACTER_PLAYABLE) "
         "or CARD_ID not in (select ID from TB_CARD)"},
        {"TB_STAGE_INFO Integrity",
         "delete from TB_STAGE_INFO where STAGE_ID not in (select ID from TB_STAGE)"},
        {"TB_QUESTLIST Integrity",
         "delete from TB_QUESTLIST where QUEST_ID not in (select ID from TB_QUEST)"},
        {"TB_INFINITY_REWARD_CHECK Integrity",
         "delete from TB_INFINITY_REWARD_CHECK "
         "where INFINITY_FLOOR not in (select FLOOR from TB_INFINITY_REWARD_PACKAGE)"},
        {"TB_QUEST_SLOT Integrity",
         "update TB_QUEST_SLOT set QUEST_ID=NULL where QUEST_ID not in (select ID from TB_QUEST)"},
        {"TB_DAILY_SLOT Integrity",
         "update TB_DAILY_SLOT set DUNGEON_ID=NULL where DUNGEON_ID not in (select ID from "
         "TB_DAILY_DUNGEON)"},
        {"TB_SHOP_CARD_SLOT Integrity - delete",
         "delete from TB_SHOP_CARD_SLOT where SHOP_ID not in (select ID from TB_SHOP)"},
        {"TB_SHOP_CARD_SLOT Integrity - update",
         "update TB_SHOP_CARD_SLOT set CARD_ID=NULL, QUANTITY=0, COST=0 "
         "where CARD_ID not in (select ID from TB_CARD)"},
        {"TB_SHOP_CARDPACK_SLOT Integrity - delete",
         "delete from TB_SHOP_CARDPACK_SLOT where SHOP_ID not in (select ID from TB_SHOP)"},
        {"TB_SHOP_CARDPACK_SLOT Integrity - update",
         "update TB_SHOP_CARDPACK_SLOT set CARDPACK_ID=NULL, QUANTITY=0, COST=0 "
         "where CARDPACK_ID not in (select ID from TB_CARDPACK)"},
        {"TB_SHOP_GEAR_SLOT Integrity - delete",
         "delete from TB_SHOP_GEAR_SLOT where SHOP_ID not in (select ID from TB_SHOP)"},
        {"TB_SHOP_GEAR_SLOT Integrity - update",
         "update TB_SHOP_GEAR_SLOT set GEAR_ID=NULL, QUANTITY=0, COST=0 "
         "where GEAR_ID not in (select ID from TB_GEAR)"},
        {"TB_SHOP_GEARPACK_SLOT Integrity - delete",
         "delete from TB_SHOP_GEARPACK_SLOT where SHOP_ID not in (select ID from TB_SHOP)"},
        {"TB_SHOP_GEARPACK_SLOT Integrity - update",
         "update TB_SHOP_GEARPACK_SLOT set GEARPACK_ID=NULL, QUANTITY=0, COST=0 "
         "where GEARPACK_ID not in (select ID from TB_GEARPACK)"},
    };
    // The reference stays valid after the call because the list is static, so callers need no
    // copy.
    return steps;
}
