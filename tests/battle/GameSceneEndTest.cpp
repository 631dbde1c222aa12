#include "battle/GameSceneFixture.h"

#include "app/LoadingScene.h"
#include "app/PopupLayer.h"
#include "app/SettingLayer.h"
#include "town/MainFrame.h"
#include "battle/ActiveSkillUse.h"
#include "battle/CardUse.h"
#include "battle/GameOverLayer.h"
#include "battle/RevivalLayer.h"
#include "battle/RunSettlement.h"
#include "battle/UnsavedEndPanel.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/PassiveTrigger.h"
#include "gear/SkillActive.h"
#include "world/FieldMap.h"

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/SettingsStore.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kSlimeDungeon = 19721121;
constexpr int kMorenoCave = 12;

class GameSceneEnd : public GameSceneFlowFixture {
protected:
    GameScene* openStage(int dungeonID, int stage, bool cleared = false, Quest* quest = nullptr) {
        giveDeck({1000, 2000, 3002, 4000, 1001, 2003});
        return openLoaded(dungeonID, stage, cleared, quest);
    }
    GameScene* openLoaded(int dungeonID, int stage, bool cleared = false, Quest* quest = nullptr) {
        d_ = dungeon(dungeonID);
        if (!d_) return nullptr;
        if (cleared) {
            d_->getStage(stage)->setClear(true);
            exec("update TB_STAGE_INFO set CLEAR=1 where ID=" + std::to_string(d_->getStage(stage)->getID()));
        }
        return openBattle(d_.get(), stage, quest);
    }
    // A monster that kills the adventurer (hp 1) with its first blow, before the adventurer moves.
    eng::RefPtr<Monster> killer(GameScene* g) {
        eng::RefPtr<Monster> m = stageMonster(g, 0);
        if (!m) return nullptr;
        m->setAtk(99);
        m->setSpd(99);
        m->setHp(500);
        m->setBaseHp(500);
        return m;
    }
    void setDiamonds(int n) {
        Account::getInstance()->setDiamond(n);
        db()->updateAccount(Account::getInstance());
    }
    int diamonds() { return queryInt("select DIAMOND from TB_ACCOUNT where ID='guest'"); }
    RevivalLayer* revival(GameScene* g) { return g->getChildByTag<RevivalLayer>(GAMESCENE_TAG_REVIVAL); }
    GameOverLayer* endLayer(GameScene* g) { return g->getChildByTag<GameOverLayer>(GAMESCENE_TAG_GAMEOVER); }
    // Walks into a killer's room with 1 hp left and takes the blow.
    void dieInRoom(GameScene* g) {
        walkInto(g, killer(g));
        g->getCurrentCharacter()->setHp(1);
        tap(kRoomX, kRoomY);
        step(2.0);
    }
    // Whether a sprite of the picture is drawn in the node's tree.
    static bool shows(const eng::Node* node, const std::string& picture) {
        if (auto* sprite = dynamic_cast<const eng::Sprite*>(node))
            if (sprite->getTexture() && sprite->getTexture()->getPath() == picture) return true;
        for (const eng::RefPtr<eng::Node>& child : node->getChildren())
            if (shows(child.get(), picture)) return true;
        return false;
    }
    int questRow(int questRefID, int state) {
        exec("insert into TB_QUESTLIST(ID, QUEST_ID, ACCOUNT_ID, STATE) values (77, " +
             std::to_string(questRefID) + ", 'guest', " + std::to_string(state) + ")");
        return 77;
    }

    eng::RefPtr<Dungeon> d_;
};

// What the run pays and writes, each as one unit (a failed write keeps
// nothing of its group), and the timing and touch races of a room.
using BattlePayments = GameSceneEnd;
using BattleRaces = GameSceneEnd;

}  // namespace

// ---- Death and the revival ---------------------------------------------------------

