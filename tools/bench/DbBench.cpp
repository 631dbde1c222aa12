// ./bench db: the database work of a launch, in the game's mode (WAL,
// synchronous=NORMAL, one transaction per launch step, a log line per
// statement), beside the limit (the same statements in one transaction with
// nothing else) and beside the way the file used to be written (every
// statement its own transaction, rollback journal, full sync). Also the cost
// of one deck-row update, the write a card use makes during an animation,
// the integrity check every launch makes at open, and a backup of the save
// (its own time on its thread and how long the main thread is held).
//
// In the game's mode the account load is the real one (selectAccount builds
// every object of the save, pictures included, in the headless engine); the
// limit and the old mode run the same loader statements (account row,
// characters with worn gear, deck and hands, cards with their hand and throw
// parts, packs, quests, field maps and dungeons, bag gear with its skills)
// as the game runs them (fixed texts, each value bound to its `?`, explicit
// column lists) and read them column by column, without building objects.
//
// Then the account load on the saves a player has after a while: fresh,
// seasoned, and the seasoned save ten and a hundred times over, each beside
// the same loader statements read without building objects (the floor) and
// beside the seasoned save's own load.
#include "tools/bench/BenchClock.h"
#include "tools/bench/BenchRegistry.h"
#include "tools/bench/BenchSaves.h"

#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/IntegrityCheck.h"
#include "db/QueryCreate.h"
#include "db/QueryDrop.h"
#include "db/QueryInsert.h"
#include "db/SaveBackup.h"
#include "db/SaveCheck.h"
#include "db/Statement.h"
#include "db/Table.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FrameView.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = BenchClock::Clock;
using RowFn = std::function<void(const RowReader&)>;
using Values = Statement::Values;
using QueryFn = std::function<void(const std::string&, const Values&, const RowFn&)>;
using ExecuteFn = std::function<void(const std::string&, const Values&)>;

// One SQL text with the name that runRaw puts in its log line. The order of a list of these is the
// order of execution.
struct Titled {
    std::string sql;
    std::string title;
};

// Takes a copy, so the caller's samples keep their order. The list must not be empty. With 15
// samples it returns index 7, the middle one; with an even count, such as 30, it returns index 15,
// the upper of the two middle values.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The statement texts of the launch steps, in the order the game runs them.
std::vector<Titled> accountResetStatements() {
    // The drop comes first so that the create can't meet an existing table. The row is named
    // 'guest' because the loader statements below filter on that account.
    return {{"drop table if exists TB_ACCOUNT", "TB_ACCOUNT drop"},
            {QueryCreate::TB_ACCOUNT(), "TB_ACCOUNT create"},
            {"insert into TB_ACCOUNT(ID, GOLD, DIAMOND, DUST, PAYMENT, OPENCOUNT, SELECTOR, INFINITY_RECORD) "
             "values ('guest', 1000, 100, 0,0, 0, 0, 0)",
             "TB_ACCOUNT insert"}};
}

// Walks the table numbers from first to last, both included, and asks the builder for each text.
// An empty text means the builder has nothing for that table, and it is left out, so the result
// can be shorter than the range.
void appendGroup(std::vector<Titled>& out, QueryManager& builder, int first, int last, const char* suffix) {
    for (int table = first; table <= last; ++table) {
        std::string sql = builder.getQuery(static_cast<TABLE>(table), -1);
        if (!sql.empty()) out.push_back({sql, std::string(getTableName(table)) + suffix});
    }
}

// The groups are appended whole: all drops, then all creates, then all inserts. No insert
// therefore runs before the tables of this range have been created.
std::vector<Titled> userTableStatements() {
    std::vector<Titled> out;
    QueryDrop drop;
    QueryCreate create;
    QueryInsert insert;
    appendGroup(out, drop, kFirstUserTable, kLastUserTable, " drop");
    appendGroup(out, create, kFirstUserTable, kLastUserTable, " create");
    appendGroup(out, insert, kFirstUserTable, kLastUserTable, " insert");
    return out;
}

