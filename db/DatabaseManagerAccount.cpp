// The account and the loading of the save: DatabaseManager's selectAccount
// with its loaders, and the writes of the account row.
#include "db/DatabaseManager.h"

#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/AccountLoadCache.h"
#include "db/SaveRange.h"
#include "db/Statement.h"
#include "engine/Log.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"
#include "quests/Quest.h"
#include "world/Dungeon.h"
#include "world/FieldMap.h"

#include <sqlite3.h>

#include <chrono>
#include <string>

namespace {

// Shared by the bag query in selectAccount and the worn gear query in loadingRegion, so both give
// selectAllOf the same columns in the same order. The trailing space matters, because the "from"
// part is appended straight after it.
const char* const kGearColumns =
    "select i.ID, i.GEAR_ID, g.NAME, g.STAT, g.TYPE, g.TIER, g.USABLE, g.PATH, g.ZORDER, g.ERASE_DEFAULT ";
// Shared by the deck and hand queries, which differ only in their EQUIP test. Two IDs come back:
// d.ID is the row of the deck table and c.ID the card it refers to.
const char* const kDeckColumns =
    "select d.ID, d.COUNT, d.LEVEL, c.ID, c.NAME, c.PATH_IMG, c.TYPE, c.USING_CLASS, d.PRIORITY ";

// The dungeon of a row of the field map's dungeon queries.
eng::RefPtr<Dungeon> buildDungeon(const RowReader& r) {
    // Columns are read by position, so both dungeon queries must keep the order ID, NAME,
    // PATH_IMG, POS_X, POS_Y, HIDDEN. The position is stored as integers and widened to float; a
    // HIDDEN of 1 becomes true, 0 or a negative number false.
    return Dungeon::createDungeon(r.getInt(0), r.getText(1), r.getText(2),
                                  eng::Vec2(static_cast<float>(r.getInt(3)), static_cast<float>(r.getInt(4))),
                                  r.getInt(5) > 0);
}

}  // namespace