TEST_F(GameSceneEnd, TheRevivalCountsDownFromFiveToZeroAndThenTheRunIsOver) {
    GameScene* g = openStage(kMorenoCave, 0);
    ASSERT_TRUE(g);
    setDiamonds(5);
    const int goldBefore = gold();
    dieInRoom(g);
    RevivalLayer* layer = revival(g);
    ASSERT_TRUE(layer);
    std::vector<std::string> shown{layer->getCountLabel()->getString()};
    for (int s = 0; s < 5; ++s) {
        step(1.0);
        ASSERT_TRUE(revival(g));
        shown.push_back(layer->getCountLabel()->getString());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    EXPECT_FALSE(endLayer(g));
    step(1.0);
    ASSERT_TRUE(endLayer(g));
    EXPECT_EQ(endLayer(g)->getSelector(), GAMEOVER_DEATH);
    step(0.5);
    EXPECT_FALSE(revival(g));
    EXPECT_EQ(diamonds(), 5);  // refusing costs nothing
    EXPECT_EQ(gold(), goldBefore);
    // After a death the same stage can be played again, and home.
    ASSERT_TRUE(endLayer(g)->getNextButton());
    EXPECT_EQ(endLayer(g)->getNextButton()->getPosition(), eng::Vec2(740, 283));
    EXPECT_EQ(endLayer(g)->getHomeButton()->getPosition(), eng::Vec2(350, 283));
    screenshot("battle_game_over");
}

TEST_F(GameSceneEnd, FourDiamondsAreNeverOfferedARevival) {
    GameScene* g = openStage(kMorenoCave, 0);
    ASSERT_TRUE(g);
    setDiamonds(4);
    dieInRoom(g);
    EXPECT_FALSE(revival(g));
    ASSERT_TRUE(endLayer(g));
    EXPECT_EQ(endLayer(g)->getSelector(), GAMEOVER_DEATH);
    EXPECT_EQ(diamonds(), 4);
}

TEST_F(GameSceneEnd, ARevivalRestoresTheAdventurerOnceForFiveDiamonds) {
    GameScene* g = openStage(kMorenoCave, 0);
    ASSERT_TRUE(g);
    setDiamonds(12);
    dieInRoom(g);
    ASSERT_TRUE(revival(g));
    screenshot("battle_revival");
    revival(g)->chooseRevival();
    EXPECT_TRUE(g->getRevival());
    EXPECT_EQ(g->getCurrentCharacter()->getHp(), g->getCurrentCharacter()->getTotalHp());
    EXPECT_EQ(diamonds(), 7);
    ASSERT_TRUE(g->getCurrentDungeonClass());  // the monster still stands; the player moves next
    settle();
    g->getCurrentCharacter()->setHp(1);
    tap(kRoomX, kRoomY);
    step(2.0);
    EXPECT_FALSE(revival(g));  // a second death is final
    ASSERT_TRUE(endLayer(g));
    EXPECT_EQ(diamonds(), 7);
}

TEST_F(GameSceneEnd, ARevivalTheSaveRefusesTakesNothingAndTheDeathStands) {
    GameScene* g = openStage(kMorenoCave, 0);
    ASSERT_TRUE(g);
    setDiamonds(12);
    dieInRoom(g);
    ASSERT_TRUE(revival(g));
    exec("create trigger refuse_pay before update on TB_ACCOUNT begin select raise(abort, 'no'); end");
    revival(g)->chooseRevival();
    EXPECT_FALSE(g->getRevival());
    EXPECT_TRUE(g->getCurrentCharacter()->isDead());
    EXPECT_EQ(Account::getInstance()->getDiamond(), 12);
    EXPECT_EQ(diamonds(), 12);
    step(1.0);
    ASSERT_TRUE(endLayer(g));
    EXPECT_EQ(endLayer(g)->getSelector(), GAMEOVER_DEATH);
}

// A trap that kills the adventurer has already sprung: after the revival the
// room is done and the way on opens (the empty room would hold nothing to
// touch and no next-room button otherwise).
TEST_F(BattleRaces, AfterARevivalAnOccupantThatIsAlreadyDoneGivesWayOn) {
    GameScene* g = openStage(kMorenoCave, 0);
    ASSERT_TRUE(g);
    setDiamonds(5);
    eng::RefPtr<DungeonEvent> trap = roomEvent(g, 2);  // Wolf Trap: 5 physical
    walkInto(g, trap);
    g->getCurrentCharacter()->setHp(3);
    tap(kRoomX, kRoomY);
    step(2.0);
    ASSERT_TRUE(revival(g));
    EXPECT_TRUE(trap->isClear());
    revival(g)->chooseRevival();
    settle();
    EXPECT_EQ(g->getCurrentDungeonClass(), nullptr);
    EXPECT_EQ(g->getActionCount(), 2);
    tapRoom();
    EXPECT_EQ(g->getRoomCount(), 3);
}

// ---- The end layer -----------------------------------------------------------------------

struct EndCase {
    const char* name;
    int dungeon, stage;
    GameOverSelector selector;
    bool quest;               // the quest of the dungeon is being followed
    bool homeOnly;            // only the home button, at x 530
    const char* nextPicture;  // the second button, when there is one
    bool nextStageUnlocked;
    bool paid;
};

class GameOverLayers : public GameSceneEnd, public ::testing::WithParamInterface<EndCase> {};

TEST_P(GameOverLayers, RecordThePaymentsAndOfferTheWayOn) {
    const EndCase& c = GetParam();
    if (c.quest) questRow(kSlimeDungeon, Quest::kInProgress);
    giveDeck({1000});
    eng::RefPtr<Dungeon> d = dungeon(c.dungeon);
    ASSERT_TRUE(d);
    Stage* stage = d->getStage(c.stage);
    Quest* quest = nullptr;
    for (const auto& q : Account::getInstance()->getQuests())
        if (q->getRefID() == kSlimeDungeon) quest = q.get();
    ASSERT_EQ(quest != nullptr, c.quest);
    FieldMap* map = Account::getInstance()->getFieldMaps().front().get();
    if (c.quest) {
        ASSERT_TRUE(map->findDungeon(c.dungeon));
    }
    const int goldBefore = gold();
    GameScene* g = openBattle(d.get(), c.stage, quest);
    ASSERT_TRUE(g);
    g->setTakeGold(7);
    g->gameOver(c.selector);
    GameOverLayer* end = endLayer(g);
    ASSERT_TRUE(end);
    EXPECT_EQ(gold(), goldBefore + (c.paid ? 7 : 0));
    EXPECT_EQ(queryInt("select CLEAR from TB_STAGE_INFO where ID=" + std::to_string(stage->getID())),
              c.selector == GAMEOVER_CLEAR ? 1 : 0);
    if (c.homeOnly) {
        EXPECT_EQ(end->getHomeButton()->getPosition(), eng::Vec2(530, 283));
        EXPECT_EQ(end->getNextButton(), nullptr);
    } else {
        EXPECT_EQ(end->getHomeButton()->getPosition(), eng::Vec2(350, 283));
        ASSERT_TRUE(end->getNextButton());
        EXPECT_EQ(end->getNextButton()->getPosition(), eng::Vec2(740, 283));
    }
    if (c.nextStageUnlocked) {
        Stage* next = d->getStage(c.stage + 1);
        EXPECT_TRUE(next->isPlayable());
        EXPECT_EQ(queryInt("select PLAYABLE from TB_STAGE_INFO where ID=" + std::to_string(next->getID())),
                  1);
        EXPECT_EQ(end->getStage(), next);
        EXPECT_EQ(d->getSelectedStage(), c.stage + 1);
    }
    if (c.quest) {
        EXPECT_EQ(quest->getState(), Quest::kComplete);
        EXPECT_EQ(queryInt("select STATE from TB_QUESTLIST where ID=77"), 1);
        EXPECT_FALSE(map->findDungeon(c.dungeon));  // the finished dungeon leaves the map
        EXPECT_TRUE(eng::SettingsStore::getInstance().getBoolForKey("FIRST_CLEAR", false));
    }
    // The run stands in the record of runs with its end, and a clear says
    // what it gave.
    const bool clear = c.selector == GAMEOVER_CLEAR;
    EXPECT_EQ(queryInt("select count(*) from TB_RUN_HISTORY where OUTCOME=" +
                       std::to_string(clear ? 200 : 100) + " and GOLD=" + std::to_string(c.paid ? 7 : 0)),
              1);
    EXPECT_EQ(queryInt("select RUNS from TB_RUN_TOTAL"), 1);
    const std::vector<std::string>& lines = end->getShownRewards();
    if (clear) {
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "Gold taken home: 7");
        if (c.quest) {
            EXPECT_NE(lines.back().find("done: its reward waits in town"), std::string::npos) << lines.back();
        }
        if (c.nextStageUnlocked) {
            EXPECT_EQ(lines.back(), "Next stage open: " + d->getStage(c.stage + 1)->getStageName());
        }
    } else {
        EXPECT_TRUE(lines.empty());
    }
    step(0.5);  // faded in
    screenshot(std::string("battle_end_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Ends, GameOverLayers,
                         ::testing::Values(EndCase{"ClearUnlocksTheNextStage", kMorenoCave, 0, GAMEOVER_CLEAR,
                                                   false, false, "ui/next_stage.png", true, true},
                                           EndCase{"DeathPaysNothing", kMorenoCave, 0, GAMEOVER_DEATH, false,
                                                   false, "ui/restart.png", false, false},
                                           EndCase{"LastStageCompletesTheQuest", kSlimeDungeon, 0,
                                                   GAMEOVER_CLEAR, true, true, "", false, true}),
                         [](const ::testing::TestParamInfo<EndCase>& test) {
                             return std::string(test.param.name);
                         });

// ---- Payments and transactions -------------------------------------------------------

// The clear, the unlock, the quest and the gold are one unit: when a write
// of the group fails none of it is kept, in the file or in memory.
TEST_F(BattlePayments, AClearWhoseGoldCannotBeWrittenKeepsNoneOfTheGroup) {
    giveDeck({1000});
    eng::RefPtr<Dungeon> d = dungeon(kMorenoCave);
    ASSERT_TRUE(d);
    Stage* stage = d->getStage(0);
    Stage* next = d->getStage(1);
    const int goldBefore = gold();
    // The first clear's pack, picked up in the last room, belongs to the group too.
    eng::RefPtr<CardPack> pack = CardPack::createCardPack(-1, 5004, PACK_REWARD);
    ASSERT_TRUE(pack);
    const size_t packsBefore = Account::getInstance()->getCardPacks().size();
    const int packRowsBefore = queryInt("select count(*) from TB_INVEN_CARDPACK");
    exec("create trigger no_gold before update on TB_ACCOUNT begin select raise(abort, 'disk full'); end");
    RunSettlement::Clear result =
        RunSettlement::settleClear(db(), Account::getInstance(), d.get(), stage, nullptr, 9, pack.get());
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_CARDPACK"), packRowsBefore);
    EXPECT_EQ(Account::getInstance()->getCardPacks().size(), packsBefore);
    EXPECT_FALSE(stage->isClear());
    EXPECT_FALSE(next->isPlayable());
    EXPECT_EQ(d->getSelectedStage(), 0);
    EXPECT_EQ(Account::getInstance()->getGold(), goldBefore);
    EXPECT_EQ(queryInt("select CLEAR from TB_STAGE_INFO where ID=" + std::to_string(stage->getID())), 0);
    EXPECT_EQ(queryInt("select PLAYABLE from TB_STAGE_INFO where ID=" + std::to_string(next->getID())), 0);
    exec("drop trigger no_gold");
    result = RunSettlement::settleClear(db(), Account::getInstance(), d.get(), stage, nullptr, 9, pack.get());
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(gold(), goldBefore + 9);
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_CARDPACK"), packRowsBefore + 1);
    EXPECT_EQ(Account::getInstance()->getCardPacks().size(), packsBefore + 1);
    EXPECT_EQ(result.nextStage, next);
}

// A clear the save refuses is not shown as one: the end layer says so and
// offers to try again (which then shows the clear, stored) or to go home
// with nothing of it kept.
TEST_F(BattlePayments, AClearTheSaveRefusesIsNotShownAndCanBeTriedAgain) {
    for (bool tryAgain : {true, false}) {
        SCOPED_TRACE(tryAgain ? "try again" : "home");
        TearDown();
        SetUp();
        GameScene* g = openStage(kMorenoCave, 0);
        ASSERT_TRUE(g);
        Stage* stage = d_->getStage(0);
        const int goldBefore = gold();
        g->setTakeGold(9);
        exec(
            "create trigger no_gold before update on TB_ACCOUNT begin select raise(abort, 'disk full'); end");
        g->gameOver(GAMEOVER_CLEAR);
        step(0.5);
        GameOverLayer* end = endLayer(g);
        ASSERT_TRUE(end);
        EXPECT_TRUE(end->isUnsaved());
        EXPECT_FALSE(shows(end, "ui/game_clear.png"));
        EXPECT_EQ(end->getNextButton(), nullptr);
        UnsavedEndPanel* panel = end->getUnsavedPanel();
        ASSERT_TRUE(panel);
        screenshot("battle_end_not_saved");
        // A try the save refuses again changes nothing but the words.
        tapNode(panel->getRetryButton());
        stepFrames(2);
        EXPECT_EQ(panel->getFailedTries(), 1);
        EXPECT_EQ(endLayer(g), end);
        EXPECT_TRUE(end->isUnsaved());
        EXPECT_EQ(queryInt("select CLEAR from TB_STAGE_INFO where ID=" + std::to_string(stage->getID())), 0);
        EXPECT_EQ(gold(), goldBefore);
        exec("drop trigger no_gold");
        if (!tryAgain) {
            tapNode(panel->getHomeButton());
            stepFrames(2);
            EXPECT_FALSE(battle());
            EXPECT_TRUE(findByTagPath({LoadingScene::TAG_LOADING_LAYER}));
            EXPECT_EQ(queryInt("select CLEAR from TB_STAGE_INFO where ID=" + std::to_string(stage->getID())),
                      0);
            EXPECT_EQ(gold(), goldBefore);
            continue;
        }
        tapNode(panel->getRetryButton());
        stepFrames(2);
        EXPECT_FALSE(end->isUnsaved());
        EXPECT_TRUE(end->isSaved());
        EXPECT_FALSE(end->getUnsavedPanel());
        EXPECT_TRUE(shows(end, "ui/game_clear.png"));
        ASSERT_TRUE(end->getNextButton());
        EXPECT_EQ(end->getStage(), d_->getStage(1));
        EXPECT_EQ(queryInt("select CLEAR from TB_STAGE_INFO where ID=" + std::to_string(stage->getID())), 1);
        EXPECT_EQ(gold(), goldBefore + 9);
        screenshot("battle_end_saved_on_a_second_try");
    }
}

TEST_F(BattlePayments, APackJoinsTheAccountOnlyOnceItsRowIsIn) {
    GameScene* g = openStage(kMorenoCave, 0);
    ASSERT_TRUE(g);
    eng::RefPtr<CardPack> pack = CardPack::createCardPack(-1, 5004, PACK_REWARD);
    ASSERT_TRUE(pack);
    exec(
        "create trigger no_pack before insert on TB_INVEN_CARDPACK begin select raise(abort, 'disk full'); "
        "end");
    g->getReward(pack.get());
    EXPECT_TRUE(Account::getInstance()->getCardPacks().empty());
    exec("drop trigger no_pack");
    g->getReward(pack.get());
    ASSERT_EQ(Account::getInstance()->getCardPacks().size(), 1u);
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_CARDPACK where ID=" + std::to_string(pack->getID())),
              1);
}

// A tool held in a hand that overcomes the event on entry spends its charge
// in the save too, not only on screen.
TEST_F(BattlePayments, AHeldToolSpentOnEntryIsWritten) {
    giveDeck({1000, 2000});
    exec(
        "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values (150, 3, 1, 0, "
        "3000, 0, 1)");
    loadSave();
    RegionClass* player = hero();
    ASSERT_TRUE(player && player->getLeftHand());
    GameScene* g = openLoaded(kMorenoCave, 0);
    ASSERT_TRUE(g);
    eng::RefPtr<DungeonEvent> blocked = roomEvent(g, 1);  // Blocked entrance: the Digg's event
    walkInto(g, blocked);
    settle();
    EXPECT_TRUE(blocked->isOvercome());
    ASSERT_TRUE(player->getLeftHand());
    EXPECT_EQ(player->getLeftHand()->getCount(), 2);
    EXPECT_EQ(queryInt("select COUNT from TB_DECK where ID=150"), 2);
}

// ---- Touch and timing races -----------------------------------------------------------

// A skill's delayed reward and a tap on the dead monster in the same 0.4 s:
// the tap is refused and the room pays once.
TEST_F(BattleRaces, AKillPaysOnceThoughTheRewardIsAskedTwice) {
    GameScene* g = openStage(kMorenoCave, 0);
    ASSERT_TRUE(g);
    eng::RefPtr<Monster> m = stageMonster(g, 3);  // three to five pieces
    walkInto(g, m);
    eng::RefPtr<SkillActive> skill = SkillActive::create(1, 1, "strike", 9999, 15, 15, ACTIVE_PIERCE);
    ActiveSkillUse::use(skill.get(), g);
    EXPECT_TRUE(m->isDead());
    EXPECT_FALSE(g->checkTouchEnabled());
    tap(kRoomX, kRoomY);  // on the dead monster
    stepFrames(30);       // the delayed reward
    std::vector<CustomSprite*> flying = pickups(g);
    ASSERT_GE(flying.size(), 3u);
    g->createReward();  // asked again: nothing more
    EXPECT_EQ(pickups(g).size(), flying.size());
    settle();
    EXPECT_EQ(g->getTakeGold(), static_cast<int>(flying.size()));
}

// Leaving in the middle of an exchange hands the cards back at rest.
TEST_F(BattleRaces, LeavingMidThrowHandsTheCardsBackAtRest) {
    GameScene* g = openStage(kMorenoCave, 0);
    ASSERT_TRUE(g);
    walkInto(g, stageMonster(g, 0));
    RegionClass* player = g->getCurrentCharacter();
    eng::RefPtr<Card> thrown = player->getDeck()[1];  // Powerful Blow
    player->setSpd(99);                               // it flies at once
    drag(rowPlace(1).x, rowPlace(1).y, 540, 1100, 0.3);
    stepFrames(20);  // on its way up and out
    ASSERT_LT(thrown->getOpacity(), 255);
    ASSERT_GT(thrown->getNumberOfRunningActions(), 0);
    // Every card the run had, whatever the town does with the lists later.
    std::vector<eng::RefPtr<Card>> cards = player->getDeck();
    ASSERT_NE(std::find(cards.begin(), cards.end(), thrown), cards.end());
    g->leaveToTown();  // as "go to pub" or the exit pop-up's yes
    stepFrames(2);
    EXPECT_FALSE(battle());  // gone toward the town
    tap(540, 1163);          // a touch on the way out reaches nothing freed
    stepFrames(2);
    ASSERT_EQ(cards.size(), 6u);
    for (const auto& card : cards) {
        EXPECT_EQ(card->getOpacity(), 255);
        EXPECT_FLOAT_EQ(card->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(card->getRotation(), 0.0f);
        EXPECT_NE(card->getPosition(), eng::Vec2(2000, 2000));
        EXPECT_EQ(card->getNumberOfRunningActions(), 0);
        EXPECT_EQ(card->getParent(), nullptr);
    }
    EXPECT_TRUE(player->getStatusEffects().empty());
}

// The adventurer belongs to the account and outlives the run, but its battle
// panel (the stage's frame, the stat boxes) does not: found by the soak
// benchmark, whose town held a dozen megabytes more after every run.
TEST_F(BattleRaces, TheAdventurerLeavesItsBattlePanelWithTheScene) {
    GameScene* g = openStage(kMorenoCave, 0);
    ASSERT_TRUE(g);
    settle();
    RegionClass* player = g->getCurrentCharacter();
    ASSERT_TRUE(player && player->getTexture());
    ASSERT_TRUE(player->getChildByTag(CHARACTER_TAG_TOP_AREA_1));
    const std::string panel = player->getTexture()->getPath();
    g->leaveToTown();
    stepFrames(2);
    ASSERT_FALSE(battle());
    ASSERT_TRUE(player->getTexture());
    EXPECT_EQ(player->getTexture()->getPath(), player->getImagePath() + "0.png");
    EXPECT_NE(player->getTexture()->getPath(), panel);
    EXPECT_FALSE(player->getChildByTag(CHARACTER_TAG_TOP_AREA_1));
    EXPECT_FALSE(player->getChildByTag(CHARACTER_TAG_LABEL_HP));
}

// While the revival offer or the end of the run is up, the back key and the
// settings button act on that layer only: nothing opens under it.
TEST_F(BattleRaces, OverTheRevivalAndTheEndTheBackKeyAndTheSettingsActOnThemOnly) {
    GameScene* g = openStage(kMorenoCave, 0);
    ASSERT_TRUE(g);
    eng::Button* settings = nullptr;
    for (const eng::RefPtr<eng::Node>& child : g->getChildren())
        if (auto* button = dynamic_cast<eng::Button*>(child.get()))
            if (button->getAnchorPoint() == eng::Vec2(1, 1)) settings = button;
    ASSERT_TRUE(settings);
    setDiamonds(5);
    dieInRoom(g);
    ASSERT_TRUE(revival(g));
    step(0.4);
    tapNode(settings);
    back();
    stepFrames(2);
    EXPECT_FALSE(g->getChildByTag(SettingLayer::TAG));
    EXPECT_FALSE(g->getChildByTag(GAMESCENE_TAG_POPUP));
    step(0.5);
    // The back key refused the offer, as "NO" does.
    EXPECT_FALSE(revival(g));
    ASSERT_TRUE(endLayer(g));
    EXPECT_EQ(diamonds(), 5);
    step(0.4);
    tapNode(settings);
    stepFrames(2);
    EXPECT_FALSE(g->getChildByTag(SettingLayer::TAG));
    // Over the end the back key is the way home.
    back();
    stepFrames(2);
    EXPECT_FALSE(battle());
    auto* loading = findByTagPath({LoadingScene::TAG_LOADING_LAYER});
    ASSERT_TRUE(loading);
    EXPECT_EQ(static_cast<LoadingScene*>(loading)->getMode(), LOADING_MAINFRAME);
}

// The back key asks first; yes leaves the run for the town.
TEST_F(BattleRaces, TheBackKeyAsksBeforeLeavingTheRun) {
    GameScene* g = openStage(kMorenoCave, 0);
    ASSERT_TRUE(g);
    settle();
    back();
    auto* popup = g->getChildByTag<PopupLayer>(GAMESCENE_TAG_POPUP);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getMessage(), "Do you want to exit the battle?");
    EXPECT_FALSE(g->checkTouchEnabled());
    step(0.4);
    eng::Vec2 ok =
        popup->getOkButton()->getParent()->convertToWorldSpace(popup->getOkButton()->getPosition());
    tap(ok.x, ok.y);
    stepFrames(2);
    EXPECT_FALSE(battle());
    EXPECT_TRUE(findByTagPath({LoadingScene::TAG_LOADING_LAYER}));
    EXPECT_EQ(queryInt("select OUTCOME from TB_RUN_HISTORY"), 300);  // recorded as left
}

// A run kept in the save (of a random source of its own, as the loading
// scene begins runs) is in TB_RUN from its start, and whatever ends it
// deletes it there: the exit question's yes, "go to pub", a death.
TEST_F(BattleRaces, WhatEndsAKeptRunDeletesItFromTheSave) {
    giveDeck({1000, 2000, 3002, 4000, 1001, 2003});
    setDiamonds(0);  // no revival to offer
    const std::vector<std::string> ways{"exit question", "go to pub", "death"};
    for (const std::string& way : ways) {
        SCOPED_TRACE(way);
        d_ = dungeon(kMorenoCave);
        ASSERT_TRUE(d_);
        GameScene* g = openBattle(d_.get(), 0, nullptr, RunRandom::seeded(11));
        ASSERT_TRUE(g);
        EXPECT_TRUE(g->isRunKept());
        settle();
        EXPECT_EQ(queryInt("select ROOM from TB_RUN"), 1) << "not stored at its start";
        if (way == "exit question") {
            back();
            auto* popup = g->getChildByTag<PopupLayer>(GAMESCENE_TAG_POPUP);
            ASSERT_TRUE(popup);
            step(0.4);
            tapNode(popup->getOkButton());
        } else if (way == "go to pub") {
            SettingLayer* panel = SettingLayer::showOn(g);
            ASSERT_TRUE(panel);
            step(0.4);
            tapNode(panel->getSceneActionButton());
        } else {
            dieInRoom(g);
            ASSERT_TRUE(endLayer(g));
        }
        stepFrames(2);
        EXPECT_EQ(queryInt("select count(*) from TB_RUN"), 0);
    }
}

// A room whose occupant could not be built is an empty room, not a dead end.
TEST_F(BattleRaces, ARoomWithoutAnOccupantOpensTheWayOn) {
    GameScene* g = openStage(kMorenoCave, 0);
    ASSERT_TRUE(g);
    walkInto(g, nullptr);
    settle();
    EXPECT_EQ(g->getRoomCount(), 2);
    EXPECT_EQ(g->getActionCount(), 2);
    tapRoom();
    EXPECT_EQ(g->getRoomCount(), 3);
}

// A gear's trigger at the end of the exchange may finish the monster: the
// room pays at once instead of holding a dead monster nobody may touch.
TEST_F(BattleRaces, AMonsterFinishedByATurnEndTriggerPaysTheRoom) {
    GameScene* g = openStage(kMorenoCave, 0);
    ASSERT_TRUE(g);
    RegionClass* player = g->getCurrentCharacter();
    ASSERT_TRUE(player->getGearHead());
    player->getGearHead()->setPassiveTrigger(
        PassiveTrigger::create(900, "last word", TRIGGER_TURN_END, 50.0f, STAT_HP, true, STAT_NONE, false,
                               false, true, EFFECT_NONE, 0.0f, 0, false, STAT_NONE, false, false));
    player->setAtk(1);
    eng::RefPtr<Monster> m = stageMonster(g, 0);
    ASSERT_TRUE(m);
    m->setAtk(0);
    m->setBaseHp(30);
    m->setHp(30);
    walkInto(g, m);
    tap(kRoomX, kRoomY);
    settle();
    EXPECT_TRUE(m->isDead());
    EXPECT_EQ(g->getCurrentDungeonClass(), nullptr);
    EXPECT_EQ(g->getActionCount(), 2);
}

// At the end of a run the hand cards go back into the deck, and the
// adventurer's panel shows the stats without them.
TEST_F(GameSceneEnd, TheEndOfARunShowsTheStatsWithEmptyHands) {
    for (GameOverSelector selector : {GAMEOVER_CLEAR, GAMEOVER_DEATH}) {
        SCOPED_TRACE(selector);
        TearDown();
        SetUp();
        giveDeck({2000, 2003, 3002, 4000});
        exec(
            "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values (150, 0, 1, "
            "0, "
            "1000, 0, 1)");
        loadSave();
        GameScene* g = openLoaded(kMorenoCave, 0);
        ASSERT_TRUE(g);
        settle();
        RegionClass* player = g->getCurrentCharacter();
        ASSERT_TRUE(player->getLeftHand());
        const int armed = player->getTotalAtk();
        EXPECT_EQ(textOf(player, CHARACTER_TAG_LABEL_ATK), std::to_string(armed));
        g->gameOver(selector);
        step(0.5);
        EXPECT_EQ(player->getLeftHand(), nullptr);
        ASSERT_LT(player->getTotalAtk(), armed);
        EXPECT_EQ(textOf(player, CHARACTER_TAG_LABEL_ATK), std::to_string(player->getTotalAtk()));
        screenshot(std::string("battle_end_with_empty_hands_") +
                   (selector == GAMEOVER_CLEAR ? "clear" : "death"));
    }
}

// A card dragged at a faster occupant that decides the room first (its own
// poison kills it, or its blow the adventurer) is not used: it goes back
// into the row rather than hanging where it was dropped, over the next room.
TEST_F(BattleRaces, ACardWhoseMoveIsDroppedGoesBackIntoTheRow) {
    enum Ending { POISONED, KILLS_WITH_REVIVAL, KILLS };
    for (Ending ending : {POISONED, KILLS_WITH_REVIVAL, KILLS}) {
        SCOPED_TRACE(ending);
        TearDown();
        SetUp();
        GameScene* g = openStage(kMorenoCave, 0);
        ASSERT_TRUE(g);
        setDiamonds(ending == KILLS_WITH_REVIVAL ? 5 : 0);
        eng::RefPtr<Monster> m = killer(g);
        ASSERT_TRUE(m);
        if (ending == POISONED) {
            m->setAtk(0);
            addEffect(m.get(), EFFECT_POISON, 600, 3);
        }
        walkInto(g, m);
        if (ending != POISONED) g->getCurrentCharacter()->setHp(1);
        RegionClass* player = g->getCurrentCharacter();
        eng::RefPtr<Card> blow = player->getDeck()[1];  // Powerful Blow, thrown at the room
        drag(rowPlace(1).x, rowPlace(1).y, 540, 1100, 0.3);
        step(3.0);
        if (ending == POISONED) {
            EXPECT_TRUE(m->isDead());
            EXPECT_EQ(g->getCurrentDungeonClass(), nullptr);  // the room is paid
        } else {
            EXPECT_TRUE(ending == KILLS_WITH_REVIVAL ? revival(g) != nullptr : endLayer(g) != nullptr);
        }
        // Never used (the end of the run shuffles the deck after a death).
        const auto& deck = player->getDeck();
        ASSERT_NE(std::find(deck.begin(), deck.end(), blow), deck.end());
        if (ending != KILLS) {
            EXPECT_EQ(deck[1], blow);
        }
        EXPECT_EQ(blow->getPosition(), rowPlace(1));
        EXPECT_EQ(blow->getNumberOfRunningActions(), 0);
    }
}

// The sink hole sends a hand card back into a deck shorter than the row: it
// takes its place in the row, on screen, and is pickable between rooms.
TEST_F(BattleRaces, ACardTheSinkHoleSendsBackTakesItsPlaceInTheRow) {
    giveDeck({2000, 2003});
    exec(
        "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values (150, 0, 1, 0, "
        "1000, 0, 1)");
    loadSave();
    RegionClass* player = hero();
    ASSERT_TRUE(player && player->getLeftHand());
    eng::RefPtr<Card> held = eng::refOf(player->getLeftHand());
    GameScene* g = openLoaded(kMorenoCave, 0);
    ASSERT_TRUE(g);
    walkInto(g, roomEvent(g, 0));
    tap(kRoomX, kRoomY);
    settle();
    EXPECT_EQ(g->getCurrentDungeonClass(), nullptr);
    EXPECT_EQ(player->getLeftHand(), nullptr);
    ASSERT_EQ(player->getDeck().size(), 3u);
    EXPECT_EQ(player->getDeck()[2], held);
    EXPECT_EQ(held->getPosition(), rowPlace(2));
    EXPECT_GT(held->getLocalZOrder(), 2);  // pickable, as the others
}

// The end layer's buttons go through a loading scene: home to the town, and
// on into the stage it offers.
TEST_F(GameSceneEnd, TheEndLayersButtonsLeadHomeAndIntoTheNextStage) {
    for (bool home : {true, false}) {
        SCOPED_TRACE(home ? "home" : "next stage");
        TearDown();
        SetUp();
        GameScene* g = openStage(kMorenoCave, 0);
        ASSERT_TRUE(g);
        g->gameOver(GAMEOVER_CLEAR);
        step(0.5);
        GameOverLayer* end = endLayer(g);
        ASSERT_TRUE(end);
        eng::Button* button = home ? end->getHomeButton() : end->getNextButton();
        ASSERT_TRUE(button);
        eng::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
        tap(at.x, at.y);
        stepFrames(2);
        EXPECT_FALSE(battle());
        EXPECT_TRUE(findByTagPath({LoadingScene::TAG_LOADING_LAYER}));
        step(4.0);
        if (home) {
            EXPECT_TRUE(findByTagPath({MainFrame::TAG}));
        } else {
            GameScene* next = battle();
            ASSERT_TRUE(next);
            EXPECT_EQ(next->getPlayStage(), d_->getStage(1));
            EXPECT_EQ(next->getRoomCount(), 1);
        }
    }
}

// An end layer without a stage (a run that is no dungeon's) offers the way
// home only, and records nothing.
TEST_F(BattlePayments, AnEndLayerWithoutAStageOffersOnlyTheWayHome) {
    giveDeck({1000});
    const int goldBefore = gold();
    for (GameOverSelector selector : {GAMEOVER_CLEAR, GAMEOVER_DEATH}) {
        eng::RefPtr<GameOverLayer> end = GameOverLayer::create(selector, nullptr, nullptr, nullptr, 0);
        ASSERT_TRUE(end);
        EXPECT_EQ(end->getHomeButton()->getPosition(), eng::Vec2(530, 283));
        EXPECT_EQ(end->getNextButton(), nullptr);
    }
    EXPECT_EQ(gold(), goldBefore);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}
