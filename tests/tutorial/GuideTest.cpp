// The tutorial's guide talk and the battle help pages.
#include "support/HeadlessFixture.h"

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "app/SettingLayer.h"
#include "quests/QuestAcceptLayer.h"
#include "town/TownTutorial.h"
#include "tutorial/BattleGuide.h"
#include "tutorial/GuidePage.h"
#include "tutorial/TalkGuide.h"

// The page index stops at both ends instead of wrapping: from page 5 of 0 to 5 the next page is
// still 5, and before page 0 comes 0. The flag of pagePicture picks the card pictures when true
// and the battle guide's when false.
TEST(BattleGuidePaging, NextAndPreviousRules) {
    EXPECT_EQ(BattleGuide::nextPageOf(0, 5), 1);
    EXPECT_EQ(BattleGuide::nextPageOf(5, 5), 5);
    EXPECT_EQ(BattleGuide::prevPageOf(1), 0);
    EXPECT_EQ(BattleGuide::prevPageOf(0), 0);
    EXPECT_EQ(BattleGuide::prevPageOf(4), 3);
    EXPECT_EQ(BattleGuide::pagePicture(true, 2), "tutorial/card_2.png");
    EXPECT_EQ(BattleGuide::pagePicture(false, 5), "tutorial/guide_5.png");
}

// Gives each test an empty running scene to which it adds the guide or panel under test. The first
// frame is stepped in SetUp, so the scene is already running when a test begins.
class Guides : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        scene_ = eng::Scene::create();
        runScene(scene_);
        stepFrames(1);
    }
    void TearDown() override {
        // The fixture's own reference is let go before the base class tears down, so that it does
        // not keep the scene alive beyond that.
        scene_ = nullptr;
        HeadlessFixture::TearDown();
    }
    eng::RefPtr<eng::Scene> scene_;
};

TEST_F(Guides, TheFirstBattleHelpClosesOnlyFromItsLastPage) {
    // Cleared first, so that the true read at the end can only come from closing the guide.
    eng::SettingsStore::getInstance().setBoolForKey("GAME_TUTORIAL", false);
    eng::RefPtr<BattleGuide> guide = BattleGuide::create(true, false);
    ASSERT_TRUE(guide);
    scene_->addChild(guide, 30, BattleGuide::TAG_IN_BATTLE);
    EXPECT_FALSE(guide->getBackButton()->isVisible());
    EXPECT_FALSE(guide->getPrevButton()->isVisible());
    EXPECT_TRUE(guide->getNextButton()->isVisible());
    // Four taps lead from page 0 to page 4, one short of the last, and the way out must stay
    // hidden on each of these pages.
    for (int page = 1; page <= 4; ++page) {
        tapNode(guide->getNextButton());
        EXPECT_EQ(guide->getPage(), page);
        EXPECT_FALSE(guide->getBackButton()->isVisible()) << page;
        EXPECT_TRUE(guide->getPrevButton()->isVisible()) << page;
    }
    tapNode(guide->getNextButton());
    EXPECT_EQ(guide->getPage(), 5);
    EXPECT_TRUE(guide->getBackButton()->isVisible());
    EXPECT_FALSE(guide->getNextButton()->isVisible());
    screenshot("battle_guide_last_page");
    tapNode(guide->getPrevButton());  // the way out stays once shown
    EXPECT_EQ(guide->getPage(), 4);
    EXPECT_TRUE(guide->getBackButton()->isVisible());
    tapNode(guide->getBackButton());
    // Time for the guide to leave the scene before its tag is looked up.
    step(0.4);
    EXPECT_EQ(scene_->getChildByTag(BattleGuide::TAG_IN_BATTLE), nullptr);
    EXPECT_TRUE(eng::SettingsStore::getInstance().getBoolForKey("GAME_TUTORIAL", false));
}

// The card help has pages 0 to 4 and shows its back button from the start. Unlike the first
// battle's help, closing it must leave GAME_TUTORIAL untouched, since reading help from the
// settings does not count as having seen the tutorial.
TEST_F(Guides, TheHelpFromTheSettingsClosesOnAnyPage) {
    eng::SettingsStore::getInstance().setBoolForKey("GAME_TUTORIAL", false);
    eng::RefPtr<BattleGuide> guide = BattleGuide::create(false, true);
    ASSERT_TRUE(guide);
    scene_->addChild(guide, 30, BattleGuide::TAG_FROM_SETTINGS);
    EXPECT_EQ(guide->getLastPage(), 4);
    EXPECT_TRUE(guide->getBackButton()->isVisible());
    tapNode(guide->getBackButton());
    step(0.4);
    EXPECT_EQ(scene_->getChildByTag(BattleGuide::TAG_FROM_SETTINGS), nullptr);
    EXPECT_FALSE(eng::SettingsStore::getInstance().getBoolForKey("GAME_TUTORIAL", false));
}

