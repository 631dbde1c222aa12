#pragma once

#include "db/QueryManager.h"
#include "db/ObjectLoader.h"
#include "db/Request.h"
#include "db/SaveCheck.h"
#include "db/RowReader.h"
#include "db/SaveWriter.h"
#include "db/ShopStock.h"
#include "db/Statement.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
class Account;
class CustomSprite;
class Card;
class CardPack;
class DailyDungeon;
class Gear;
class GearPack;
class QuestSlot;
class Slot;

// The one gateway to the game's SQLite file "db.sqltie" in the writable
// directory. It owns the single connection and runs every statement text with
// a log line per statement; it drops, creates and fills the dictionary tables
// (static data, rebuilt at every launch) and the user tables (the save, reset
// only on a first run or on request); it performs the save reset of the
// account, repairs the save after a rebuild, picks the random ids of save rows
// and deletes them. Screens and loaders add their own operations on top of
// the statement runner (forEachRow) and the row reader.
//
// The file runs in WAL mode with synchronous=NORMAL: a committed write
// survives a crash of the game and does not wait for the disk, which matters
// because card use writes rows on the main thread during animations. The
// launch steps are all-or-nothing, each one transaction: the account reset,
// the user-table reset, the dictionary rebuild and the integrity repair. A
// rebuild with any failing statement is rolled back (the previous dictionary
// stays) and the repair is then skipped, so a failed rebuild can never make
// the repair delete the save. At open the file is checked (the quick
// integrity check and its account table); a file that is not a database, is
// damaged or has lost its account is kept aside under a dated name and the
// newest good backup (db/SaveBackup.h) is put in its place, or, with none, a
// fresh file is started; needsFreshSave() then tells the database worker to
// reset the save as on a first run. User tables missing beside a good
// account are re-created with their starting rows.
//
// The database worker's sequence at launch:
//   DatabaseManager* db = DatabaseManager::getInstance();
//   if (resetRequested || db->needsFreshSave())
//       db->resetSave();   // new file: fresh "guest" account, seeded user tables
//   db->rebuildDictionaryAndCheck();  // rebuild, then the repair if it all succeeded
//
// Main thread only, except while the database worker has it to itself during
// a loading scene.
class AccountLoadCache;

class DatabaseManager : public SaveWriter, public ObjectLoader {
public:
    // The first call creates the manager and opens the file; a failed open
    // still yields the manager (every statement then fails and is logged).
    static DatabaseManager* getInstance();
    // For tests and tools only: closes the connection and destroys the
    // manager, so that the next getInstance() starts over (for example in a
    // new writable directory). The game never calls it.
    static void destroyInstance();
    // Whether the manager exists, without creating it.
    static bool hasInstance() { return instance_ != nullptr; }

    bool openDB();
    void closeDB();
    bool isOpen() const { return connection_ != nullptr; }

    // Runs one or more statements in one call, reading no rows; logs
    // "Title : %s - Successed query!" or the error. An empty text succeeds
    // without doing anything. Returns whether it succeeded.
    bool databaseExcute(const std::string& sql, const std::string& title);
    // One statement with its values bound to the text's `?` places, logged the same way.
    bool databaseExcute(const std::string& sql, const Statement::Values& values, const std::string& title);

    // The table lifecycle (db/DatabaseManagerTables.cpp, with the launch
    // steps and the save reset below), statement by statement in TABLE
    // order; a failing statement is logged and the walk goes on. Each
    // returns true when every statement succeeded. Called on their own they run outside any
    // transaction; the launch steps below wrap them.
    bool dropDictionaryTable();
    bool createDictionaryTable();
    bool insertDictionaryTable();
    bool dropUserTable();
    bool createUserTable();
    bool insertUserTable();

    // Launch steps, each one transaction. resetUserTables drops, creates and
    // seeds the user tables; rebuildDictionary drops, creates and fills the
    // dictionary tables and rolls everything back when any statement failed.
    // rebuildDictionaryAndCheck runs the repair only after a rebuild that
    // fully succeeded and logs that it was skipped otherwise.
    bool resetUserTables();
    bool rebuildDictionary();
    bool rebuildDictionaryAndCheck();