std::vector<Titled> dictionaryStatements() {
    std::vector<Titled> out;
    QueryDrop drop;
    QueryCreate create;
    QueryInsert insert;
    appendGroup(out, drop, kFirstDictionaryTable, kLastDictionaryTable, " drop");
    appendGroup(out, create, kFirstDictionaryTable, kLastDictionaryTable, " create");
    // The inserts don't cover the whole range in one go as the drops and creates do: this group
    // stops at TB_TALK_PACKAGE, TB_DAILY_TALK is added by itself, and TB_TALK follows in chunks.
    appendGroup(out, insert, kFirstDictionaryTable, TB_TALK_PACKAGE, " insert");
    appendGroup(out, insert, TB_DAILY_TALK, TB_DAILY_TALK, " insert");
    // The number of chunks is not known here, so the first empty text ends the loop. With three
    // chunks, numbers 0, 1 and 2 are added and the request for 3 stops it. The builder must return
    // an empty text past its last chunk, or the loop would not end.
    for (int chunk = 0;; ++chunk) {
        std::string sql = insert.getQuery(TB_TALK, chunk);
        if (sql.empty()) break;
        out.push_back({sql, "TB_TALK " + std::to_string(chunk) + " insert"});
    }
    return out;
}

// Copies the steps into the common form, so that runRaw can run them in one list with the table
// statements.
std::vector<Titled> integrityStatements() {
    std::vector<Titled> out;
    for (const IntegrityCheck::Step& step : IntegrityCheck::getSteps()) out.push_back({step.sql, step.title});
    return out;
}

// Reads every column of a row the way the object factories do.
long touchRow(const RowReader& row) {
    // Each column is read both as a number and as text, and both go into the sum. A column read as
    // 12 and as "12" adds 12 + 2 = 14. Returning the sum gives the reads a visible use.
    long sum = 0;
    for (int c = 0; c < row.getColumnCount(); ++c)
        sum += row.getInt(c) + static_cast<long>(row.getText(c).size());
    return sum;
}

void cardParts(const QueryFn& query, int cardId, long& sum) {
    RowFn touch = [&](const RowReader& row) { sum += touchRow(row); };
    query("select PHY, MGC, TYPE from TB_HANDABLE where ID=?", {cardId}, touch);
    query(
        "select ID, TYPE, NORMAL_STAT, TARGET_STAT, TARGET_SELECTOR, SAMPLE_STAT, SAMPLE_SELECTOR, "
        "STAT_TYPE, "
        "MINUS, EFFECT_TYPE, EFFECT_STAT, TURN, EFFECT_SELECTOR, SKILL_TYPE, STAT_PER_LV, EFFECT_PER_LV, "
        "TURN_PER_LV from TB_THROWABLE where ID=?",
        {cardId}, touch);
}

void gearSkills(const QueryFn& query, int inventoryId, int gearId, long& sum) {
    RowFn touch = [&](const RowReader& row) { sum += touchRow(row); };
    query(
        "select i.GEAR_INVENTORY_ID, p.ID, p.TIER, p.SELECTOR, i.STAT, p.STAT_MIN, p.STAT_MAX "
        "from TB_GEAR_INVENTORY_PASSIVE_STAT i, TB_GEAR_PASSIVE_STAT p "
        "where i.PASSIVE_ID=p.ID and i.GEAR_INVENTORY_ID=?",
        {inventoryId}, touch);
    query(
        "select i.ID, p.ID, p.NAME, p.TARGET_ID, i.TURN, p.TURN "
        "from TB_GEAR_INVENTORY_PASSIVE_PASS i, TB_GEAR_PASSIVE_PASS p "
        "where i.PASSIVE_ID=p.ID and i.GEAR_ID=?",
        {inventoryId}, touch);
    query(
        "select i.ID, a.ID, a.NAME, a.STAT, i.TURN, a.TURN, a.TYPE "
        "from TB_GEAR_INVENTORY_ACTIVE i, TB_GEAR_ACTIVE a "
        "where i.ACTIVE_ID=a.ID and i.GEAR_ID=?",
        {inventoryId}, touch);
    query("select ID, NAME, STAT, SELECTOR from TB_GEAR_PASSIVE_STATIC_STAT where GEAR_ID=?", {gearId},
          touch);
    query("select ID, NAME, STAT, SKILL_ID from TB_GEAR_PASSIVE_SKILLUP where GEAR_ID=?", {gearId}, touch);
    query(
        "select ID, NAME, TRIGGER, NORMAL_STAT, TARGET_STAT, TARGET_SELECTOR, SAMPLE_STAT, SAMPLE_SELECTOR, "
        "STAT_TYPE, MINUS, EFFECT_TYPE, EFFECT_STAT, TURN, EFFECT_SELECTOR, EFFECT_SAMPLE, "
        "EFFECT_SAMPLE_SELECTOR, EFFECT_STAT_TYPE from TB_GEAR_PASSIVE_TRIGGER where GEAR_ID=?",
        {gearId}, touch);
}

