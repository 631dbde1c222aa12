// The quest board's slots: drawing by the story's tip, the posters'
// exclusion, due times on the quest clock, accepting and paying out.
#include "db/SaveFixture.h"

#include "quests/QuestManager.h"
#include "world/Dungeon.h"
#include "world/FieldMap.h"
#include "world/Stage.h"

#include "engine/Label.h"

#include <tuple>

namespace {

eng::RefPtr<Quest> mainQuest(int refID, int prev, int state = Quest::kComplete) {
    return Quest::createQuest(1, refID, "t", "s", "character/npc2/3.png", prev, 100, 12, 4, state,
                              QUEST_MAIN);
}

}  // namespace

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

TEST(QuestStoryTip, WalksForwardFromTheLastClearedQuest) {
    auto a = mainQuest(19721121, -1);
    auto b = mainQuest(0, 19721121);
    auto c = mainQuest(1, 0);
    EXPECT_EQ(QuestManager::findStoryTip({}), -1);
    EXPECT_EQ(QuestManager::findStoryTip({a.get()}), 19721121);
    EXPECT_EQ(QuestManager::findStoryTip({a.get(), b.get()}), 0);
    // Not in story order: the walk still reaches the end of the chain.
    EXPECT_EQ(QuestManager::findStoryTip({c.get(), b.get(), a.get()}), 1);
    EXPECT_EQ(QuestManager::findStoryTip({b.get(), c.get(), a.get()}), 1);
}

TEST(QuestDrawQuery, ConditionAndExclusions) {
    EXPECT_EQ(
        QuestManager::drawQuery(0, -1, {}),
        "select ID, TITLE, SUMMARY, QUEST_IMG, ifnull(PREV_ID, -1), GOLD, DUNGEON_ID, STAGE_ID, TYPE from "
        "TB_QUEST where PREV_ID is NULL and TYPE=0 order by random() limit 1");
    EXPECT_EQ(QuestManager::drawQuery(1, 19721121, {}),
              "select * from TB_QUEST where TYPE=1 and  PREV_ID=19721121 order by random() limit 1");
    EXPECT_EQ(
        QuestManager::drawQuery(2, 19721121, {10000}),
        "select * from TB_QUEST where TYPE=2 and  PREV_ID=19721121 and ID<>10000 order by random() limit 1");
}

TEST(QuestClock, SecondsWithinTheMonth) {
    std::tm t{};
    t.tm_mday = 20;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 30;
    EXPECT_EQ(QuestManager::questClock(t), 20 * 86400 + 23 * 3600 + 59 * 60 + 30);
}

class QuestBoard : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        firstLaunch();
        account_ = loadAccount();
        QuestManager::destroyInstance();
    }
    void TearDown() override {
        QuestManager::destroyInstance();
        SaveTest::TearDown();
    }
    QuestManager* board() { return QuestManager::getInstance(); }
    int slotQuest(int id) {
        return queryInt("select ifnull(QUEST_ID, -1) from TB_QUEST_SLOT where ID=" + std::to_string(id));
    }
    // Clears the guide quest as the end of its run does.
    void clearGuideQuest() {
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
    EXPECT_EQ(slotQuest(1), side->getRefID());
    // The stored slots come back after a restart.
    const int sideRefID = side->getRefID();
    QuestManager::destroyInstance();
    ASSERT_NE(board()->getSlot(1).getQuest(), nullptr);
    EXPECT_EQ(board()->getSlot(1).getQuest()->getRefID(), sideRefID);
}

TEST_F(QuestBoard, TheSecondPosterSlotNeverDrawsTheFirstOnesPoster) {
    clearGuideQuest();
    exec("delete from TB_QUEST where TYPE=2 and ID<>10000");
    EXPECT_TRUE(board()->checkReloadSubQuest_1(1000));
    ASSERT_NE(board()->getSlot(2).getQuest(), nullptr);
    EXPECT_EQ(board()->getSlot(2).getQuest()->getRefID(), 10000);
    EXPECT_TRUE(board()->checkReloadSubQuest_2(1000));
    EXPECT_EQ(board()->getSlot(3).getQuest(), nullptr);
}

TEST_F(QuestBoard, RewardPaysOnceAndTheSlotWaits) {
    clearGuideQuest();
    ASSERT_TRUE(board()->checkReloadTalkQuest(1000));
    eng::RefPtr<Quest> side(board()->getSlot(1).getQuest());
    ASSERT_TRUE(side);
    ASSERT_TRUE(board()->acceptQuest(side.get(), account_));
    EXPECT_EQ(queryInt("select STATE from TB_QUESTLIST where QUEST_ID=" + std::to_string(side->getRefID())),
              0);
    ASSERT_NE(account_->getFieldMaps().front()->findDungeon(side->getDungeon()), nullptr);

    side->setState(Quest::kComplete);
    db()->update(side.get(), QUEST, side->getID());
    const int gold = account_->getGold();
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
    exec("drop table TB_QUEST_SLOT");
    EXPECT_FALSE(board()->successReward(guide.get(), account_, 1000));
    EXPECT_EQ(account_->getGold(), gold);
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT"), gold);
    EXPECT_EQ(board()->getSlot(0).getQuest(), guide.get());
}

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
