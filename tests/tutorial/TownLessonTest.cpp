// The town's lessons: which one a hub starts from the keys and the save, the
// tour of a new player step by step (what each step lets the player touch,
// through the quest's talk and panel, the map and the guide dungeon), and
// after the guide dungeon's clear the card-pack lesson followed by the
// quest-reward lesson.
#include "town/TownFixture.h"

#include "gear/CardPack.h"
#include "quests/Quest.h"
#include "quests/QuestAcceptLayer.h"
#include "quests/QuestLayer.h"
#include "quests/TalkLayer.h"
#include "town/DeckSettingPage.h"
#include "town/PackTableLayer.h"
#include "town/PubPage.h"
#include "tutorial/TalkGuide.h"
#include "world/Dungeon.h"
#include "world/FieldMap.h"
#include "world/MapLayer.h"

#include "app/LoadingScene.h"
#include "app/PopupLayer.h"
#include "app/SettingLayer.h"
#include "engine/ResourceStats.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <algorithm>
#include <sqlite3.h>

namespace {

class TownLesson : public TownFixture {
protected:
    void SetUp() override {
        TownFixture::SetUp();
        // A new player: the tour and every lesson still ahead.
        eng::SettingsStore::getInstance().setBoolsForKeys({"MAIN_TUTORIAL", "FIRST_GIFT", "FIRST_CLEAR"},
                                                          false);
        eng::ResourceStats::reset();
    }

    MainFrame* openLesson() {
        town_ = openTown();
        return town_;
    }
    MainFrame* town_ = nullptr;