// `where` is a fixed fragment; its places take `values`, then the account.
void gearList(const QueryFn& query, const std::string& where, Values values, long& sum) {
    std::vector<std::pair<int, int>> gears;
    values.push_back("guest");
    query(
        "select i.ID, i.GEAR_ID, g.NAME, g.STAT, g.TYPE, g.TIER, g.USABLE, g.PATH, g.ZORDER, g.ERASE_DEFAULT "
        "from TB_GEAR g, TB_GEAR_INVENTORY i where " +
            where + " and i.ACCOUNT_ID=? and i.GEAR_ID=g.ID",
        values, [&](const RowReader& row) {
            sum += touchRow(row);
            gears.push_back({row.getInt(0), row.getInt(1)});
        });
    for (auto [inventoryId, gearId] : gears) gearSkills(query, inventoryId, gearId, sum);
}

void cardList(const QueryFn& query, const std::string& sql, const Values& values, long& sum) {
    std::vector<int> cards;
    query(sql, values, [&](const RowReader& row) {
        sum += touchRow(row);
        cards.push_back(row.getInt(3));
    });
    for (int card : cards) cardParts(query, card, sum);
}

// The account loader's statements (with the one write of the game state).
long loadAccount(const QueryFn& query, const ExecuteFn& execute) {
    long sum = 0;
    RowFn touch = [&](const RowReader& row) { sum += touchRow(row); };
    query(
        "select ID, GOLD, DIAMOND, DUST, PAYMENT, OPENCOUNT, SELECTOR, INFINITY_RECORD from TB_ACCOUNT where "
        "ID=?",
        {"guest"}, touch);
    execute("update TB_ACCOUNT set GOLD=?, DIAMOND=?, DUST=?, PAYMENT=?, OPENCOUNT=?, SELECTOR=? where ID=?",
            {1000, 100, 0, 0, 0, 0, "guest"});
    std::vector<int> characters;
    query(
        "select p.ID, p.BASE_ID, b.NAME, b.ATK, b.MGC, b.HP, b.DEF, b.MRG, b.SPD, b.TYPE, b.PATH_IMG "
        "from TB_CHARACTER_BASE b, TB_CHARACTER_PLAYABLE p where p.ACCOUNT_ID=? and p.BASE_ID=b.ID "
        "order by b.ID",
        {"guest"}, [&](const RowReader& row) {
            sum += touchRow(row);
            characters.push_back(row.getInt(0));
        });
    const std::string deckColumns =
        "select d.ID, d.COUNT, d.LEVEL, c.ID, c.NAME, c.PATH_IMG, c.TYPE, c.USING_CLASS, d.PRIORITY "
        "from TB_DECK d, TB_CARD c ";
    for (int character : characters) {
        gearList(query, "i.EQUIP_CHARACTER=?", {character}, sum);
        cardList(query,
                 deckColumns + "where d.EQUIP=0 and d.CARD_ID=c.ID and d.PLAYABLE_ID=? order by d.PRIORITY",
                 {character}, sum);
        cardList(query,
                 deckColumns + "where d.EQUIP=1 and d.CARD_ID=c.ID and d.PLAYABLE_ID=? order by d.PRIORITY",
                 {character}, sum);
    }
    cardList(query,
             "select a.ID, a.COUNT, a.LEVEL, b.ID, b.NAME, b.PATH_IMG, b.TYPE, b.USING_CLASS "
             "from TB_INVENTORY a, TB_CARD b where a.ACCOUNT_ID=? and a.CARD_ID=b.ID",
             {"guest"}, sum);
    query("select i.ID, c.ID, c.TYPE from TB_INVEN_CARDPACK i, TB_CARDPACK c where i.CARDPACK_ID=c.ID", {},
          touch);
    query("select i.ID, g.ID from TB_INVEN_GEARPACK i, TB_GEARPACK g where i.GEARPACK_ID=g.ID", {}, touch);
    query(
        "select l.ID, l.QUEST_ID, q.TITLE, q.SUMMARY, q.QUEST_IMG, ifnull(q.PREV_ID, -1), q.GOLD, "
        "q.DUNGEON_ID, q.STAGE_ID, l.STATE, q.TYPE from TB_QUEST q, TB_QUESTLIST l "
        "where l.ACCOUNT_ID=? and q.ID=l.QUEST_ID",
        {"guest"}, touch);
    std::vector<int> maps;
    query("select ID, PATH_IMG, NAME from TB_FIELDMAP", {}, [&](const RowReader& row) {
        sum += touchRow(row);
        maps.push_back(row.getInt(0));
    });
    for (int map : maps) {
        query(
            "select d.ID, d.NAME, d.PATH_IMG, d.POS_X, d.POS_Y, d.HIDDEN from TB_DUNGEON d, TB_QUEST q, "
            "TB_QUESTLIST l where l.QUEST_ID=q.ID and q.DUNGEON_ID=d.ID and l.STATE=0 and "
            "l.ACCOUNT_ID='guest' and d.FIELD_ID=?",
            {map}, touch);
        query(
            "select d.ID, d.NAME, d.PATH_IMG, d.POS_X, d.POS_Y, d.HIDDEN "
            "from TB_DUNGEON d, TB_DAILY_DUNGEON y, TB_DAILY_SLOT s "
            "where s.ID=0 and s.DUNGEON_ID=y.ID and y.DUNGEON_ID=d.ID",
            {}, touch);
    }
    gearList(query, "i.EQUIP_CHARACTER is null", {}, sum);
    return sum;
}