    // Save reset: keeps the account's PAYMENT and OPENCOUNT and replaces the
    // file by a new one holding only a fresh "guest" account. The new file is
    // built beside the old one and renamed over it, so a crash leaves either
    // the old save or the complete new one; false (the old save untouched)
    // when the new one could not be written.
    bool migrationAccount();
    // The whole save reset of the worker, as one replacement of the file: the
    // fresh account and the user tables with their starting rows. The
    // backups of the old save are removed afterwards only when the player
    // asked for the reset (a reset means a reset); a reset the game makes by
    // itself leaves them.
    bool resetSave(bool removeBackups = false);
    // True when the save holds progress a reset would lose: currencies or
    // records beyond a fresh account's (whatever its row is named), or any
    // card, gear, pack, deck row, stage or quest other than the starting ones.
    bool hasSave();
    // True when the dictionary tables of an earlier launch are there.
    bool hasDictionary();

    // Repairs save rows that point at vanished static rows (one transaction).
    void databaseIntegrity();

    // A random id in [0, 2147483647] not yet used in the kind's save table.
    int getInsertID(Request kind) override;
    // The same with the candidates drawn by `draw` (ids in [0, 2147483647]):
    // a run's end takes its new rows' ids from the run's own random source,
    // so that a run taken up again after a kill stores the very same rows.
    int getInsertID(Request kind, const std::function<int()>& draw);
    // Deletes the row with the id from the kind's save table; -1 empties it.
    void delete_row(Request kind, int id) override;

    // Objects built from the rows by the kind's layout (with the sub-loads of
    // cards, stages and gear); none when the query fails or builds nothing,
    // never an empty list. Rows whose object cannot be built are skipped.
    // The values are bound to the text's `?` places in order.
    std::optional<std::vector<eng::RefPtr<eng::Ref>>> select(const std::string& sql, Request kind);
    std::optional<std::vector<eng::RefPtr<eng::Ref>>> select(const std::string& sql,
                                                             const Statement::Values& values, Request kind);
    // select, keeping the objects of class T: none when the query found none
    // of them. selectAllOf gives a plain list, empty for none.
    template <class T>
    std::optional<std::vector<eng::RefPtr<T>>> selectAs(const std::string& sql, Request kind) {
        return selectAs<T>(sql, Statement::Values{}, kind);
    }
    template <class T>
    std::optional<std::vector<eng::RefPtr<T>>> selectAs(const std::string& sql,
                                                        const Statement::Values& values, Request kind) {
        auto objects = select(sql, values, kind);
        if (!objects) return std::nullopt;
        std::vector<eng::RefPtr<T>> typed;
        for (const eng::RefPtr<eng::Ref>& object : *objects)
            if (auto t = object.template cast<T>()) typed.push_back(t);
        if (typed.empty()) return std::nullopt;
        return typed;
    }
    template <class T>
    std::vector<eng::RefPtr<T>> selectAllOf(const std::string& sql, Request kind) {
        return selectAs<T>(sql, kind).value_or(std::vector<eng::RefPtr<T>>{});
    }
    template <class T>
    std::vector<eng::RefPtr<T>> selectAllOf(const std::string& sql, const Statement::Values& values,
                                            Request kind) {
        return selectAs<T>(sql, values, kind).value_or(std::vector<eng::RefPtr<T>>{});
    }
    // Writes the save row of a game object (Card, CardPack, RegionClass,
    // Stage, Quest, Gear, GearPack, PassiveStat); refused with a log line
    // when the object's id is below 0 or the kind has no save row.
    void insert(eng::Ref* object, Request kind) override;
    // A card put into an adventurer's deck: its TB_DECK row (not in a hand);
    // false when the card has no id or the row was refused.
    bool insertDeck(Card* card, int playableId);
    // The cards an adventurer held in its hands go back into its decks.
    bool releaseHands(int playableId);
    // Rewrites the changeable columns of the save row with the id: a card's
    // count and level (CARD, DECK with its priority), a stage's playable and
    // clear flags, a quest's state.
    void update(eng::Ref* object, Request kind, int id) override;