    TalkGuide* talk() const {
        MainFrame* f = frame();
        return f ? f->getChildByTag<TalkGuide>(MainFrame::TAG_TALK_GUIDE) : nullptr;
    }
    std::string highlight() const {
        MainFrame* f = frame();
        auto* shown = f ? f->getChildByTag<eng::Sprite>(MainFrame::TAG_HIGHLIGHT) : nullptr;
        return shown && shown->getTexture() ? shown->getTexture()->getPath() : "";
    }
    // Taps through the guide talk until it has faded away.
    void skipTalk() {
        for (int i = 0; i < 300 && talk(); ++i) {
            tap(540, 1500);
            stepFrames(3);
        }
        ASSERT_EQ(talk(), nullptr);
    }
    // Taps through the story talk on the hub until it has gone.
    void skipStory() {
        MainFrame* f = town_;
        for (int i = 0; i < 600 && f->getChildByTag(MainFrame::TAG_STORY_TALK); ++i) {
            tap(540, 900);
            step(0.1);
        }
        ASSERT_EQ(f->getChildByTag(MainFrame::TAG_STORY_TALK), nullptr);
        step(0.5);
    }
    // The lit window of the highlight on screen (where its picture is fully
    // clear), in screen coordinates; empty when none is shown.
    eng::Rect litWindow() const {
        MainFrame* f = frame();
        auto* shown = f ? f->getChildByTag<eng::Sprite>(MainFrame::TAG_HIGHLIGHT) : nullptr;
        eng::Texture* picture = shown ? shown->getTexture() : nullptr;
        if (!picture) return eng::Rect();
        int left = picture->getPixelsWide(), right = -1, top = picture->getPixelsHigh(), bottom = -1;
        for (int y = 0; y < picture->getPixelsHigh(); y += 2)
            for (int x = 0; x < picture->getPixelsWide(); x += 2)
                if ((picture->getPixel(x, y) >> 24) == 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right < 0) return eng::Rect();
        const eng::Rect box = shown->getWorldBoundingBox();
        return eng::Rect(box.getMinX() + static_cast<float>(left), box.getMaxY() - static_cast<float>(bottom),
                         static_cast<float>(right - left), static_cast<float>(bottom - top));
    }
    // The step's control lies in the lit window: a player who follows the light gets an answer.
    void expectLit(const eng::Node* control, const std::string& what) {
        ASSERT_NE(control, nullptr) << what;
        const eng::Rect window = litWindow();
        const eng::Rect box = control->getWorldBoundingBox();
        EXPECT_TRUE(window.containsPoint(eng::Vec2(box.getMinX() + 4, box.getMinY() + 4)) &&
                    window.containsPoint(eng::Vec2(box.getMaxX() - 4, box.getMaxY() - 4)))
            << what << ": " << highlight() << " lights " << window.getMinX() << "," << window.getMinY() << " "
            << window.size.width << "x" << window.size.height << "; the control is at " << box.getMinX()
            << "," << box.getMinY() << " " << box.size.width << "x" << box.size.height;
    }
    void tapMenu(int menuTag) {
        eng::Node* icon = town_->getChildByTag(menuTag);
        ASSERT_NE(icon, nullptr);
        tapNode(icon);
        step(0.5);
    }
    QuestLayer* questPage() const { return town_->getChildByTag<QuestLayer>(MainFrame::TAG_QUEST_PAGE); }
    QuestAcceptLayer* tutorialPanel() const {
        QuestLayer* page = questPage();
        return page ? page->getChildByTag<QuestAcceptLayer>(QuestAcceptLayer::TAG) : nullptr;
    }
    void tapMainEntry() {
        QuestLayer* page = questPage();
        ASSERT_NE(page, nullptr);
        eng::Node* story = page->getChildByTag(QuestLayer::TAG_STORY_PANEL);
        ASSERT_NE(story, nullptr);
        tapNode(story->getChildByTag(QuestLayer::TAG_ENTRY));
    }
    eng::Vec2 placeOf(const eng::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    // The guide quest accepted and its dungeon cleared, as the run leaves them.
    void completeGuideQuest() {
        Quest* guide = QuestManager::getInstance()->getSlot(QuestManager::kMainSlot).getQuest();
        ASSERT_NE(guide, nullptr);
        ASSERT_EQ(guide->getRefID(), TownTutorial::TUTORIAL_QUEST);
        ASSERT_TRUE(QuestManager::getInstance()->acceptQuest(guide, account()));
        guide->setState(Quest::kComplete);
        exec("update TB_QUESTLIST set STATE=1 where ID=" + std::to_string(guide->getID()));
        eng::SettingsStore::getInstance().setBoolsForKeys({"MAIN_TUTORIAL", "FIRST_CLEAR"}, true);
    }
    void ownCardPack(int id, int packId) {
        exec("insert into TB_INVEN_CARDPACK(ID, CARDPACK_ID, ACCOUNT_ID) values (" + std::to_string(id) +
             ", " + std::to_string(packId) + ", 'guest')");
        auto packs = db()->selectAs<CardPack>(
            "select * from TB_INVEN_CARDPACK where ID=" + std::to_string(id), CARDPACK);
        ASSERT_TRUE(packs);
        account()->getCardPacks().push_back(packs->front());
    }
};

}  // namespace

TEST_F(TownLesson, TheKeysAndTheSaveChooseTheLesson) {
    struct Case {
        bool mainTutorial, firstGift;
        int packs;
        bool firstClear, rewardDue;
        int phase;
    };
    const Case cases[] = {
        {false, false, 0, false, false, TownTutorial::PHASE_TOUR},
        {false, true, 3, true, true, TownTutorial::PHASE_TOUR},
        {true, false, 1, true, true, TownTutorial::PHASE_CARD_PACK},
        {true, false, 1, false, false, TownTutorial::PHASE_CARD_PACK},
        {true, true, 1, true, true, TownTutorial::PHASE_QUEST_REWARD},
        {true, false, 0, true, true, TownTutorial::PHASE_QUEST_REWARD},
        // The flag without the guide quest complete in the main slot starts nothing.
        {true, false, 0, true, false, TownTutorial::PHASE_NONE},
        {true, true, 0, false, false, TownTutorial::PHASE_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TownTutorial::choosePhase(c.mainTutorial, c.firstGift, c.packs, c.firstClear, c.rewardDue),
                  c.phase)
            << c.mainTutorial << c.firstGift << c.packs << c.firstClear << c.rewardDue;
    // Past the last step there is no script: that is how a lesson ends.
    for (auto [phase, step] : {std::pair{0, 8}, std::pair{1, 3}, std::pair{2, 2}, std::pair{3, 0}}) {
        EXPECT_TRUE(TownTutorial::tutorialScript(phase, step).lines.empty()) << phase << " " << step;
    }
    EXPECT_EQ(TownTutorial::tutorialScript(0, 4).lines.size(), 7u);
    EXPECT_EQ(TownTutorial::tutorialScript(0, 4).guides.size(), 6u);
}

TEST_F(TownLesson, TheTourLetsEachStepTouchOnlyWhatItTeachesUpToTheGuideDungeon) {
    MainFrame* town = openLesson();
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->getTutorial()->getTutorialPhase(), TownTutorial::PHASE_TOUR);
    EXPECT_EQ(town->getTutorial()->getTutorialStep(), 0);
    ASSERT_NE(talk(), nullptr);
    EXPECT_EQ(talk()->getLineCount(), 5);
    EXPECT_EQ(talk()->getMode(), TUTORIAL_TOWN);
    step(1.0);
    screenshot("town_lesson_first_line");
    // The last line brings up the deck highlight.
    for (int i = 0; i < 300 && talk() && talk()->getCount() < 4; ++i) {
        tap(540, 1500);
        stepFrames(3);
    }
    EXPECT_EQ(highlight(), "tutorial/pub/bg_none_deck.png");
    skipTalk();
    screenshot("town_lesson_deck_highlight");
    expectLit(town->getChildByTag(MainFrame::TAG_MENU_SETTING), "tour 0: the deck menu");

    // Step 0: the quest menu does nothing; the deck menu opens the deck page.
    tapMenu(MainFrame::TAG_MENU_QUEST);
    EXPECT_EQ(town->getCurrentPage(), MainFrame::TAG_PUB_PAGE);
    EXPECT_EQ(town->getTutorial()->getTutorialStep(), 0);
    tapMenu(MainFrame::TAG_MENU_SETTING);
    EXPECT_EQ(town->getCurrentPage(), MainFrame::TAG_SETTING_PAGE);
    EXPECT_EQ(town->getTutorial()->getTutorialStep(), 1);
    skipTalk();

    // Step 1: a card dropped low goes back; one raised into the deck moves on.
    std::vector<eng::RefPtr<Card>>* weapons = town->getDeckPage()->listOf(DeckSettingPage::TAB_WEAPON);
    std::vector<eng::RefPtr<Card>>* deck = town->getDeckPage()->deckOf(DeckSettingPage::TAB_WEAPON);
    ASSERT_TRUE(weapons && deck && !weapons->empty());
    screenshot("town_lesson_grid_lit");
    expectLit((*weapons)[0].get(), "tour 1: an inventory card");
    ASSERT_TRUE(deck->empty());
    Card* first = (*weapons)[0].get();
    eng::Vec2 home = placeOf(first);
    drag(home.x, home.y, home.x, 1920 - 700, 0.3);
    step(0.5);
    EXPECT_EQ(town->getTutorial()->getTutorialStep(), 1);
    EXPECT_TRUE(deck->empty());
    EXPECT_FLOAT_EQ(placeOf(first).y, home.y);
    drag(home.x, home.y, 540, 1920 - 400, 0.3);
    step(0.5);
    ASSERT_EQ(deck->size(), 1u);
    EXPECT_EQ((*deck)[0].get(), first);
    EXPECT_EQ(queryInt("select count(*) from TB_DECK where ID=" + std::to_string(first->getID())), 1);
    EXPECT_EQ(queryInt("select count(*) from TB_INVENTORY where ID=" + std::to_string(first->getID())), 0);
    EXPECT_EQ(town->getTutorial()->getTutorialStep(), 2);
    skipTalk();

    // Step 2: Auto fills the deck.
    eng::Node* autoButton =
        town->getPage(MainFrame::TAG_SETTING_PAGE)->getChildByTag(DeckSettingPage::TAG_AUTO);
    expectLit(autoButton, "tour 2: the auto button");
    tapNode(autoButton);
    step(3.0);
    EXPECT_EQ(town->getTutorial()->getTutorialStep(), 3);
    skipTalk();

    // Step 3: the quest menu.
    expectLit(town->getChildByTag(MainFrame::TAG_MENU_QUEST), "tour 3: the quest menu");
    tapMenu(MainFrame::TAG_MENU_MAP);
    EXPECT_EQ(town->getCurrentPage(), MainFrame::TAG_SETTING_PAGE);
    tapMenu(MainFrame::TAG_MENU_QUEST);
    EXPECT_EQ(town->getCurrentPage(), MainFrame::TAG_QUEST_PAGE);
    EXPECT_EQ(town->getTutorial()->getTutorialStep(), 4);
    ASSERT_NE(talk(), nullptr);
    EXPECT_EQ(talk()->getLineCount(), 7);
    skipTalk();
    EXPECT_EQ(highlight(), "tutorial/pub/bg_none_quest3.png");
    screenshot("town_lesson_quest_entry_lit");
    expectLit(questPage()->getChildByTag(QuestLayer::TAG_STORY_PANEL)->getChildByTag(QuestLayer::TAG_ENTRY),
              "tour 4: the main quest's entry");

    // Step 4: the main entry plays the guide quest's story, then its tutorial panel opens.
    tapMainEntry();
    step(0.5);
    ASSERT_NE(town->getChildByTag(MainFrame::TAG_STORY_TALK), nullptr);
    skipStory();
    ASSERT_NE(tutorialPanel(), nullptr);
    // Not the ordinary panel: during the tour only the lesson's button acts.
    QuestLayer* page = questPage();
    ASSERT_NE(page, nullptr);
    auto* shown = dynamic_cast<QuestAcceptLayer*>(page->getChildByTag(QuestLayer::TAG_ACCEPT_PANEL));
    EXPECT_TRUE(shown == nullptr || shown->isGuided());
    EXPECT_EQ(town->getTutorial()->getTutorialStep(), 5);
    skipTalk();
    screenshot("town_lesson_quest_panel");

    // Step 5: "Add to map" accepts the quest; the map's highlight follows without a talk.
    QuestAcceptLayer* panel = tutorialPanel();
    expectLit(panel->getShortButton(), "tour 5: Add to map");
    tapNode(panel->getShortButton());
    step(1.2);
    Quest* guide = QuestManager::getInstance()->getSlot(QuestManager::kMainSlot).getQuest();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getState(), Quest::kInProgress);
    EXPECT_EQ(tutorialPanel(), nullptr);
    EXPECT_EQ(town->getTutorial()->getTutorialStep(), 6);
    EXPECT_EQ(talk(), nullptr);
    EXPECT_EQ(highlight(), "tutorial/pub/bg_none_map.png");
    expectLit(town->getChildByTag(MainFrame::TAG_MENU_MAP), "tour 6: the map menu");

