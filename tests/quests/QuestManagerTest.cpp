// The quest board's slots: drawing by the story's tip, the posters'
// exclusion, due times on the quest clock, accepting and paying out.
#include "db/SaveFixture.h"

#include "quests/QuestManager.h"
#include "world/Dungeon.h"
#include "world/FieldMap.h"
#include "world/Stage.h"

#include "engine/Label.h"
#include "engine/SettingsStore.h"

#include <tuple>

namespace {

// Builds one link of the main story chain. Only the quest's own number, the number of the quest
// before it and the state vary; the state defaults to complete because the tip is looked for among
// cleared quests.
eng::RefPtr<Quest> mainQuest(int refID, int prev, int state = Quest::kComplete) {
    return Quest::createQuest(1, refID, "t", "s", "character/npc2/3.png", prev, 100, 12, 4, state,
                              QUEST_MAIN);
}

}  // namespace

// An empty slot is due once the clock reaches its time, or when that time lies more than 30
// seconds ahead: 70 against 100 still waits, 1000 against 1031 does not. The second rule is what
// frees a slot at the month's end. Its time of 2764820 is past the largest value the clock can
// show, 31 * 86400 + 86399 = 2764799, so without the rule the slot would wait for ever.
TEST(QuestSlotDue, TableOfCases) {
    // (empty, now, time, due)
    const std::vector<std::tuple<bool, int, int, bool>> cases = {
        {true, 100, 100, true},                             // the time has come
        {true, 99, 100, false},                             // one second early
        {true, 70, 100, false},                             // the longest wait still to go
        {false, 500, 100, false},                           // a slot with a quest is never due
        {true, 86400 + 10, 31 * 86400 + 86390 + 30, true},  // a reward near the month's end, next month
        {true, 1000, 1000 + 3600, true},                    // the clock was set back an hour
        {true, 1000, 1031, true},  // further ahead than any wait: the clock went back
    };
    for (const auto& [empty, now, time, due] : cases)
        EXPECT_EQ(QuestSlot::isDue(empty, now, time), due) << empty << " " << now << " " << time;
}

// The tip is found by following the links, each quest naming the one before it: 19721121 has none
// (-1), 0 follows 19721121, and 1 follows 0. Since 0 is a real quest number, -1 is the answer for
// an empty list, and code using the tip must not treat 0 as "none".
TEST(QuestStoryTip, WalksForwardFromTheLastClearedQuest) {
    auto a = mainQuest(19721121, -1);
    auto b = mainQuest(0, 19721121);
    auto c = mainQuest(1, 0);
    EXPECT_EQ(QuestManager::findStoryTip({}), -1);
    EXPECT_EQ(QuestManager::findStoryTip({a.get()}), 19721121);
    EXPECT_EQ(QuestManager::findStoryTip({a.get(), b.get()}), 0);
    // Not in story order: the walk still reaches the end of the chain.
    EXPECT_EQ(QuestManager::findStoryTip({c.get(), b.get(), a.get()}), 1);
    // The first quest of the chain stands last here, so taking the final element of the list would
    // give 19721121 instead of 1.
    EXPECT_EQ(QuestManager::findStoryTip({b.get(), c.get(), a.get()}), 1);
}