// ---- the game's own mode, through DatabaseManager ---------------------------

std::vector<double> accountLoadMs;  // each real account load, for its own line

// The account load as the loading scene runs it, into a fresh account.
long managerAccountLoad(DatabaseManager* db) {
    // The clock starts before the old account is destroyed, so that cost is in the figure too. The
    // new instance is empty until selectAccount fills it.
    auto start = Clock::now();
    Account::destroyInstance();
    Account* account = Account::getInstance();
    db->selectAccount(account);
    accountLoadMs.push_back(BenchClock::msSince(start));
    return static_cast<long>(account->getInventoryCards().size() + account->getRegions().size());
}

// A first run resets the save before the common steps; a normal run works on the save already in
// place. The account load comes last because it reads the tables the earlier steps prepared.
double gameLaunch(bool firstRun, long& sum) {
    // Started before getInstance, so when the caller has destroyed the manager beforehand, setting
    // up a new one counts as part of the launch.
    auto start = Clock::now();
    DatabaseManager* db = DatabaseManager::getInstance();
    if (firstRun) db->resetSave();
    db->rebuildDictionaryAndCheck();
    sum += managerAccountLoad(db);
    return BenchClock::msSince(start);
}

// ---- raw SQLite: the limit and the as-written form ---------------------------

struct RawMode {
    const char* journal;
    const char* synchronous;
    // When false, no begin is sent, and SQLite commits each writing statement by itself.
    bool oneTransaction;
    bool logEachStatement;
};

sqlite3* openRaw(const std::string& path, const RawMode& mode) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, (std::string("PRAGMA journal_mode=") + mode.journal).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, (std::string("PRAGMA synchronous=") + mode.synchronous).c_str(), nullptr, nullptr,
                 nullptr);
    return db;
}

// An error does not stop the list; it is reported only when log is on.
void runRaw(sqlite3* db, const std::vector<Titled>& statements, bool log) {
    for (const Titled& s : statements) {
        char* message = nullptr;
        int rc = sqlite3_exec(db, s.sql.c_str(), nullptr, nullptr, &message);
        if (log) {
            if (rc == SQLITE_OK) {
                eng::log("Title : %s - Successed query!", s.title.c_str());
            } else {
                eng::log("Title : %s - error code : %d, error msg : %s", s.title.c_str(), rc, message);
            }
        }
        // Memory for the message comes from SQLite and must go back through its own function.
        // After a success the pointer is still null, which sqlite3_free accepts.
        sqlite3_free(message);
    }
}

// Deletes the side files along with the database, since a leftover journal or WAL belongs to the
// old content. A missing file is no error for remove. Connections to the path should be closed
// first.
void removeDatabase(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix);
}