    // Step 6: the map menu shows step 6's talk again, over the map.
    tapMenu(MainFrame::TAG_MENU_MAP);
    EXPECT_EQ(town->getCurrentPage(), MainFrame::TAG_MAP_PAGE);
    EXPECT_EQ(town->getTutorial()->getTutorialStep(), 6);
    ASSERT_NE(talk(), nullptr);
    EXPECT_EQ(talk()->getLineCount(), 2);
    skipTalk();
    screenshot("town_lesson_map");
    auto* map = dynamic_cast<MapLayer*>(town->getPage(MainFrame::TAG_MAP_PAGE));
    ASSERT_NE(map, nullptr);
    Dungeon* dungeon = map->getFieldMap()->findDungeon(TownTutorial::TUTORIAL_QUEST);
    ASSERT_NE(dungeon, nullptr);
    expectLit(dungeon, "tour 6: the guide quest's dungeon");
    // Another dungeon (the daily one, say) does not open under the tour's
    // highlight: its panel could not be closed again.
    eng::RefPtr<Dungeon> other =
        Dungeon::createDungeon(5001, "Dungeon", "dungeon/cave_moreno/", eng::Vec2(0, 0), false);
    ASSERT_TRUE(other);
    map->settingDungeonStage(other.get());
    step(0.5);
    EXPECT_EQ(map->getSelectedDungeon(), nullptr);
    EXPECT_EQ(town->getTutorial()->getTutorialStep(), 6);
    tapNode(dungeon);
    step(0.5);
    EXPECT_EQ(map->getSelectedDungeon(), dungeon);
    EXPECT_EQ(town->getTutorial()->getTutorialStep(), 7);
    ASSERT_NE(talk(), nullptr);
    EXPECT_EQ(talk()->getLineCount(), 4);
    skipTalk();
    screenshot("town_lesson_stage_panel");
    // The run starts from the enter button of the stage panel's first stage.
    ASSERT_NE(map->getChildByTag(MAP_TAG_STAGE_DETAIL), nullptr);
    expectLit(map->getChildByTag(MAP_TAG_STAGE_DETAIL)->getChildByTag(MAP_DETAIL_TAG_ENTER),
              "tour 7: the stage's enter button");
    EXPECT_FALSE(eng::SettingsStore::getInstance().getBoolForKey("MAIN_TUTORIAL", false));
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(TownLesson, AnOverlayHoldsTheLessonAndTheExitQuestionStandsAboveTheGuide) {
    MainFrame* town = openLesson();
    ASSERT_NE(town, nullptr);
    step(1.0);
    ASSERT_NE(talk(), nullptr);
    const int line = talk()->getCount();

    // The back key during the guide's talk: the question stands above it and
    // takes the touches, the talk waits.
    back();
    step(0.4);
    auto* question = town->getChildByTag<PopupLayer>(MainFrame::TAG_QUESTION);
    ASSERT_NE(question, nullptr);
    EXPECT_GT(question->getLocalZOrder(), talk()->getLocalZOrder());
    screenshot("town_lesson_exit_question");
    tap(540, 1500);
    step(0.2);
    EXPECT_EQ(talk()->getCount(), line);
    tapNode(question->getCancelButton());
    step(0.5);
    EXPECT_EQ(town->getChildByTag(MainFrame::TAG_QUESTION), nullptr);
    skipTalk();
    ASSERT_EQ(highlight(), "tutorial/pub/bg_none_deck.png");

    // The settings open over the lesson: the deck menu under them does nothing.
    tapNode(town->getSettingButton());
    step(0.4);
    auto* settings = town->getChildByTag<SettingLayer>(MainFrame::TAG_SETTINGS);
    ASSERT_NE(settings, nullptr);
    tapMenu(MainFrame::TAG_MENU_SETTING);
    EXPECT_EQ(town->getCurrentPage(), MainFrame::TAG_PUB_PAGE);
    EXPECT_EQ(town->getTutorial()->getTutorialStep(), 0);
    tapNode(settings->getCloseButton());
    step(0.5);
    ASSERT_FALSE(town->isOpen(MainFrame::TAG_SETTINGS));
    tapMenu(MainFrame::TAG_MENU_SETTING);
    EXPECT_EQ(town->getCurrentPage(), MainFrame::TAG_SETTING_PAGE);
    EXPECT_EQ(town->getTutorial()->getTutorialStep(), 1);
}

TEST_F(TownLesson, AfterTheGuideDungeonThePackLessonThenTheRewardLessonEndWithTheirKeys) {
    completeGuideQuest();
    ownCardPack(900, 5000);
    MainFrame* town = openLesson();
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->getTutorial()->getTutorialPhase(), TownTutorial::PHASE_CARD_PACK);
    skipTalk();
    EXPECT_EQ(highlight(), "tutorial/pub/bg_none_pack.png");