// A tip of -1 needs its own text, because a comparison with a bound value never matches NULL in
// SQL: the opening quest is asked for with "is NULL" and binds nothing. Otherwise the type, the
// tip and then the excluded quest are bound in that order, one for each question mark.
TEST(QuestDrawQuery, ConditionAndExclusions) {
    // The numbers are bound to the text's places, in order.
    auto numbers = [](const Statement::Values& values) {
        std::vector<long long> out;
        for (const Statement::Value& v : values) out.push_back(v.integer);
        return out;
    };
    // The same vector serves all the calls. The later checks expect exactly two and then three
    // numbers, so each call has to replace what the one before it left there.
    Statement::Values values;
    EXPECT_EQ(
        QuestManager::drawQuery(0, -1, {}, &values),
        "select ID, TITLE, SUMMARY, QUEST_IMG, ifnull(PREV_ID, -1), GOLD, DUNGEON_ID, STAGE_ID, TYPE from "
        "TB_QUEST where PREV_ID is NULL and TYPE=0 order by random() limit 1");
    EXPECT_TRUE(values.empty());
    const std::string columns =
        "select ID, TITLE, SUMMARY, QUEST_IMG, PREV_ID, GOLD, DUNGEON_ID, STAGE_ID, TYPE from TB_QUEST ";
    EXPECT_EQ(QuestManager::drawQuery(1, 19721121, {}, &values),
              columns + "where TYPE=? and  PREV_ID=? order by random() limit 1");
    EXPECT_EQ(numbers(values), (std::vector<long long>{1, 19721121}));
    EXPECT_EQ(QuestManager::drawQuery(2, 19721121, {10000}, &values),
              columns + "where TYPE=? and  PREV_ID=? and ID<>? order by random() limit 1");
    EXPECT_EQ(numbers(values), (std::vector<long long>{2, 19721121, 10000}));
}

// The clock counts from the day of the month, which starts at 1, and knows neither month nor year:
// day 20 at 23:59:30 is 1728000 + 86370 = 1814370. It therefore falls back at each new month,
// which the slots' due rule has to allow for.
TEST(QuestClock, SecondsWithinTheMonth) {
    std::tm t{};
    t.tm_mday = 20;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 30;
    EXPECT_EQ(QuestManager::questClock(t), 20 * 86400 + 23 * 3600 + 59 * 60 + 30);
}

// Runs the quest board on a save fresh from its first launch. The manager is a singleton, so it is
// destroyed before and after each test; otherwise slots read from one test's save would be seen by
// the next.
class QuestBoard : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        firstLaunch();
        account_ = loadAccount();
        // Dropped after the save has been set up, so that the next call of board() builds the
        // manager from this test's rows.
        QuestManager::destroyInstance();
    }
    void TearDown() override {
        QuestManager::destroyInstance();
        SaveTest::TearDown();
    }
    // Fetched anew on each call because some tests destroy the manager halfway to imitate a
    // restart; a pointer kept across that would dangle.
    QuestManager* board() { return QuestManager::getInstance(); }
    // An empty slot holds NULL, reported as -1 because 0 is the number of a main quest.
    int slotQuest(int id) {
        return queryInt("select ifnull(QUEST_ID, -1) from TB_QUEST_SLOT where ID=" + std::to_string(id));
    }
    // Clears the guide quest as the end of its run does.
    void clearGuideQuest() {
        // Accepting comes first: until then the quest has no row of its own and its ID is -1, so
        // the update below would have nothing to write to. The reward is not collected here, and
        // the guide stays in slot 0. A failed ASSERT leaves only this helper, not the calling
        // test.
        Quest* guide = board()->getSlot(0).getQuest();
        ASSERT_NE(guide, nullptr);
        ASSERT_TRUE(board()->acceptQuest(guide, account_));
        guide->setState(Quest::kComplete);
        db()->update(guide, QUEST, guide->getID());
    }
    Account* account_ = nullptr;
};

TEST_F(QuestBoard, FirstStartOffersTheGuideQuestAndNothingElse) {
    EXPECT_EQ(board()->getSlot(0).getQuest()->getRefID(), 19721121);
    // While the guide is not cleared, a check of the whole board must leave the other three slots
    // empty, in memory and, for the side quest's slot, in the save as well.
    board()->checkReloadAllQuest(1000);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(board()->getSlot(i).getQuest(), nullptr) << i;
    EXPECT_EQ(slotQuest(1), -1);
}

