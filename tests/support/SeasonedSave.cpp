#include "support/SeasonedSave.h"

#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "engine/SettingsStore.h"

#include <sqlite3.h>

#include <iterator>
#include <vector>

namespace seasonedSave {

namespace {

// The rows a longer play adds at `scale` (2 or more): copies of the
// inventory's cards (the tool stock rows stay one a tool), of the packs and
// of the bag's gear, the copied gear with its rolled stat and the turn skill
// its definition carries, and finished quests.
std::vector<std::string> scaledStatements(int scale) {
    const std::string copies =
        "with recursive copy(n) as (select 1 union all select n + 1 from copy where n < " +
        std::to_string(scale - 1) + ") ";
    const std::string firstCopiedGear = "800000";
    return {
        "insert into TB_INVENTORY(COUNT, LEVEL, ACCOUNT_ID, CARD_ID) " + copies +
            "select i.COUNT, i.LEVEL, i.ACCOUNT_ID, i.CARD_ID from TB_INVENTORY i, copy "
            "where i.CARD_ID not between 3000 and 3003",
        "insert into TB_INVEN_CARDPACK(CARDPACK_ID, ACCOUNT_ID) " + copies +
            "select p.CARDPACK_ID, p.ACCOUNT_ID from TB_INVEN_CARDPACK p, copy",
        "insert into TB_INVEN_GEARPACK(GEARPACK_ID, ACCOUNT_ID) " + copies +
            "select p.GEARPACK_ID, p.ACCOUNT_ID from TB_INVEN_GEARPACK p, copy",
        "insert into TB_GEAR_INVENTORY(ID, GEAR_ID, EQUIP_CHARACTER, ACCOUNT_ID) " + copies + "select " +
            firstCopiedGear +
            " + row_number() over (), i.GEAR_ID, NULL, i.ACCOUNT_ID from TB_GEAR_INVENTORY i, copy "
            "where i.EQUIP_CHARACTER is null",
        "insert into TB_GEAR_INVENTORY_PASSIVE_STAT(GEAR_INVENTORY_ID, PASSIVE_ID, STAT) "
        "select i.ID, p.ID, p.STAT_MIN from TB_GEAR_INVENTORY i, TB_GEAR_PASSIVE_STAT p "
        "where i.ID > " +
            firstCopiedGear + " and p.ID=(select min(ID) from TB_GEAR_PASSIVE_STAT)",
        "insert into TB_GEAR_INVENTORY_PASSIVE_PASS(PASSIVE_ID, TURN, GEAR_ID) "
        "select p.ID, 0, i.ID from TB_GEAR_INVENTORY i, TB_GEAR_PASSIVE_PASS p "
        "where i.ID > " +
            firstCopiedGear + " and p.GEAR_ID=i.GEAR_ID",
        "insert into TB_GEAR_INVENTORY_ACTIVE(ACTIVE_ID, TURN, GEAR_ID) "
        "select a.ID, 0, i.ID from TB_GEAR_INVENTORY i, TB_GEAR_ACTIVE a "
        "where i.ID > " +
            firstCopiedGear + " and a.GEAR_ID=i.GEAR_ID",
        "insert into TB_QUESTLIST(QUEST_ID, ACCOUNT_ID, STATE) "
        "with recursive done(n) as (select 0 union all select n + 1 from done where n < " +
            std::to_string(10 * scale - 1) +
            ") "
            "select q.ID, 'guest', 1 from done, "
            "(select ID, row_number() over (order by ID) - 1 as k from TB_QUEST) q "
            "where q.k = done.n % (select count(*) from TB_QUEST)",
    };
}

}  // namespace

bool season(sqlite3* connection, std::string& error, int scale) {
    const char* const statements[] = {
        // Weapons, skills and food move from the inventory into the deck, as Auto moves them.
        "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) "
        "select ID, COUNT, LEVEL, 0, CARD_ID, 0, 0 from TB_INVENTORY "
        "where CARD_ID in (1000, 1001, 1002, 1003, 2000, 2001, 2002, 2003, 4000, 4001, 4002, 4004)",
        "delete from TB_INVENTORY where CARD_ID in (1000, 1001, 1002, 1003, 2000, 2001, 2002, 2003, 4000, "
        "4001, 4002, 4004)",
        // The tool stacks: the deck takes the charges, the inventory keeps an empty row of each.
        "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) "
        "select 900000 + CARD_ID, COUNT, LEVEL, 0, CARD_ID, 0, 0 from TB_INVENTORY "
        "where CARD_ID between 3000 and 3003",
        "update TB_INVENTORY set COUNT=0 where CARD_ID between 3000 and 3003",
        // Copies to level skills with: enough for one level of a deck card and two of a spare one.
        "update TB_DECK set COUNT=12 where CARD_ID=2000",
        "update TB_INVENTORY set COUNT=35 where CARD_ID=2004",
        "insert into TB_INVEN_CARDPACK(ID, CARDPACK_ID, ACCOUNT_ID) values "
        "(700001, 5000, 'guest'), (700002, 5001, 'guest'), (700003, 5002, 'guest')",
        "insert into TB_INVEN_GEARPACK(ID, GEARPACK_ID, ACCOUNT_ID) values "
        "(710001, 0, 'guest'), (710002, 1, 'guest')",
        "insert into TB_GEAR_INVENTORY(ID, GEAR_ID, EQUIP_CHARACTER, ACCOUNT_ID) values "
        "(720001, 0, NULL, 'guest'), (720002, 1, NULL, 'guest'), (720003, 2, NULL, 'guest'), "
        "(720004, 26, NULL, 'guest')",
    };
    const std::string money = "update TB_ACCOUNT set GOLD=" + std::to_string(kGold) +
                              ", DIAMOND=" + std::to_string(kDiamonds) + ", DUST=" + std::to_string(kDust) +
                              " where ID='guest'";
    std::vector<std::string> all(std::begin(statements), std::end(statements));
    all.push_back(money);
    if (scale > 1)
        for (std::string& sql : scaledStatements(scale)) all.push_back(std::move(sql));
    for (const std::string& sql : all) {
        char* message = nullptr;
        if (sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            error = sql + ": " + (message ? message : "?");
            sqlite3_free(message);
            return false;
        }
    }
    return true;
}

void settleSettings() {
    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    store.setBoolForKey("INIT_DB", false);
    for (const char* key : {"GAME_TUTORIAL", "MAIN_TUTORIAL", "FIRST_GIFT"}) store.setBoolForKey(key, true);
    store.setBoolForKey("FIRST_CLEAR", false);  // no first-clear lesson waiting
}

bool makeOnDisk(std::string& error, int scale) {
    DatabaseManager* db = DatabaseManager::getInstance();
    db->migrationAccount();
    if (!db->resetUserTables() || !db->rebuildDictionaryAndCheck()) {
        error = "the starting save could not be made";
        return false;
    }
    if (!season(db->getConnection(), error, scale)) return false;
    Account::destroyInstance();
    DatabaseManager::destroyInstance();  // the file complete on disk
    settleSettings();
    return true;
}

}  // namespace seasonedSave
