// The database worker meets a failure it cannot absorb (memory running out in
// the middle of a launch step): it reports it, the game stops with the
// run-time failure status, and the save is left as it was.
#include "app/AppFixture.h"

#include "db/DatabaseManager.h"
#include "db/QueryInsert.h"
#include "engine/Director.h"
#include "engine/ExitStatus.h"
#include "engine/SettingsStore.h"

#include <new>

namespace {

// Builds the seed texts until the allocation that fails.
class ExhaustedInsert : public QueryInsert {
public:
    std::string TB_STAGE() override { throw std::bad_alloc(); }
};

using WorkerFailure = AppFixture;

}  // namespace

TEST_F(WorkerFailure, RunningOutOfMemoryStopsTheGameAndLeavesTheSave) {
    DatabaseManager* db = DatabaseManager::getInstance();
    ASSERT_TRUE(db->resetSave());
    ASSERT_TRUE(db->rebuildDictionaryAndCheck());
    ASSERT_TRUE(db->databaseExcute("update TB_ACCOUNT set GOLD=4321 where ID='guest'", "play"));
    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    store.setBoolForKey("INIT_DB", false);
    store.setBoolForKey("MAIN_TUTORIAL", true);
    store.setBoolForKey("GAME_TUTORIAL", true);
    int cards = queryInt("select count(*) from TB_CARD");
    ASSERT_GT(cards, 0);
    db->setInsertBuilderFactory([] { return std::make_unique<ExhaustedInsert>(); });

    ASSERT_TRUE(launchApp());
    for (int frame = 0; frame < 600 && !eng::Director::getInstance()->isEnding(); ++frame) stepFrames(1);
    EXPECT_TRUE(eng::Director::getInstance()->isEnding());
    EXPECT_EQ(eng::ExitStatus::get(), 1);
    EXPECT_TRUE(
        logContains("Database worker ran out of memory; the save was left as it was; the game stops"));
    EXPECT_FALSE(logContains("Database worker finished"));

    // Reopened as the next launch finds it: the save and the game data of
    // the launch before, untouched by the half-done rebuild.
    eng::Director::reset();  // the loading scene joins its worker
    DatabaseManager::destroyInstance();
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT where ID='guest'"), 4321);
    EXPECT_EQ(queryInt("select count(*) from TB_CARD"), cards);
}