TEST_F(QuestBoard, ClearingTheGuideQuestOpensSideQuestsAndPosters) {
    clearGuideQuest();
    EXPECT_TRUE(board()->checkReloadTalkQuest(1000));
    EXPECT_TRUE(board()->checkReloadSubQuest_1(1000));
    EXPECT_TRUE(board()->checkReloadSubQuest_2(1000));
    Quest* side = board()->getSlot(1).getQuest();
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->getType(), QUEST_SUB);
    EXPECT_FALSE(side->getTalks().empty());
    ASSERT_NE(board()->getSlot(2).getQuest(), nullptr);
    ASSERT_NE(board()->getSlot(3).getQuest(), nullptr);
    EXPECT_NE(board()->getSlot(2).getQuest()->getRefID(), board()->getSlot(3).getQuest()->getRefID());
    // Copied before the manager goes, since the quest object may not outlive it. The number is
    // enough to recognise the quest that the new manager reads from the slot's row.
    EXPECT_EQ(slotQuest(1), side->getRefID());
    // The stored slots come back after a restart.
    const int sideRefID = side->getRefID();
    QuestManager::destroyInstance();
    ASSERT_NE(board()->getSlot(1).getQuest(), nullptr);
    EXPECT_EQ(board()->getSlot(1).getQuest()->getRefID(), sideRefID);
}

TEST_F(QuestBoard, TheSecondPosterSlotNeverDrawsTheFirstOnesPoster) {
    clearGuideQuest();
    // Leaves a single poster to draw. Once slot 2 has it, the exclusion leaves slot 3 with no
    // candidate at all.
    exec("delete from TB_QUEST where TYPE=2 and ID<>10000");
    EXPECT_TRUE(board()->checkReloadSubQuest_1(1000));
    ASSERT_NE(board()->getSlot(2).getQuest(), nullptr);
    EXPECT_EQ(board()->getSlot(2).getQuest()->getRefID(), 10000);
    // True even though nothing could be drawn: the result does not promise a quest, so callers
    // still have to test the slot for null.
    EXPECT_TRUE(board()->checkReloadSubQuest_2(1000));
    EXPECT_EQ(board()->getSlot(3).getQuest(), nullptr);
}

TEST_F(QuestBoard, RewardPaysOnceAndTheSlotWaits) {
    clearGuideQuest();
    ASSERT_TRUE(board()->checkReloadTalkQuest(1000));
    // Held by a reference of its own, because the reward takes the quest out of its slot and the
    // test goes on reading it and even offers it for a second collection.
    eng::RefPtr<Quest> side(board()->getSlot(1).getQuest());
    ASSERT_TRUE(side);
    ASSERT_TRUE(board()->acceptQuest(side.get(), account_));
    EXPECT_EQ(queryInt("select STATE from TB_QUESTLIST where QUEST_ID=" + std::to_string(side->getRefID())),
              0);
    ASSERT_NE(account_->getFieldMaps().front()->findDungeon(side->getDungeon()), nullptr);

    // Marks the quest complete in memory and in the save, without taking its dungeon off the map.
    // That way the check further down shows that the reward itself removes the dungeon.
    side->setState(Quest::kComplete);
    db()->update(side.get(), QUEST, side->getID());
    const int gold = account_->getGold();
    // Day 20 at 01:00, or 1731600. The emptied slot's time becomes 1731630, so one second earlier
    // it still waits.
    const int T = 20 * 86400 + 3600;
    ASSERT_TRUE(board()->successReward(side.get(), account_, T));
    EXPECT_EQ(account_->getGold(), gold + side->getGold());
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT"), gold + side->getGold());
    EXPECT_EQ(
        queryInt("select count(*) from TB_QUESTLIST where QUEST_ID=" + std::to_string(side->getRefID())), 0);
    EXPECT_EQ(account_->getFieldMaps().front()->findDungeon(side->getDungeon()), nullptr);
    EXPECT_EQ(board()->getSlot(1).getQuest(), nullptr);
    EXPECT_EQ(queryInt("select RELOAD_TIME from TB_QUEST_SLOT where ID=1"), T + 30);
    // A second collection finds the quest in no slot and pays nothing.
    EXPECT_FALSE(board()->successReward(side.get(), account_, T));
    EXPECT_EQ(account_->getGold(), gold + side->getGold());
    EXPECT_FALSE(board()->checkReloadTalkQuest(T + 29));
    EXPECT_TRUE(board()->checkReloadTalkQuest(T + 30));
}