// Fills the account in a fixed order: its own row first, because the quest and gear queries bind
// getAccountName(), then characters, cards, quests, dungeons and finally the unworn gear. A
// missing account row does not stop the load; initAccount is then not called and the loaders still
// run. The loaders append to the account's lists without clearing them.
void DatabaseManager::selectAccount(Account* account) {
    // The parts every object shares are read once for the whole load; the
    // rows are summed up in one line at the end.
    auto started = std::chrono::steady_clock::now();
    // Has to exist before the first loader runs and is released only after the summary line, which
    // takes its card and gear totals from it.
    loadCache_ = std::make_unique<AccountLoadCache>();
    {
        // The block ends this statement's lifetime before the loaders open their own.
        Statement row(
            connection_,
            "select ID, GOLD, DIAMOND, DUST, PAYMENT, OPENCOUNT, SELECTOR, INFINITY_RECORD from TB_ACCOUNT "
            "where ID=?",
            {"guest"});
        lastResultCode_ = row.getResultCode();
        // The error text is asked of SQLite only when there is a connection; otherwise a fixed
        // text is logged.
        if (!row.isPrepared()) {
            eng::log("error code : %d, error msg : %s", lastResultCode_,
                     connection_ ? sqlite3_errmsg(connection_) : "no database");
        } else if (row.step()) {
            // Every number at full width, held to its column's range.
            RowReader r = row.row();
            std::string name = r.getText(0);
            // Captures the row reader and the name by reference, so it must not outlive this
            // block.
            auto number = [&](int column, const char* title, SaveRange::Range range) {
                return SaveRange::read(r, column, range, "TB_ACCOUNT", title, name);
            };
            // The numbers match the select list, from 1 for GOLD to 7 for INFINITY_RECORD. C++
            // leaves the evaluation order of arguments open, which does no harm here because each
            // one reads its own column. SELECTOR alone is held to the index range instead of the
            // currency range.
            account->initAccount(
                name, number(1, "GOLD", SaveRange::kCurrency), number(2, "DIAMOND", SaveRange::kCurrency),
                number(3, "DUST", SaveRange::kCurrency), number(4, "PAYMENT", SaveRange::kCurrency),
                number(5, "OPENCOUNT", SaveRange::kCurrency), number(6, "SELECTOR", SaveRange::kIndex),
                number(7, "INFINITY_RECORD", SaveRange::kCurrency));
            eng::log("Account loading success!!!");
        }
    }
    account->setGameState(STATE_MAINFRAME);

    // The loaders return nothing, so one that cannot read its table logs that and the following
    // ones still run.
    loadingRegion(account);
    loadingInventoryCard(account);
    loadingQuest(account);
    loadingDungeon(account);

    // A null EQUIP_CHARACTER marks gear that nobody wears. updateForGear writes that null when it
    // is given -1, and loadingRegion reads the rows where the column is set.
    std::string bag = std::string(kGearColumns) + "from TB_GEAR g, TB_GEAR_INVENTORY i " +
                      "where i.EQUIP_CHARACTER is null and i.ACCOUNT_ID=? and i.GEAR_ID=g.ID";
    for (const eng::RefPtr<Gear>& gear : selectAllOf<Gear>(bag, {account->getAccountName()}, GEAR))
        account->getInventoryGears().push_back(gear);

    // Total cards and gear come from the cache, the other figures from the sizes of the account's
    // lists. The time is kept as a double, so fractions of a millisecond survive.
    eng::log(
        "Account loaded: %zu characters, %zu cards (%zu in the inventory), %zu card packs, %zu gear packs, "
        "%zu gear (%zu in the bag), %zu quests, in %.1f ms",
        account->getRegions().size(), loadCache_->cardsBuilt, account->getInventoryCards().size(),
        account->getCardPacks().size(), account->getGearPacks().size(), loadCache_->gearBuilt,
        account->getInventoryGears().size(), account->getQuests().size(),
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    loadCache_.reset();
}

// Builds one region for each playable row joined to its base row, then runs three more queries for
// it: worn gear, deck and held cards. These run while the outer statement is still being stepped.
// If the outer query cannot be prepared, the account's region list is left as it was.
void DatabaseManager::loadingRegion(Account* account) {
    Statement regions(
        connection_,
        std::string(
            "select p.ID, p.BASE_ID, b.NAME, b.ATK, b.MGC, b.HP, b.DEF, b.MRG, b.SPD, b.TYPE, b.PATH_IMG ") +
            "from TB_CHARACTER_BASE b, TB_CHARACTER_PLAYABLE p " +
            "where p.ACCOUNT_ID='guest' and p.BASE_ID=b.ID " + "order by b.ID");
    lastResultCode_ = regions.getResultCode();
    if (!regions.isPrepared()) {
        eng::log("error code : %d, error msg : %s", lastResultCode_,
                 connection_ ? sqlite3_errmsg(connection_) : "no database");
        return;
    }
    while (regions.step()) {
        RowReader r = regions.row();
        // Column 5, b.HP, is passed twice: once among the stats and again as the last argument.
        eng::RefPtr<RegionClass> region = RegionClass::create(
            r.getInt(0), r.getInt(1), r.getText(2), r.getInt(3), r.getInt(4), r.getInt(5), r.getInt(6),
            r.getInt(7), r.getInt(8), static_cast<ClassType>(r.getInt(9)), r.getText(10), r.getInt(5));
        // A row that gives no region is skipped before its gear and card queries, which need the
        // region's IDs.
        if (!region) {
            eng::log("Region loading failed : %d", r.getInt(0));
            continue;
        }
        // The list and the local variable refer to the same object, so the gear and cards set
        // below also reach the account's entry.
        account->getRegions().push_back(region);
        eng::log("Region loading success!!!");

        // Worn gear, to the slot of its type; artifacts in row order.
        std::string worn = std::string(kGearColumns) + "from TB_GEAR g, TB_GEAR_INVENTORY i " +
                           "where i.EQUIP_CHARACTER=? and i.ACCOUNT_ID=? and i.GEAR_ID=g.ID";
        // Starts again at 0 for each character and moves on only for artifacts. Rows of type head,
        // artifact, body, artifact give the two artifacts the indexes 0 and 1.
        int artifact = 0;
        for (const eng::RefPtr<Gear>& gear :
             selectAllOf<Gear>(worn, {region->getRefID(), account->getAccountName()}, GEAR)) {
            switch (gear->getGearType()) {
                case GEAR_HEAD:
                    region->setGearHead(gear);
                    break;
                case GEAR_SHOULDER:
                    region->setGearShoulder(gear);
                    break;
                case GEAR_BODY:
                    region->setGearBody(gear);
                    break;
                case GEAR_ARTIFACT:
                    region->setArtifact(gear, artifact++);
                    break;
                default:
                    break;
            }
        }

        // EQUIP separates the rows of one character: 0 is a card in the deck, 1 a card in a hand.
        // The query binds getID(), the playable row's ID, and PRIORITY sets the order of the list.
        std::string deck = std::string(kDeckColumns) + "from TB_DECK d, TB_CARD c " +
                           "where d.EQUIP=0 and d.CARD_ID=c.ID and d.PLAYABLE_ID=? order by d.PRIORITY";
        for (const eng::RefPtr<Card>& card : selectAllOf<Card>(deck, {region->getID()}, DECK))
            region->getDeck().push_back(card);
        // A second pass, so construction starts only once the whole deck is in the list.
        for (const eng::RefPtr<Card>& card : region->getDeck()) card->selfConstruct();

        std::string hands = std::string(kDeckColumns) + "from TB_DECK d, TB_CARD c " +
                            "where d.EQUIP=1 and d.CARD_ID=c.ID and d.PLAYABLE_ID=? order by d.PRIORITY";
        std::vector<eng::RefPtr<Card>> held = selectAllOf<Card>(hands, {region->getID()}, DECK);
        // The place in PRIORITY order decides the hand. Held rows with priorities 3, 5 and 8 put 3
        // in the left hand and 5 in the right; the third is logged and ends the loop before it is
        // converted.
        for (size_t n = 0; n < held.size(); ++n) {
            if (n == 0) {
                region->setLeftHand(held[n]);
            } else if (n == 1) {
                region->setRightHand(held[n]);
            } else {
                eng::log("what the hell?");
                break;
            }
            held[n]->selfConvertSlotSprite();
        }
    }
}

// Fills three lists: cards, card packs and gear packs. Each query joins an owned row to its
// definition, so an owned row whose definition does not exist is not returned.
void DatabaseManager::loadingInventoryCard(Account* account) {
    for (const eng::RefPtr<Card>& card : selectAllOf<Card>(
             std::string("select a.ID, a.COUNT, a.LEVEL, b.ID, b.NAME, b.PATH_IMG, b.TYPE, b.USING_CLASS ") +
                 "from TB_INVENTORY a, TB_CARD b " + "where a.ACCOUNT_ID='guest' and a.CARD_ID=b.ID",
             CARD)) {
        card->selfConstructWhenShown();  // the deck page shows eight at a time
        account->getInventoryCards().push_back(card);
    }
    // i.ID identifies the owned pack and c.ID the kind of pack, so two owned packs of one kind
    // differ only in the first.
    for (const eng::RefPtr<CardPack>& pack :
         selectAllOf<CardPack>(std::string("select i.ID, c.ID, c.TYPE ") +
                                   "from TB_INVEN_CARDPACK i, TB_CARDPACK c " + "where i.CARDPACK_ID=c.ID",
                               CARDPACK)) {
        account->getCardPacks().push_back(pack);
    }
    for (const eng::RefPtr<GearPack>& pack :
         selectAllOf<GearPack>(std::string("select i.ID, g.ID ") +
                                   "from TB_INVEN_GEARPACK i, TB_GEARPACK g " + "where i.GEARPACK_ID=g.ID",
                               GEARPACK)) {
        account->getGearPacks().push_back(pack);
    }
}

void DatabaseManager::loadingQuest(Account* account) {
    // A quest without a predecessor has a null PREV_ID, which the query turns into -1 before it
    // reaches createQuest.
    Statement quests(
        connection_,
        std::string("select l.ID, l.QUEST_ID, q.TITLE, q.SUMMARY, q.QUEST_IMG, ifnull(q.PREV_ID, -1), "
                    "q.GOLD, q.DUNGEON_ID, q.STAGE_ID, l.STATE, q.TYPE ") +
            "from TB_QUEST q, TB_QUESTLIST l " + "where l.ACCOUNT_ID=? and q.ID=l.QUEST_ID",
        {account->getAccountName()});
    lastResultCode_ = quests.getResultCode();
    if (!quests.isPrepared()) {
        eng::log("Loading Quest Error : %d", lastResultCode_);
        return;
    }
    while (quests.step()) {
        RowReader r = quests.row();
        // STATE comes from the account's quest list and the other quest data from the definition.
        // loadingDungeon tests the same STATE column in its own query.
        eng::RefPtr<Quest> quest = Quest::createQuest(
            r.getInt(0), r.getInt(1), r.getText(2), r.getText(3), r.getText(4), r.getInt(5), r.getInt(6),
            r.getInt(7), r.getInt(8), r.getInt(9), static_cast<QuestType>(r.getInt(10)));
        if (!quest) continue;
        account->getQuests().push_back(quest);
    }
}

// Works in two stages: all field maps are read into the account first, then each map gets its
// dungeons through queries of its own. The second stage runs over the account's list, so the map
// statement is already gone by then.
void DatabaseManager::loadingDungeon(Account* account) {
    {
        Statement maps(connection_, "select ID, PATH_IMG, NAME from TB_FIELDMAP");
        lastResultCode_ = maps.getResultCode();
        if (!maps.isPrepared()) {
            eng::log("Loading Fieldmap error : %d", lastResultCode_);
        }
        while (maps.step()) {
            RowReader r = maps.row();
            eng::RefPtr<FieldMap> map = FieldMap::createFieldMap(r.getInt(0), r.getText(1), r.getText(2));
            if (!map) continue;
            account->getFieldMaps().push_back(map);
            eng::log("Field loading success!!!");
        }
    }
    for (const eng::RefPtr<FieldMap>& map : account->getFieldMaps()) {
        {
            // A dungeon is reached only through a quest: the quest must be in the account's list
            // with STATE 0 and name the dungeon, and the dungeon must lie on this map. A dungeon
            // without such a quest is not returned.
            Statement dungeons(connection_,
                               std::string("select d.ID, d.NAME, d.PATH_IMG, d.POS_X, d.POS_Y, d.HIDDEN ") +
                                   "from TB_DUNGEON d, TB_QUEST q, TB_QUESTLIST l " +
                                   "where l.QUEST_ID=q.ID and " + "q.DUNGEON_ID=d.ID and " +
                                   "l.STATE=0 and " + "l.ACCOUNT_ID='guest' and " + "d.FIELD_ID=?",
                               {map->getID()});
            if (!dungeons.isPrepared()) {
                eng::log("Loading Dungeon Error : %d", dungeons.getResultCode());
            } else {
                while (dungeons.step()) {
                    if (auto dungeon = buildDungeon(dungeons.row())) map->getDungeons().push_back(dungeon);
                }
                eng::log("Dungeon loading success!!!");
            }
        }
        {
            // Follows the slot with ID 0 to its daily entry and from there to the dungeon. A slot
            // whose DUNGEON_ID is null matches nothing, since null equals no value in SQL, so no
            // dungeon is added.
            Statement daily(connection_,
                            std::string("select d.ID, d.NAME, d.PATH_IMG, d.POS_X, d.POS_Y, d.HIDDEN ") +
                                "from TB_DUNGEON d, TB_DAILY_DUNGEON y, TB_DAILY_SLOT s " +
                                "where s.ID=0 and s.DUNGEON_ID=y.ID and y.DUNGEON_ID=d.ID");
            if (!daily.isPrepared()) {
                eng::log("Loading Daily Dungeon Error : %d", daily.getResultCode());
            } else {
                while (daily.step()) {
                    if (auto dungeon = buildDungeon(daily.row())) map->getDungeons().push_back(dungeon);
                }
                eng::log("Daily Dungeon loading success!!!");
            }
        }
    }
}

// Writes six columns of the account row together, so a caller that changed only one value, such as
// the open count in openGearPack, stores the current state of the others too. INFINITY_RECORD is
// left out and has its own update. A failure is only logged; the caller gets no result.
void DatabaseManager::updateAccount(Account* account) {
    if (executeUpdate(
            "update TB_ACCOUNT set GOLD=?, DIAMOND=?, DUST=?, PAYMENT=?, OPENCOUNT=?, SELECTOR=? "
            "where ID=?",
            {account->getGold(), account->getDiamond(), account->getDust(), account->getPayment(),
             account->getPackOpenCount(), account->getSelectedCharacter(), account->getAccountName()})) {
        eng::log("Successed update to Account.");
    } else {
        eng::log("error code : %d, error msg : %s, error point : Account", lastResultCode_,
                 lastErrorMessage_.c_str());
    }
}

// Touches this one column, so balances changed in memory but not yet stored stay unwritten.
void DatabaseManager::updateInfinityTowerRecord(Account* account) {
    if (executeUpdate("update TB_ACCOUNT set INFINITY_RECORD=? where ID=?",
                      {account->getInfinityRecord(), account->getAccountName()})) {
        eng::log("Successed update to InfinityTowerRecord.");
    } else {
        eng::log("error code : %d, error msg : %s, error point : InfinityTower", lastResultCode_,
                 lastErrorMessage_.c_str());
    }
}