    // The account and the save (db/Account.h). selectAccount reads the
    // account row, sets the town state and runs the four loaders and the bag
    // gear; the loaders append to the account's lists. updateAccount writes
    // every stored field but the infinity record, which has its own write.
    void selectAccount(Account* account);
    void loadingRegion(Account* account);
    void loadingInventoryCard(Account* account);
    void loadingQuest(Account* account);
    void loadingDungeon(Account* account);
    void updateAccount(Account* account) override;
    void updateInfinityTowerRecord(Account* account);

    // The infinity tower's rewards for a block of five floors, one object
    // per unit of the reward row's COUNT; an empty list when there are none.
    std::vector<eng::RefPtr<CustomSprite>> selectRewardCardForInfinityTower(int block);
    std::vector<eng::RefPtr<CustomSprite>> selectRewardCardPackForInfinityTower(int block);
    std::vector<eng::RefPtr<CustomSprite>> selectRewardGearForInfinityTower(int block);
    std::vector<eng::RefPtr<CustomSprite>> selectRewardGearPackForInfinityTower(int block);

    // Gear, gear skills and packs (db/DatabaseManagerGear.cpp).
    // A newly owned gear: its turn skill row and its rolled stat bonuses.
    void settingGearSkill(Gear* gear);
    // Stores who wears the gear: a character's playable id, or -1 for the bag.
    void updateForGear(Gear* gear, int playableId);
    // The turn skill row of a newly owned gear, with turn 0.
    void insertTurnSkill(Gear* gear);
    // Rolls each listed bonus within its range, gives it to the gear and
    // stores it; nothing for a missing list.
    void pushBackPassiveStat(const std::optional<std::vector<eng::RefPtr<eng::Ref>>>& list, Gear* gear);
    // One takeable card of the card type, not owned yet (id -1); empty when
    // the type has none.
    eng::RefPtr<Card> getRandomCardSelect(int cardType);
    // A dictionary gear becomes the player's: a new id, its save row, its
    // turn skill and rolled bonuses, its slot picture, and a place in the
    // account's bag.
    void acquireGear(Gear* gear) override;
    // The pieces of a gear pack (dictionary gear, id -1) in draw order; the
    // opening is counted on the account and written (see GearPack).
    std::vector<eng::RefPtr<Gear>> openGearPack(GearPack* pack) override;
    // The three items of a card pack: each pass draws one candidate of every
    // reward kind of the pack and keeps one of them at random.
    std::vector<eng::RefPtr<CustomSprite>> openCardPack(CardPack* pack) override;
    // A monster's weapon cards (TB_MONSTER_WEAPON, CARD_DEFINE) and gear
    // (TB_MONSTER_GEAR, GEAR_DEFINE) at its level, in row order.
    std::vector<eng::RefPtr<Card>> selectMonsterWeapons(int monsterRefID, int level) override;
    std::vector<eng::RefPtr<Gear>> selectMonsterGear(int monsterRefID, int level) override;

    // Stage progress of the map's dungeons (db/DatabaseManagerWorld.cpp).
    // The number of TB_STAGE_INFO rows of the dungeon's stages; -1 when the
    // query fails or gives no row.
    int getStageInfoCount(int dungeonID);
    // One locked row (PLAYABLE 0, CLEAR 0) for every stage of the dungeon,
    // with ids counting up from a free one.
    void insertNewStageInfo(int dungeonID);
    // Deletes the progress rows of every stage of the dungeon.
    void deleteStageInfo(int dungeonID);
    // The text of the first column of the query's first row ("select
    // PATH_IMG from TB_STAGE_TYPE where ID=" + type id gives a stage's
    // background folder); empty when there is no row or the query fails.
    // The values are bound to the text's places ("... where ID=?" with the type id).
    std::string selectPathStageBG(const std::string& sql, const Statement::Values& values = {});
    // The loader's world reads (see ObjectLoader).
    bool selectDungeons(const std::string& sql, const std::vector<int>& values,
                        std::vector<eng::RefPtr<Dungeon>>& dungeons, int& resultCode) override;
    std::optional<std::vector<eng::RefPtr<Stage>>> loadDungeonStages(int dungeonID) override;
    std::vector<eng::RefPtr<Monster>> selectStageMonsters(int stageRefID) override;
    int getDailyDungeonID() override;
    const std::vector<eng::RefPtr<Quest>>& getAcceptedQuests() override;