// The dungeon an accept places shows at once what leads there: the quest's
// marker on the button and the quest's prefix on the stage plates.
TEST_F(QuestBoard, AnAcceptedQuestsDungeonShowsItsMarkerAndPrefixAtOnce) {
    FieldMap* map = account_->getFieldMaps().front().get();
    // Looks the dungeon up by the quest's own target and checks every stage plate. Plates count
    // from 1 while stages are indexed from 0, so the guide's first stage reads "M-1".
    auto expectMarked = [map](Quest* quest, const std::string& prefix) {
        ASSERT_NE(quest, nullptr);
        Dungeon* dungeon = map->findDungeon(quest->getDungeon());
        ASSERT_NE(dungeon, nullptr) << quest->getRefID();
        EXPECT_NE(dungeon->getChildByTag(DUNGEON_TAG_MARKER), nullptr) << quest->getRefID();
        ASSERT_GT(dungeon->getStageCount(), 0);
        for (int i = 0; i < dungeon->getStageCount(); ++i) {
            auto* index = dungeon->getStage(i)->getChildByTag<eng::Label>(STAGE_TAG_INDEX_LABEL);
            ASSERT_NE(index, nullptr);
            EXPECT_EQ(index->getString(), prefix + std::to_string(i + 1)) << quest->getRefID();
        }
    };
    Quest* guide = board()->getSlot(0).getQuest();
    ASSERT_TRUE(board()->acceptQuest(guide, account_));
    expectMarked(guide, "M-");

    guide->setState(Quest::kComplete);
    db()->update(guide, QUEST, guide->getID());
    board()->checkReloadAllQuest(1000);
    // Indexed by slot. The guide in slot 0 has been checked above, so its entry is only a filler
    // that keeps the index equal to the slot's number.
    const char* prefixes[] = {"", "S-", "W-", "W-"};
    for (int slot = 1; slot < 4; ++slot) {
        Quest* quest = board()->getSlot(slot).getQuest();
        ASSERT_NE(quest, nullptr) << slot;
        ASSERT_TRUE(board()->acceptQuest(quest, account_));
        expectMarked(quest, prefixes[slot]);
    }
}

TEST_F(QuestBoard, ARefusedAcceptChangesNothing) {
    Quest* guide = board()->getSlot(0).getQuest();
    // Without the table the accepted quest cannot be stored. The state and the ID must then be as
    // they were before the call: still offered, with -1 for a quest that has no row.
    exec("drop table TB_QUESTLIST");
    EXPECT_FALSE(board()->acceptQuest(guide, account_));
    EXPECT_EQ(guide->getState(), Quest::kOffered);
    EXPECT_EQ(guide->getID(), -1);
    EXPECT_TRUE(account_->getQuests().empty());
}

TEST_F(QuestBoard, ARefusedRewardPaysNothingAndKeepsTheSlot) {
    clearGuideQuest();
    eng::RefPtr<Quest> guide(board()->getSlot(0).getQuest());
    const int gold = account_->getGold();
    // Makes the slot's write fail. The gold is compared both in memory and in the account's row,
    // since a payment left in either one could be collected again while the quest keeps its slot.
    exec("drop table TB_QUEST_SLOT");
    EXPECT_FALSE(board()->successReward(guide.get(), account_, 1000));
    EXPECT_EQ(account_->getGold(), gold);
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT"), gold);
    EXPECT_EQ(board()->getSlot(0).getQuest(), guide.get());
}