TEST_F(Guides, EveryHelpPageSaysInWordsWhatItShows) {
    // The two flags go straight to BattleGuide::create. The mentions are matched with their case,
    // so "Defence" and "defence" are different words here.
    struct Case {
        bool sixPages, cardPictures;
        std::vector<std::string> mentions;  // what the pages together must explain
    } cases[] = {
        {true, false, {"faster", "coin", "floor", "Defence", "magic resistance", "durability", "revival"}},
        {false, true, {"attack", "magic", "defence", "durability", "charges", "heals", "turns", "wear"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cardPictures ? "card help" : "battle help");
        eng::RefPtr<BattleGuide> guide = BattleGuide::create(c.sixPages, c.cardPictures);
        ASSERT_TRUE(guide);
        scene_->addChild(guide, 30, BattleGuide::TAG_FROM_SETTINGS);
        // Gathers the text of all pages, because a word may stand on any one of them. The spaces
        // added between the parts keep the end of one from joining the start of the next into a
        // false match.
        std::string all;
        for (int page = 0; page <= guide->getLastPage(); ++page) {
            SCOPED_TRACE(page);
            // The loop counter and the guide must move together: each round but the last ends with
            // a tap on the next button.
            ASSERT_EQ(guide->getPage(), page);
            eng::Label* title = guide->getTitleLabel();
            eng::Label* body = guide->getBodyLabel();
            ASSERT_NE(title, nullptr);
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(title->getString(), GuidePage::of(c.cardPictures, page).getTitle());
            EXPECT_EQ(body->getString(), GuidePage::of(c.cardPictures, page).getBody());
            EXPECT_FALSE(title->getString().empty());
            // A few lines: more than a caption, less than a manual.
            EXPECT_GE(body->getStringNumLines(), 4);
            EXPECT_LE(body->getStringNumLines(), 14);
            EXPECT_FALSE(title->isCutShort());
            EXPECT_FALSE(body->isCutShort()) << body->getString();
            // On the page picture, below its picture's icon.
            eng::Rect page_box = guide->getPagePicture()->getWorldBoundingBox();
            // Both boxes are upright rectangles, so having the lower left and upper right corners
            // inside the page is enough to prove that the whole text lies on it. The text must
            // also stay more than 330 units below the page's top edge.
            for (eng::Label* words : {title, body}) {
                eng::Rect box = words->getWorldBoundingBox();
                EXPECT_TRUE(page_box.containsPoint(eng::Vec2(box.getMinX(), box.getMinY())));
                EXPECT_TRUE(page_box.containsPoint(eng::Vec2(box.getMaxX(), box.getMaxY())));
                EXPECT_LT(box.getMaxY(), page_box.getMaxY() - 330);
            }
            all += title->getString() + " " + body->getString() + " ";
            if (page < guide->getLastPage()) tapNode(guide->getNextButton());
        }
        for (const std::string& word : c.mentions) EXPECT_NE(all.find(word), std::string::npos) << word;
        if (c.cardPictures) screenshot("card_help_last_page");
        // The next case adds its guide under the same tag, so this one is taken out first.
        scene_->removeChild(guide.get());
    }
}

TEST(GuideWords, TheTourSendsThePlayerToTheSettingsCardDescription) {
    // The tour's line about card details names the settings button as it reads.
    std::string line;
    // If several lines mention the settings, the last one is kept and checked. If none does, the
    // line stays empty and the search below fails.
    for (const auto& talk : TownTutorial::tutorialScript(0, 3).lines)
        if (talk->getTalk().find("settings") != std::string::npos) line = talk->getTalk();
    EXPECT_NE(line.find(std::string("'") + SettingLayer::cardGuideTitle() + "'"), std::string::npos) << line;
}

// The quest lesson names the buttons of the tour's quest panel as they read:
// every name it quotes in single quotes is a title of that panel or a page.
TEST(GuideWords, TheQuestLessonNamesThePanelsButtonsAsTheyRead) {
    // The allowed names come from the panel's own titles, so renaming a button there without
    // changing the lesson makes this test fail. "Map" is the page name added by hand.
    const QuestAcceptLayer::Titles& titles = QuestAcceptLayer::guideTitles();
    const std::vector<std::string> shown = {titles.cancel, titles.offered, titles.toDungeon, "Map"};
    int quoted = 0;
    for (const auto& talk : TownTutorial::tutorialScript(0, 5).lines) {
        const std::string& line = talk->getTalk();
        // Quotes are read in pairs. In "Tap 'Map' now" the opening quote is at 4 and the closing
        // one at 8, which gives the three letters from 5, and the search goes on from 9. An
        // apostrophe in a line would count as a quote and shift the pairs, so the lesson's text
        // has to do without one.
        for (size_t open = line.find('\''); open != std::string::npos; open = line.find('\'', open)) {
            const size_t close = line.find('\'', open + 1);
            if (close == std::string::npos) break;
            const std::string name = line.substr(open + 1, close - open - 1);
            ++quoted;
            EXPECT_NE(std::find(shown.begin(), shown.end(), name), shown.end())
                << "'" << name << "' in: " << line;
            open = close + 1;
        }
    }
    // Without a lower limit the test would also pass on a lesson that quotes nothing.
    EXPECT_GE(quoted, 5);
}

// Follows one talk through three lines: a plain one, one that asks for an arrow, and one by
// another speaker. The last argument of a line asks for the arrow, and such a line is shown
// undimmed. The number before it picks the portrait file, as 4 leads to "character/baba/4.png".
TEST_F(Guides, TalkGuideLinesArrowsDelaysAndItsEnd) {
    // A talk without lines is not created at all.
    EXPECT_FALSE(TalkGuide::create(TUTORIAL_TOWN, {}));
    std::vector<eng::RefPtr<TutorialTalk>> lines = {
        TutorialTalk::create("Pub Guide", "Hi, there!", true, true, 0, false),
        TutorialTalk::create("Pub Guide", "Follow me!", true, true, 0, true),
        TutorialTalk::create("Old Barbarian", "Ouch.", false, false, 4, false),
    };
    eng::RefPtr<TalkGuide> guide = TalkGuide::create(TUTORIAL_TOWN, lines);
    ASSERT_TRUE(guide);
    int arrows = 0;
    bool finished = false;
    guide->setArrowRequest([&arrows] { ++arrows; });
    guide->setOnFinished([&finished] { finished = true; });
    scene_->addChild(guide, 100, TalkGuide::TAG_TOWN);
    EXPECT_FLOAT_EQ(guide->getTypingDelay(), 0.4f + 0.15f);  // a new portrait, then the bubble
    EXPECT_TRUE(guide->isDimmed());
    EXPECT_EQ(TalkGuide::portraitFile(TUTORIAL_TOWN, *lines[0]), "character/npc52/0.png");
    EXPECT_EQ(TalkGuide::portraitFile(TUTORIAL_BATTLE, *lines[2]), "character/baba/4.png");
    // Long enough for the delay of 0.55 seconds and the typing of the first line, so the next
    // touch moves on instead of completing the text.
    step(1.0);
    screenshot("town_talk_guide");
    guide->onTouchBegan();
    EXPECT_EQ(guide->getCount(), 1);
    EXPECT_EQ(arrows, 1);
    EXPECT_FALSE(guide->isDimmed());
    EXPECT_FLOAT_EQ(guide->getTypingDelay(), 0.01f + 0.15f);  // the same portrait
    guide->onTouchBegan();                                    // still typing: the whole line
    EXPECT_EQ(guide->getCount(), 1);
    // Here -1 means that no limit on the visible letters is left.
    EXPECT_EQ(guide->getTextLabel()->getVisibleLetterCount(), -1);
    guide->onTouchBegan();
    EXPECT_EQ(guide->getCount(), 2);
    EXPECT_TRUE(guide->isDimmed());
    step(1.0);
    // The touch after the last line reports the end at once, while the guide itself stays in the
    // scene a little longer, hence the step before the tag is checked.
    guide->onTouchBegan();
    EXPECT_TRUE(finished);
    step(1.1);
    EXPECT_EQ(scene_->getChildByTag(TalkGuide::TAG_TOWN), nullptr);

    // A first line with an arrow is shown as the talk is made, before its
    // owner is known: the highlight is asked for once the owner is set.
    eng::RefPtr<TalkGuide> early = TalkGuide::create(TUTORIAL_TOWN, {lines[1], lines[0]});
    ASSERT_TRUE(early);
    int earlyArrows = 0;
    early->setArrowRequest([&earlyArrows] { ++earlyArrows; });
    EXPECT_EQ(earlyArrows, 1);
    // The waiting request was used up by the first callback, so setting another must not ask for
    // the same arrow again.
    early->setArrowRequest([&earlyArrows] { ++earlyArrows; });
    EXPECT_EQ(earlyArrows, 1);
}

#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "engine/Director.h"
#include "quests/QuestManager.h"
#include "quests/QuestAcceptLayer.h"

// Adds what a quest panel needs to the empty scene: a database with reset user tables, a rebuilt
// dictionary and the account read from it.
class TutorialPanel : public Guides {
protected:
    void SetUp() override {
        Guides::SetUp();
        DatabaseManager* db = DatabaseManager::getInstance();
        db->migrationAccount();
        ASSERT_TRUE(db->resetUserTables());
        ASSERT_TRUE(db->rebuildDictionaryAndCheck());
        // The account is read last, once the tables have been reset and the dictionary rebuilt.
        db->selectAccount(Account::getInstance());
    }
    void TearDown() override {
        // These singletons would otherwise carry quests, gold and the open database into the next
        // test. The database goes last, after the quests and the account.
        QuestManager::destroyInstance();
        Account::destroyInstance();
        DatabaseManager::destroyInstance();
        Guides::TearDown();
    }
    // Uses the node's plain bounding box, not the world box, and the tests hand the result
    // straight to the panel's touchBegan.
    eng::Vec2 middleOf(eng::Node* node) {
        eng::Rect box = node->getBoundingBox();
        return eng::Vec2(box.getMidX(), box.getMidY());
    }
};

// Walks the guide quest through both of its panels, accepting it and then collecting the reward.
// Touches go to touchBegan directly, because the short button reports itself as disabled and yet
// the panel acts on it.
TEST_F(TutorialPanel, OnlyTheLessonsButtonActsAndTheRewardClearsTheLesson) {
    Quest* guide = QuestManager::getInstance()->getSlot(0).getQuest();
    ASSERT_NE(guide, nullptr);
    eng::RefPtr<QuestAcceptLayer> panel = QuestAcceptLayer::create(guide, QuestAcceptLayer::guideTitles());
    ASSERT_TRUE(panel);
    scene_->addChild(panel, 30, QuestAcceptLayer::TAG);
    EXPECT_FALSE(panel->getShortButton()->isEnabled());
    EXPECT_FALSE(panel->touchBegan(middleOf(panel->getLongButton())));  // "Go to map" is not the lesson
    EXPECT_TRUE(panel->touchBegan(middleOf(panel->getShortButton())));  // "Add to map"
    EXPECT_EQ(guide->getState(), Quest::kInProgress);
    EXPECT_FALSE(panel->touchBegan(middleOf(panel->getShortButton())));  // fading out: nothing twice
    step(1.1);
    EXPECT_EQ(scene_->getChildByTag(QuestAcceptLayer::TAG), nullptr);

    // The state is set by hand instead of playing the quest, so that a newly made panel offers the
    // reward on its long button.
    guide->setState(Quest::kComplete);
    // Set to true so that the change to false is visible. The check below reads with true as the
    // default, so a missing key would fail as well.
    eng::SettingsStore::getInstance().setBoolForKey("FIRST_CLEAR", true);
    const int gold = Account::getInstance()->getGold();
    eng::RefPtr<QuestAcceptLayer> reward = QuestAcceptLayer::create(guide, QuestAcceptLayer::guideTitles());
    ASSERT_TRUE(reward);
    scene_->addChild(reward, 30, QuestAcceptLayer::TAG);
    EXPECT_TRUE(reward->touchBegan(middleOf(reward->getLongButton())));  // "Get reward"
    EXPECT_EQ(Account::getInstance()->getGold(), gold + guide->getGold());
    EXPECT_FALSE(eng::SettingsStore::getInstance().getBoolForKey("FIRST_CLEAR", true));
    EXPECT_EQ(QuestManager::getInstance()->getSlot(0).getQuest(), nullptr);
    // The reward depends on the slot still holding the quest. With the slot emptied a second call
    // returns false, and the gold stays at the old amount plus one reward.
    EXPECT_FALSE(reward->successReward());  // the slot no longer holds it: nothing paid twice
    EXPECT_EQ(Account::getInstance()->getGold(), gold + guide->getGold());
}