    // The quest board (db/DatabaseManagerQuest.cpp). selectQuestManager reads
    // the four slots of TB_QUEST_SLOT with their quests and talks, by index
    // (none for a slot whose row cannot be read); the board takes them in.
    // updateQuestSlot stores a slot's quest and reload time.
    std::vector<std::optional<QuestSlot>> selectQuestManager(int slotCount);
    bool updateQuestSlot(QuestSlot* slot);

    // The shop's stock (db/DatabaseManagerShop.cpp). selectShop reads the
    // reload times and every slot row with its offers; the shop fills its
    // shelves from them and decides on restocks itself. updateShopTimes
    // stores the reload times; updateShopSlots the card side (what 1) or the
    // gear side (2): its pack slot and its item slots. Each answers whether
    // every statement succeeded.
    ShopStock selectShop();
    bool updateShopTimes(int reloadTimeCard, int reloadTimeGear);
    bool updateShopSlots(int what, const Slot* packSlot, const std::vector<const Slot*>& itemSlots);

    // The daily dungeon slot (db/DatabaseManagerDaily.cpp). selectDailyDungeonSlot
    // reads row 0 (id 0, date 0/0/0 and no dungeon when the row cannot be
    // read); loadDailyDungeon draws one of the weekday's daily dungeons (0
    // Sunday), none when it has none; updateDailyDungeonSlot writes the
    // slot's dungeon (none: NULL) and date back and says whether it held.
    struct DailySlotRow {
        int id = 0;
        int year = 0;
        int month = 0;
        int day = 0;
        std::unique_ptr<DailyDungeon> dungeon;
    };
    DailySlotRow selectDailyDungeonSlot();
    std::unique_ptr<DailyDungeon> loadDailyDungeon(int weekday);
    bool updateDailyDungeonSlot(int id, const DailyDungeon* dungeon, int year, int month, int day);

    // One-shot execution for the writes that log in their own words (the
    // save rows, the account, the slots): runs the text, keeps its result
    // code and error message (getLastResultCode, getLastErrorMessage) and
    // logs nothing itself. Returns whether it succeeded.
    bool executeWrite(const std::string& sql);
    // One statement with its values bound to the text's `?` places.
    bool executeWrite(const std::string& sql, const Statement::Values& values);
    // executeWrite for an update of rows that must be there: one that
    // changes no row is a failed write too (counted, and the message says so).
    bool executeUpdate(const std::string& sql, const Statement::Values& values = {});

    // The statement runner of select and the loaders: prepares the text,
    // calls onRow for every result row, finalizes. A failed prepare (or a
    // failed step) logs "error code : %d, error point : %s" with errorPoint
    // and returns false. Nested calls from inside onRow are allowed.
    bool forEachRow(const std::string& sql, const char* errorPoint,
                    const std::function<void(const RowReader&)>& onRow);
    bool forEachRow(const std::string& sql, const Statement::Values& values, const char* errorPoint,
                    const std::function<void(const RowReader&)>& onRow);

    // True when no save could be used at start-up: the file was missing, or
    // it was damaged and has been kept aside. The worker then resets the save
    // as on a first run; migrationAccount clears it.
    bool needsFreshSave() const { return needsFreshSave_; }
    // The name the damaged file was given, empty when none was set aside.
    const std::string& getDamagedFilePath() const { return damagedFilePath_; }
    // True when the last open found a save that cannot be used now (a full
    // disk, a read-only file system, a lock held elsewhere, an I/O error):
    // nothing was moved or changed, and the connection is closed. The
    // reason in the player's words ("the disk is full").
    bool isSaveUnavailable() const { return unavailable_; }
    const std::string& getUnavailableReason() const { return unavailableReason_; }
    // Where the damaged save went when that open had set it aside before it
    // had to stop (its backup could not be read now); empty when nothing moved.
    const std::string& getUnavailableKeptAs() const { return unavailableKeptAs_; }