    // Step 0: the pack entrance opens the table.
    eng::Node* pub = town->getPage(MainFrame::TAG_PUB_PAGE);
    expectLit(pub->getChildByTag(PubPage::TAG_CARDPACK_ENTRANCE), "pack 0: the pack entrance");
    tapNode(pub->getChildByTag(PubPage::TAG_CARDPACK_ENTRANCE));
    step(0.4);
    eng::Node* table = town->getPubPage()->getPackTable();
    ASSERT_TRUE(table && table->isVisible());
    EXPECT_EQ(town->getTutorial()->getTutorialStep(), 1);
    skipTalk();
    // Step 1: the table's back button does nothing; a pack raised high opens.
    tapNode(table->getChildByTag(PackTableLayer::TAG_BACK));
    step(0.5);
    EXPECT_TRUE(table->isVisible());
    ASSERT_EQ(account()->getCardPacks().size(), 1u);
    CardPack* pack = account()->getCardPacks()[0].get();
    expectLit(pack, "pack 1: the pack on the table");
    eng::Vec2 home = placeOf(pack);
    drag(home.x, home.y, 540, 900, 0.3);
    step(0.3);
    EXPECT_EQ(account()->getCardPacks().size(), 1u);  // below half the height it goes back
    drag(home.x, home.y, 540, 1300, 0.3);
    stepFrames(2);
    EXPECT_TRUE(account()->getCardPacks().empty());
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_CARDPACK"), 0);
    EXPECT_TRUE(eng::SettingsStore::getInstance().getBoolForKey("FIRST_GIFT", false));
    EXPECT_EQ(town->getTutorial()->getTutorialPhase(), TownTutorial::PHASE_NONE);
    step(0.45);
    EXPECT_EQ(town->getTutorial()->getTutorialPhase(), TownTutorial::PHASE_NONE);
    step(0.1);
    // Half a second later: the reward lesson.
    EXPECT_EQ(town->getTutorial()->getTutorialPhase(), TownTutorial::PHASE_QUEST_REWARD);
    EXPECT_EQ(town->getTutorial()->getTutorialStep(), 0);
    ASSERT_NE(talk(), nullptr);
    step(3.0);
    skipTalk();