// Unlike a side quest's row, a main quest's row stays after the reward, and the story goes on from
// it: quest 0 names 19721121 as the one before it. The main slot waits 5 seconds rather than 30,
// so it is closed at 1004 and open at 1005.
TEST_F(QuestBoard, MainRewardKeepsTheRowAndTheNextMainQuestFollows) {
    clearGuideQuest();
    eng::RefPtr<Quest> guide(board()->getSlot(0).getQuest());
    ASSERT_TRUE(board()->successReward(guide.get(), account_, 1000));
    EXPECT_EQ(queryInt("select STATE from TB_QUESTLIST where QUEST_ID=19721121"), 1);
    EXPECT_EQ(queryInt("select RELOAD_TIME from TB_QUEST_SLOT where ID=0"), 1005);
    EXPECT_FALSE(board()->checkReloadMainQuest(1004));
    EXPECT_TRUE(board()->checkReloadMainQuest(1005));
    ASSERT_NE(board()->getSlot(0).getQuest(), nullptr);
    EXPECT_EQ(board()->getSlot(0).getQuest()->getRefID(), 0);
}

// ---- Quests that leave the board early, and dungeons two quests share --------------------

class QuestBoardAfterTheGuide : public QuestBoard {
protected:
    void SetUp() override {
        QuestBoard::SetUp();
        clearGuideQuest();
    }
    FieldMap* map() { return account_->getFieldMaps().front().get(); }
    // The slot's freshly drawn quest, accepted.
    Quest* acceptFrom(int slot) {
        // Always checks at 1000, even when an earlier round left a later time in the slot. A slot
        // emptied at 2000 waits for 2030, which is 1030 seconds ahead and thus beyond any real
        // wait, so it counts as due and is filled again.
        board()->checkReloadAllQuest(1000);
        Quest* quest = board()->getSlot(slot).getQuest();
        // EXPECT with an early return, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_NE(quest, nullptr) << slot;
        if (!quest) return nullptr;
        EXPECT_TRUE(board()->acceptQuest(quest, account_)) << slot;
        return quest;
    }
    // The dungeon is reached through TB_STAGE, by the stage each progress row names.
    int progressRows(int dungeon) {
        return queryInt(
            "select count(*) from TB_STAGE_INFO i, TB_STAGE s where i.STAGE_ID=s.ID and s.DUNGEON_ID=" +
            std::to_string(dungeon));
    }
    int listed(const Quest* quest) {
        // The cast only serves to build a reference to compare with; the quest is not changed.
        return static_cast<int>(std::count(account_->getQuests().begin(), account_->getQuests().end(),
                                           eng::RefPtr<Quest>(const_cast<Quest*>(quest))));
    }
    // The end of the run that clears the quest's target: complete, its button off the map.
    void complete(Quest* quest) {
        quest->setState(Quest::kComplete);
        db()->update(quest, QUEST, quest->getID());
        map()->deleteDungeon(quest->getDungeon());
    }
};

TEST_F(QuestBoardAfterTheGuide, GivingUpASideQuestOrAPosterFreesItsSlotAsAfterAReward) {
    const int T = 20 * 86400 + 3600;
    for (int slot : {1, 2}) {
        // Keeps the quest alive after giving up has removed it from the slot and from the
        // account's list, as both are checked through it afterwards.
        eng::RefPtr<Quest> quest(acceptFrom(slot));
        ASSERT_TRUE(quest);
        const int dungeon = quest->getDungeon();
        ASSERT_NE(map()->findDungeon(dungeon), nullptr);
        ASSERT_GT(progressRows(dungeon), 0);
        const int gold = account_->getGold();

        ASSERT_TRUE(board()->giveUpQuest(quest.get(), account_, T)) << slot;
        EXPECT_EQ(
            queryInt("select count(*) from TB_QUESTLIST where QUEST_ID=" + std::to_string(quest->getRefID())),
            0);
        EXPECT_EQ(listed(quest.get()), 0);
        EXPECT_EQ(map()->findDungeon(dungeon), nullptr);
        EXPECT_EQ(progressRows(dungeon), 0);
        EXPECT_EQ(board()->getSlot(slot).getQuest(), nullptr);
        EXPECT_EQ(slotQuest(slot), -1);
        EXPECT_EQ(queryInt("select RELOAD_TIME from TB_QUEST_SLOT where ID=" + std::to_string(slot)), T + 30);
        EXPECT_EQ(account_->getGold(), gold);  // nothing is paid
        EXPECT_FALSE(board()->getSlot(slot).checkLoading(T + 29));
        EXPECT_TRUE(board()->getSlot(slot).checkLoading(T + 30));
    }
}