    std::string getDatabasePath() const;  // writable directory + "db.sqltie"
    sqlite3* getConnection() const { return connection_; }
    // What the account load reads once for all its objects; none outside it.
    AccountLoadCache* getLoadCache() const { return loadCache_.get(); }
    int getLastResultCode() const { return lastResultCode_; }
    // How many write statements have failed on this connection so far; a
    // SaveTransaction compares it to tell whether every write inside it held.
    long getWriteFailures() const { return writeFailures_; }
    // The reason of the last failed write in the player's words ("the disk
    // is full"), empty when none is known.
    const std::string& getLastFailureReason() const { return lastFailureReason_; }
    const std::string& getLastErrorMessage() const { return lastErrorMessage_; }

    // Tests and benchmarks replace the builder of the insert texts (the seed
    // data); an empty factory restores the game's own.
    using BuilderFactory = std::function<std::unique_ptr<QueryManager>()>;
    void setInsertBuilderFactory(BuilderFactory factory) { insertFactory_ = std::move(factory); }

private:
    std::unique_ptr<AccountLoadCache> loadCache_;
    DatabaseManager();
    ~DatabaseManager() override;
    DatabaseManager(const DatabaseManager&) = delete;
    DatabaseManager& operator=(const DatabaseManager&) = delete;

    bool openConnection();
    bool configureConnection();
    bool setDamagedFileAside(int resultCode);
    bool removeDatabaseFiles(bool withFile);
    bool buildFreshSave(bool withUserTables, bool removeBackups);
    // The integrity check (indexes rebuilt where only they are damaged), the
    // account table and its row of a file that existed at open.
    SaveCheck::Verdict checkSaveAtOpen();
    SaveCheck::Verdict repairAccountRow();
    // The open ends with a save that cannot be used now; always false.
    bool markUnavailable(const std::string& reason, const std::string& damagedKeptAs = std::string());
    // A write of the game's that did not reach the save: counted, and told
    // to the player (db/SaveRefusals.h) unless an action's transaction does.
    void writeRefused(const std::string& reason);
    void setUnreadable(int resultCode, const std::string& detail);
    // A journal or WAL whose save is gone goes to the newest damaged file,
    // or is removed.
    void setOrphanCompanionsAside();
    void recreateMissingUserTables();
    bool createUserIndexes();  // the indexes of the user tables, where missing
    bool hasTable(const char* name);
    std::unique_ptr<QueryManager> createInsertBuilder() const;
    bool runLifecycle(QueryManager& builder, int first, int last, const char* suffix);
    bool runTalkChunks(QueryManager& builder);

    // One launch step as a transaction (a step that cannot begin one is
    // left out). A statement that fails inside it is counted; should the database have rolled the transaction
    // back on its own (a full disk, an I/O error), a new one is begun so that the rest of the step still
    // cannot be committed piecemeal.
    bool beginStep(const char* name);
    bool endStep(bool commitDespiteFailures);
    bool runControl(const char* sql);
    // Logs a failed lifecycle statement and counts it against the step running.
    bool stepStatementFailed(const std::string& title);
    // The first daily dungeon row of the query, none without one.
    std::unique_ptr<DailyDungeon> selectDailyDungeon(const std::string& sql, const Statement::Values& values);

    sqlite3* connection_ = nullptr;
    std::string lastErrorMessage_;
    int lastResultCode_ = 0;
    long writeFailures_ = 0;
    std::string lastFailureReason_;

    bool needsFreshSave_ = false;
    std::string damagedFilePath_;
    bool unavailable_ = false;
    std::string unavailableReason_;
    std::string unavailableKeptAs_;
    BuilderFactory insertFactory_;

    const char* stepName_ = nullptr;  // the launch step running, or none
    int stepFailures_ = 0;

    static DatabaseManager* instance_;
};