double rawLaunch(const std::string& path, const RawMode& mode, bool firstRun, long& sum) {
    auto start = Clock::now();
    if (firstRun) removeDatabase(path);
    sqlite3* db = openRaw(path, mode);
    std::vector<Titled> statements;
    if (firstRun) {
        statements = accountResetStatements();
        std::vector<Titled> user = userTableStatements();
        statements.insert(statements.end(), user.begin(), user.end());
    }
    std::vector<Titled> dictionary = dictionaryStatements();
    std::vector<Titled> integrity = integrityStatements();
    statements.insert(statements.end(), dictionary.begin(), dictionary.end());
    statements.insert(statements.end(), integrity.begin(), integrity.end());

    if (mode.oneTransaction) sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    runRaw(db, statements, mode.logEachStatement);
    QueryFn query = [db](const std::string& sql, const Values& values, const RowFn& fn) {
        Statement statement(db, sql, values);
        while (statement.step()) fn(statement.row());
    };
    sum += loadAccount(query, [db](const std::string& sql, const Values& values) {
        Statement statement(db, sql, values);
        statement.step();
    });
    if (mode.oneTransaction) sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    double ms = BenchClock::msSince(start);
    sqlite3_close(db);
    return ms;
}

double deckUpdateMicros(sqlite3* db, int count) {
    auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        Statement update(db, "update TB_DECK set COUNT=?, PRIORITY=? where ID=?", {i % 5, i % 12, i % 12});
        update.step();
    }
    return BenchClock::msSince(start) * 1000.0 / count;
}

// The account load on each kind of save: the real one (every object built)
// and the loader's statements read alone, medians of `rounds`.
void accountLoadBySave(long& sum) {
    const int rounds = 7;
    std::string base =
        std::filesystem::temp_directory_path().string() + "/kg_bench_db_saves_" + std::to_string(::getpid());
    std::printf(
        "account load by save (median of %d; floor: the loader's statements read alone, no objects built)\n",
        rounds);
    double seasonedMs = 0;
    for (const benchSaves::Kind& kind : benchSaves::kinds()) {
        std::string dir = base + "/" + std::to_string(kind.scale);
        std::string error;
        if (!benchSaves::makeIn(dir, kind.scale, error)) {
            std::printf("  %-14s %s\n", kind.name, error.c_str());
            continue;
        }
        DatabaseManager::destroyInstance();
        eng::FileUtils::setWritablePath(dir);
        DatabaseManager* db = DatabaseManager::getInstance();
        std::vector<double> loads, floors;
        size_t cards = 0, gear = 0, packs = 0, quests = 0;
        for (int round = 0; round < rounds; ++round) {
            auto start = Clock::now();
            Account::destroyInstance();
            Account* account = Account::getInstance();
            db->selectAccount(account);
            loads.push_back(BenchClock::msSince(start));
            cards = account->getInventoryCards().size();
            gear = account->getInventoryGears().size();
            packs = account->getCardPacks().size() + account->getGearPacks().size();
            quests = account->getQuests().size();
            sum += static_cast<long>(cards);
            sqlite3* connection = db->getConnection();
            QueryFn query = [connection](const std::string& sql, const Values& values, const RowFn& fn) {
                Statement statement(connection, sql, values);
                while (statement.step()) fn(statement.row());
            };
            start = Clock::now();
            sum += loadAccount(query, [](const std::string&, const Values&) {});
            floors.push_back(BenchClock::msSince(start));
        }
        Account::destroyInstance();
        DatabaseManager::destroyInstance();
        double ms = median(loads);
        if (kind.scale == 1) seasonedMs = ms;
        std::printf(
            "  %-14s %5zu cards %4zu bag gear %4zu packs %5zu quests: load %8.2f ms | floor %7.2f ms | "
            "load/floor %5.1fx",
            kind.name, cards, gear, packs, quests, ms, median(floors), ms / median(floors));
        if (kind.scale > 1 && seasonedMs > 0) std::printf(" | %5.1fx the seasoned load", ms / seasonedMs);
        std::printf("\n");
    }
    std::printf("  (targets: 100x under 60 ms and within 8x of the seasoned load)\n");
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
}

}  // namespace