TEST_F(QuestBoardAfterTheGuide, ARefusedGiveUpChangesNothing) {
    eng::RefPtr<Quest> side(acceptFrom(1));
    ASSERT_TRUE(side);
    const int dungeon = side->getDungeon();
    const int rows = progressRows(dungeon);
    // Created after the accept, which may itself need to write the slot. Reading still works,
    // unlike with a dropped table, so the slot's row can be compared below. The abort undoes only
    // the failing statement; anything written before it has to be rolled back by the give-up
    // itself, which is what the row checks are for.
    exec("create trigger no_slot before update on TB_QUEST_SLOT begin select raise(abort, 'disk full'); end");
    EXPECT_FALSE(board()->giveUpQuest(side.get(), account_, 1000));
    EXPECT_EQ(side->getState(), Quest::kInProgress);
    EXPECT_EQ(queryInt("select STATE from TB_QUESTLIST where ID=" + std::to_string(side->getID())), 0);
    EXPECT_EQ(listed(side.get()), 1);
    EXPECT_NE(map()->findDungeon(dungeon), nullptr);
    EXPECT_EQ(progressRows(dungeon), rows);
    EXPECT_EQ(board()->getSlot(1).getQuest(), side.get());
    EXPECT_EQ(slotQuest(1), side->getRefID());
}

// Two conditions must hold together, the type and the state: a poster is refused while offered,
// allowed once in progress and refused again when complete, and a main quest is refused even in
// progress.
TEST_F(QuestBoardAfterTheGuide, OnlyASideQuestOrAPosterOnItsWayCanBeGivenUp) {
    Quest* guide = board()->getSlot(0).getQuest();  // the main story, complete
    EXPECT_FALSE(board()->giveUpQuest(guide, account_, 1000));
    board()->checkReloadAllQuest(1000);
    Quest* poster = board()->getSlot(2).getQuest();  // offered, not accepted
    ASSERT_NE(poster, nullptr);
    EXPECT_FALSE(QuestManager::canGiveUp(poster));
    EXPECT_FALSE(board()->giveUpQuest(poster, account_, 1000));
    EXPECT_EQ(board()->getSlot(2).getQuest(), poster);
    ASSERT_TRUE(board()->acceptQuest(poster, account_));
    EXPECT_TRUE(QuestManager::canGiveUp(poster));
    complete(poster);  // its reward is waiting: collected, not given up
    EXPECT_FALSE(board()->giveUpQuest(poster, account_, 1000));
    EXPECT_EQ(listed(poster), 1);
    // A main quest in progress stays too.
    ASSERT_TRUE(board()->successReward(guide, account_, 1000));
    // The reward at 1000 leaves the main slot waiting until 1005, the first moment the next main
    // quest can be drawn.
    ASSERT_TRUE(board()->checkReloadMainQuest(1005));
    Quest* next = board()->getSlot(0).getQuest();
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(board()->acceptQuest(next, account_));
    EXPECT_FALSE(QuestManager::canGiveUp(next));
    EXPECT_FALSE(board()->giveUpQuest(next, account_, 1000));
    EXPECT_EQ(board()->getSlot(0).getQuest(), next);
}