    expectLit(town->getChildByTag(MainFrame::TAG_MENU_QUEST), "reward 0: the quest menu");
    tapMenu(MainFrame::TAG_MENU_QUEST);
    EXPECT_EQ(town->getTutorial()->getTutorialStep(), 1);
    skipTalk();
    screenshot("town_lesson_complete_entry_lit");
    expectLit(questPage()->getChildByTag(QuestLayer::TAG_STORY_PANEL)->getChildByTag(QuestLayer::TAG_ENTRY),
              "reward 1: the main quest's entry");
    tapMainEntry();
    step(0.5);
    skipStory();
    ASSERT_NE(tutorialPanel(), nullptr);
    EXPECT_EQ(town->getTutorial()->getTutorialStep(), 2);
    skipTalk();
    screenshot("town_lesson_reward_panel");
    expectLit(tutorialPanel()->getLongButton(), "reward 2: Get reward");
    int gold = account()->getGold();
    int reward = tutorialPanel()->getQuest()->getGold();
    tapNode(tutorialPanel()->getLongButton());
    step(1.2);
    EXPECT_EQ(account()->getGold(), gold + reward);
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT where ID='guest'"), gold + reward);
    EXPECT_FALSE(eng::SettingsStore::getInstance().getBoolForKey("FIRST_CLEAR", true));
    EXPECT_EQ(QuestManager::getInstance()->getSlot(QuestManager::kMainSlot).getQuest(), nullptr);
    EXPECT_EQ(town->getTutorial()->getTutorialPhase(), TownTutorial::PHASE_NONE);
    EXPECT_EQ(town->getTutorial()->initTutorialData(), -1);  // later hubs run no lesson
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(TownLesson, TheCardPackLessonIsGivenOnThePubWhateverPageTheTownOpensOn) {
    completeGuideQuest();
    ownCardPack(902, 5000);
    for (int menu : {MainFrame::TAG_MENU_SHOP, MainFrame::TAG_MENU_QUEST, MainFrame::TAG_MENU_MAP}) {
        town_ = openTown(menu);
        ASSERT_NE(town_, nullptr);
        ASSERT_EQ(town_->getTutorial()->getTutorialPhase(), TownTutorial::PHASE_CARD_PACK);
        EXPECT_EQ(town_->getCurrentPage(), MainFrame::TAG_PUB_PAGE) << menu;
        EXPECT_EQ(town_->getCurrentMenu(), MainFrame::TAG_MENU_PUB) << menu;
        EXPECT_FLOAT_EQ(town_->getPage(MainFrame::TAG_PUB_PAGE)->getPositionX(), 0.0f) << menu;
    }
    // The lit pack entrance answers.
    skipTalk();
    tapNode(town_->getPage(MainFrame::TAG_PUB_PAGE)->getChildByTag(PubPage::TAG_CARDPACK_ENTRANCE));
    step(0.4);
    EXPECT_EQ(town_->getTutorial()->getTutorialStep(), 1);
    EXPECT_TRUE(town_->getPubPage()->getPackTable()->isVisible());
}

// What the gift flag says at the instant the save removes the pack: called
// from a trigger inside the pack's transaction.
int giftFlagAtDelete = -1;
void readGiftFlag(sqlite3_context* context, int, sqlite3_value**) {
    giftFlagAtDelete = eng::SettingsStore::getInstance().getBoolForKey("FIRST_GIFT", false) ? 1 : 0;
    sqlite3_result_null(context);
}

TEST_F(TownLesson, TheGiftFlagIsWrittenBeforeThePacksCommitAndTakenBackWhenTheSaveRefuses) {
    struct Case {
        bool refused;
    };
    completeGuideQuest();
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.refused ? "refused" : "kept");
        eng::SettingsStore::getInstance().setBoolForKey("FIRST_GIFT", false);
        exec("delete from TB_INVEN_CARDPACK");
        account()->getCardPacks().clear();
        ownCardPack(900, 5000);
        giftFlagAtDelete = -1;
        sqlite3* connection = db()->getConnection();
        ASSERT_EQ(sqlite3_create_function(connection, "gift_flag", 0, SQLITE_UTF8, nullptr, readGiftFlag,
                                          nullptr, nullptr),
                  SQLITE_OK);
        exec(std::string("create temp trigger watch_gift before delete on TB_INVEN_CARDPACK begin select "
                         "gift_flag();") +
             (c.refused ? " select raise(abort, 'no');" : "") + " end");
        MainFrame* town = openLesson();
        ASSERT_NE(town, nullptr);
        ASSERT_EQ(town->getTutorial()->getTutorialPhase(), TownTutorial::PHASE_CARD_PACK);
        skipTalk();
        tapNode(town->getPage(MainFrame::TAG_PUB_PAGE)->getChildByTag(PubPage::TAG_CARDPACK_ENTRANCE));
        step(0.4);
        skipTalk();
        ASSERT_EQ(account()->getCardPacks().size(), 1u);
        eng::Vec2 home = placeOf(account()->getCardPacks()[0].get());
        drag(home.x, home.y, 540, 1300, 0.3);
        stepFrames(2);
        exec("drop trigger temp.watch_gift");
        // A stop at the commit finds the flag already written: the pack held
        // then starts no second lesson, and an opened pack never leaves it due.
        EXPECT_EQ(giftFlagAtDelete, 1);
        EXPECT_EQ(eng::SettingsStore::getInstance().getBoolForKey("FIRST_GIFT", !c.refused), !c.refused);
        EXPECT_EQ(queryInt("select count(*) from TB_INVEN_CARDPACK"), c.refused ? 1 : 0);
        EXPECT_EQ(account()->getCardPacks().size(), c.refused ? 1u : 0u);
        // Refused: the lesson stays on the table, and the next hub gives it again.
        if (c.refused) {
            EXPECT_EQ(town->getTutorial()->getTutorialPhase(), TownTutorial::PHASE_CARD_PACK);
            EXPECT_EQ(town->getTutorial()->getTutorialStep(), 1);
            MainFrame* next = openLesson();
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->getTutorial()->getTutorialPhase(), TownTutorial::PHASE_CARD_PACK);
        }
    }
}

TEST_F(TownLesson, WithoutAPackTheRewardLessonStartsAtOnceAndAStaleFlagStartsNothing) {
    completeGuideQuest();
    eng::SettingsStore::getInstance().setBoolForKey("FIRST_GIFT", true);
    ownCardPack(901, 5000);  // a pack, but the pack lesson is done
    MainFrame* town = openLesson();
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->getTutorial()->getTutorialPhase(), TownTutorial::PHASE_QUEST_REWARD);
    EXPECT_EQ(town->getTutorial()->getTutorialStep(), 0);

    // The flag set, but the guide quest no longer complete in the main slot
    // (its reward already taken through the ordinary panel, a kill between writes).
    QuestManager::getInstance()->getSlot(QuestManager::kMainSlot).setQuest(nullptr);
    MainFrame* next = openLesson();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getTutorial()->getTutorialPhase(), TownTutorial::PHASE_NONE);
    EXPECT_EQ(next->getTutorial()->getTutorialStep(), -1);
    EXPECT_EQ(talk(), nullptr);
}