KG_BENCHMARK(db,
             "launch database work (first and normal run) against the limit and the old mode; deck update") {
    std::string dir =
        std::filesystem::temp_directory_path().string() + "/kg_bench_db_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    eng::FileUtils::setWritablePath(dir);
    std::string path = eng::FileUtils::getWritablePath() + "db.sqltie";
    bool echo = eng::Log::isEchoToStderr();
    eng::Log::setEchoToStderr(false);  // the lines are still formatted, as in the game
    eng::Random::seed(1);
    // The account's objects are sprites: the headless engine and the generated pictures.
    eng::Runtime::startLibraries();
    eng::FileUtils::setResourceRoot(KG_BENCH_RES_DIR);
    eng::Director::reset();
    eng::Director::getInstance()->setView(std::make_unique<eng::FrameView>("bench", eng::Size(1080, 1920)));
    eng::Director::getInstance()->getView()->setDesignResolutionSize(1080, 1920,
                                                                     eng::ResolutionPolicy::SHOW_ALL);
    long sum = 0;

    const int kRounds = 15;
    const int kSlowRounds = 5;
    RawMode limit{"WAL", "NORMAL", true, false};
    RawMode asWritten{"DELETE", "FULL", false, true};

    std::vector<double> gameFirst, gameNormal, gameClose, limitFirst, limitNormal, oldFirst, oldNormal;
    for (int round = 0; round < kRounds; ++round) {
        DatabaseManager::destroyInstance();
        removeDatabase(path);
        gameFirst.push_back(gameLaunch(true, sum));
        auto start = Clock::now();
        DatabaseManager::destroyInstance();  // the checkpoint the game pays at exit or later
        gameClose.push_back(BenchClock::msSince(start));
        gameNormal.push_back(gameLaunch(false, sum));
        DatabaseManager::destroyInstance();

        limitFirst.push_back(rawLaunch(path, limit, true, sum));
        limitNormal.push_back(rawLaunch(path, limit, false, sum));
        if (round < kSlowRounds) {
            oldFirst.push_back(rawLaunch(path, asWritten, true, sum));
            oldNormal.push_back(rawLaunch(path, asWritten, false, sum));
        }
    }

    size_t dictionaryCount = dictionaryStatements().size();
    size_t userCount = userTableStatements().size();
    std::printf(
        "statements: %zu dictionary, %zu user-table, %zu integrity (medians of %d rounds, %d for the old "
        "mode)\n",
        dictionaryCount, userCount, IntegrityCheck::getSteps().size(), kRounds, kSlowRounds);
    auto line = [](const char* what, double game, double lim, double old) {
        std::printf(
            "%-11s game %8.2f ms | limit %8.2f ms | as written %9.2f ms | game/limit %5.2fx | "
            "as written/game %6.1fx\n",
            what, game, lim, old, game / lim, old / game);
    };
    line("first run", median(gameFirst), median(limitFirst), median(oldFirst));
    line("normal run", median(gameNormal), median(limitNormal), median(oldNormal));
    std::printf("closing after a first run (WAL checkpoint into the file): %.2f ms\n", median(gameClose));
    std::printf("account load (every object of the fresh save built, within the game's runs): %.2f ms\n",
                median(accountLoadMs));

    // One deck-row update, as card use makes it.
    DatabaseManager::destroyInstance();
    removeDatabase(path);
    gameLaunch(true, sum);
    DatabaseManager::getInstance()->databaseExcute(
        "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values "
        "(0,1,1,0,1000,0,0),(1,1,1,0,1000,1,0),(2,1,1,0,1000,2,0),(3,1,1,0,1000,3,0),(4,1,1,0,1000,4,0),"
        "(5,1,1,0,1000,5,0),(6,1,1,0,1000,6,0),(7,1,1,0,1000,7,0),(8,1,1,0,1000,8,0),(9,1,1,0,1000,9,0),"
        "(10,1,1,0,1000,10,0),(11,1,1,0,1000,11,0)",
        "bench deck");
    double ours = deckUpdateMicros(DatabaseManager::getInstance()->getConnection(), 400);
    DatabaseManager::destroyInstance();
    sqlite3* old = openRaw(path, asWritten);
    double before = deckUpdateMicros(old, 100);
    sqlite3_close(old);
    std::printf("deck row update: game %.1f us | as written %.1f us | %.0fx faster\n", ours, before,
                before / ours);

    // The check every launch makes at open and every backup passes: SQLite's
    // full integrity check (the quick one misses an index that no longer
    // matches its table), on the seasoned save and on one a hundred times
    // larger. Target: under 10 ms on the seasoned save.
    {
        DatabaseManager::destroyInstance();
        // The seasoned save, the one played a hundred times as long, and a
        // seasoned file a hundred times the seasoned one's size (its
        // inventory grown until it is).
        uintmax_t seasonedBytes = 0;
        for (int scale : {1, 100, -100}) {
            std::string saveDir = dir + "/check-" + std::to_string(scale < 0 ? 0 : scale);
            std::string error;
            if (!benchSaves::makeIn(saveDir, scale < 0 ? 1 : scale, error)) {
                std::printf("integrity check: %s\n", error.c_str());
                continue;
            }
            std::string file = saveDir + "/db.sqltie";
            if (scale == 1) seasonedBytes = std::filesystem::file_size(file);
            if (scale < 0) {
                sqlite3* grow = nullptr;
                sqlite3_open(file.c_str(), &grow);
                for (int64_t next = 10000000; std::filesystem::file_size(file) < 100 * seasonedBytes;
                     next += 200000) {
                    Statement rows(
                        grow,
                        "with recursive n(i) as (select 0 union all select i + 1 from n limit 200000) "
                        "insert into TB_INVENTORY(ID, COUNT, LEVEL, ACCOUNT_ID, CARD_ID) "
                        "select ? + i, 1, 1, 'guest', 1000 from n",
                        {static_cast<long long>(next)});
                    rows.step();
                    if (!rows.isDone()) break;
                    sqlite3_exec(grow, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
                }
                sqlite3_close(grow);
            }
            const char* name = scale == 1 ? "seasoned" : scale == 100 ? "seasoned 100x" : "100x the bytes";
            sqlite3* connection = nullptr;
            sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr);
            std::vector<double> full, quick;
            const int rounds = scale == 1 ? kRounds : 5;
            for (int round = 0; round < rounds; ++round) {
                auto start = Clock::now();
                SaveCheck::Result result = SaveCheck::check(connection, false);
                full.push_back(BenchClock::msSince(start));
                sum += result.verdict == SaveCheck::SOUND ? 1 : 1000;
                start = Clock::now();
                Statement check(connection, "PRAGMA quick_check");
                if (check.step()) sum += static_cast<long>(check.row().getText(0).size());
                quick.push_back(BenchClock::msSince(start));
            }
            sqlite3_close(connection);
            std::printf(
                "integrity check at open and of each backup, %s save (%.0f KB): %.2f ms (the quick check "
                "alone %.2f ms)%s\n",
                name, static_cast<double>(std::filesystem::file_size(file)) / 1024.0, median(full),
                median(quick), scale == 1 ? " (target: under 10 ms)" : "");
            std::filesystem::remove_all(saveDir);
        }
    }

    // A backup: what it takes on its own thread, and how long the main
    // thread is held by asking for it.
    {
        DatabaseManager* db = DatabaseManager::getInstance();
        std::vector<double> copies, holds;
        for (int round = 0; round < kRounds; ++round) {
            auto start = Clock::now();
            SaveBackup::takeBackup(path, SaveBackup::getDirectory());
            copies.push_back(BenchClock::msSince(start));
        }
        for (int round = 0; round < kRounds; ++round) {
            db->databaseExcute("update TB_ACCOUNT set GOLD=? where ID=?", {round, "guest"}, "bench");
            auto start = Clock::now();
            SaveBackup::getInstance().requestBackup("bench");
            holds.push_back(BenchClock::msSince(start));
            SaveBackup::getInstance().wait();
        }
        std::printf(
            "backup of the save: %.2f ms on its own thread | main thread held %.3f ms (median), %.3f ms "
            "(worst)\n",
            median(copies), median(holds), *std::max_element(holds.begin(), holds.end()));
        DatabaseManager::destroyInstance();
    }

    // The data reset of a save that holds progress: the new save built in a
    // file of its own and renamed into place.
    {
        std::vector<double> resets;
        for (int round = 0; round < kRounds; ++round) {
            DatabaseManager* db = DatabaseManager::getInstance();
            auto start = Clock::now();
            db->resetSave();
            resets.push_back(BenchClock::msSince(start));
        }
        std::printf("data reset of a kept save (new file renamed into place): %.2f ms\n", median(resets));
    }
    DatabaseManager::destroyInstance();
    accountLoadBySave(sum);

    std::printf("(checksum %ld)\n", sum);
    Account::destroyInstance();
    eng::Director::reset();
    eng::Runtime::stopLibraries();
    eng::Log::setEchoToStderr(echo);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