// Two accepted quests sent to one dungeon: the one that leaves first leaves
// the other's button and progress where they are.
TEST_F(QuestBoardAfterTheGuide, AQuestLeavingTheBoardKeepsTheDungeonAnotherQuestLeadsTo) {
    // Changed before the first draw, so the slots pick up the new targets. Every poster now leads
    // to 120, as does the only side quest left, so the random draw cannot send the two elsewhere.
    // Slot 3 is also filled but never accepted, and an offered poster does not keep the dungeon.
    exec("update TB_QUEST set DUNGEON_ID=120, STAGE_ID=1004 where TYPE=2");
    exec("delete from TB_QUEST where TYPE=1 and ID<>1000");  // the side quest to 120 itself
    for (bool giveUp : {false, true}) {
        SCOPED_TRACE(giveUp ? "given up" : "rewarded");
        eng::RefPtr<Quest> side(acceptFrom(1));
        eng::RefPtr<Quest> poster(acceptFrom(2));
        ASSERT_TRUE(side && poster);
        ASSERT_EQ(side->getDungeon(), 120);
        ASSERT_EQ(poster->getDungeon(), 120);
        // Marks progress inside the rows. The number of rows alone would not tell rows that were
        // kept from rows deleted and created again.
        exec("update TB_STAGE_INFO set PLAYABLE=1 where STAGE_ID in (1002, 1003)");
        const int rows = progressRows(120);
        ASSERT_GT(rows, 0);
        if (giveUp) {
            ASSERT_TRUE(board()->giveUpQuest(side.get(), account_, 2000));
        } else {
            complete(side.get());
            ASSERT_TRUE(board()->successReward(side.get(), account_, 2000));
        }
        // In the rewarded round complete() has already asked the map to delete this dungeon, yet
        // its button must be there after the reward because the poster still leads to it.
        EXPECT_NE(map()->findDungeon(120), nullptr);
        EXPECT_EQ(progressRows(120), rows);
        EXPECT_EQ(queryInt("select count(*) from TB_STAGE_INFO where STAGE_ID=1003 and PLAYABLE=1"), 1);
        // The last quest there takes the dungeon and its progress along.
        complete(poster.get());
        ASSERT_TRUE(board()->successReward(poster.get(), account_, 2000));
        EXPECT_EQ(map()->findDungeon(120), nullptr);
        EXPECT_EQ(progressRows(120), 0);
    }
}

// "FIRST_CLEAR" goes with the guide quest's rows: a stop between a save and
// the flag's write is set right at the next launch, from the save.
TEST_F(QuestBoard, TheGuideFlagIsWrittenFromTheSaveAtLaunch) {
    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    clearGuideQuest();
    // The flag is meant to be true while the guide is cleared and its reward still waits, and
    // false once that is collected. Both halves of the test set it to the opposite of what the
    // save says and then launch again.
    store.setBoolForKey("FIRST_CLEAR", false);  // stopped before the clear's flag was written
    QuestManager::destroyInstance();
    account_ = loadAccount();
    board()->repairGuideFlag(account_);
    // The fallback is the opposite of the expected value, here and at the end, so a missing key
    // cannot pass for a repaired one.
    EXPECT_TRUE(store.getBoolForKey("FIRST_CLEAR", false));

    // Searched for again because the account has been reloaded; pointers from before the restart
    // do not belong to it.
    Quest* guide = nullptr;
    for (const eng::RefPtr<Quest>& q : account_->getQuests())
        if (q->getRefID() == QuestManager::kGuideQuest) guide = q.get();
    ASSERT_NE(guide, nullptr);
    // The account and the manager have each been read from the save anew. They are joined before
    // collecting, since a reward is paid only for a quest found in a slot.
    board()->joinAcceptedQuests(account_);
    ASSERT_TRUE(board()->successReward(guide, account_, 1000));
    store.setBoolForKey("FIRST_CLEAR", true);  // stopped before the reward's flag was written
    QuestManager::destroyInstance();
    account_ = loadAccount();
    board()->repairGuideFlag(account_);
    EXPECT_FALSE(store.getBoolForKey("FIRST_CLEAR", true));
}
