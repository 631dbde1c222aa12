// Story scenes: which lines play, the typing and its delays, touches, the
// narration and the player's own adventurer, and what follows the last line;
// the accept panel it opens.
#include "db/SaveFixture.h"

#include "battle/RegionClass.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/ResourceStats.h"
#include "engine/Sprite.h"
#include "quests/QuestAcceptLayer.h"
#include "quests/QuestLayer.h"
#include "quests/QuestManager.h"
#include "quests/TalkLayer.h"

namespace {

// Hand-made quests and lines are played as talk scenes over a first-launch save, and the tests
// watch typing, portraits, endings and the panel that follows. The two helpers build the data, the
// fixture supplies the account and a running scene, and open() hangs the talk in it under the tag
// the tests look for. Time moves only through step() and stepFrames(), and touches are direct
// calls to onTouchBegan(), so each check falls at a known moment. The last two tests take the
// guide quest from the board's slot 0 and follow it to the accept panel and its row in
// TB_QUESTLIST.
eng::RefPtr<Talk> line(int talker, const std::string& text, const std::string& folder, int face,
                       const std::string& background, int timing = TALK_OFFER, int position = TALK_LEFT) {
    return Talk::createTalk(1, talker, "Speaker", text, folder, position, background, face, timing);
}

// The inside of the frame printed on "ui/accept_panel.png", in design pixels.
constexpr float kFrameLeft = 142.0f;
constexpr float kFrameRight = 935.0f;

// A sub quest gets a folder as its picture path and the other types a single file. The id 77 is
// made up, so these quests stay apart from those the manager loads.
eng::RefPtr<Quest> quest(QuestType type, int prev, int state) {
    return Quest::createQuest(-1, 77, "t", "s",
                              type == QUEST_SUB ? "character/npc4/" : "character/npc2/3.png", prev, 50, 120,
                              1004, state, type);
}

}  // namespace

class TalkScene : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        // The first launch fills the save that loadAccount() then reads, so the two can't be
        // swapped.
        firstLaunch();
        loadAccount();
        scene_ = eng::Scene::create();
        runScene(scene_);
        // One frame lets the scene start running before a test adds anything to it.
        stepFrames(1);
    }
    // The manager is a singleton with quests from this test's save, so it goes before the base
    // class clears up and the next test builds its own.
    void TearDown() override {
        QuestManager::destroyInstance();
        scene_ = nullptr;
        SaveTest::TearDown();
    }
    // Gives null when the quest has no line for the moment. The scene owns the talk once the local
    // reference ends, so the returned pointer dies when the talk removes itself; a test that plays
    // to the end must hold its own reference.
    TalkLayer* open(Quest* q, int timing) {
        eng::RefPtr<TalkLayer> talk = TalkLayer::create(q, timing);
        if (!talk) return nullptr;
        scene_->addChild(talk, 10, TalkLayer::TAG_ON_TOWN);
        return talk.get();
    }
    eng::RefPtr<eng::Scene> scene_;
};

TEST_F(TalkScene, EndingChosenByQuestStateTypeAndTheTutorial) {
    struct Case {
        QuestType type;
        int prev;
        int state;
        bool tutorial;
        TalkLayer::Ending ending;
    };
    const std::vector<Case> cases = {
        {QUEST_MAIN, 19721121, Quest::kOffered, false, TalkLayer::Ending::ACCEPT_PANEL},
        {QUEST_MAIN, 19721121, Quest::kComplete, false, TalkLayer::Ending::ACCEPT_PANEL},
        {QUEST_MAIN, 19721121, Quest::kInProgress, false, TalkLayer::Ending::NONE},
        {QUEST_SUB, 19721121, Quest::kOffered, false, TalkLayer::Ending::ACCEPT_PANEL},
        // A side quest on its way ends on its panel, where it can be given up.
        {QUEST_SUB, 19721121, Quest::kInProgress, false, TalkLayer::Ending::ACCEPT_PANEL},
        {QUEST_MAIN, -1, Quest::kOffered, true, TalkLayer::Ending::TUTORIAL_ACCEPT_PANEL},
        {QUEST_MAIN, -1, Quest::kComplete, true, TalkLayer::Ending::TUTORIAL_ACCEPT_PANEL},
        // After the tour the guide quest gets the ordinary panel, so it can be collected.
        {QUEST_MAIN, -1, Quest::kComplete, false, TalkLayer::Ending::ACCEPT_PANEL},
    };
    for (const Case& c : cases) {
        auto q = quest(c.type, c.prev, c.state);
        EXPECT_EQ(TalkLayer::endingFor(q.get(), c.tutorial), c.ending)
            << c.type << " " << c.prev << " " << c.state;
    }
}

TEST_F(TalkScene, NoSceneWithoutLinesForTheMoment) {
    auto q = quest(QUEST_MAIN, 19721121, Quest::kOffered);
    // The quest has no lines here, and below it gets one for another moment. Both give null,
    // because only lines of the asked timing count.
    EXPECT_FALSE(TalkLayer::create(q.get(), TALK_OFFER));
    q->addTalk(line(2, "hello", "character/npc2/", 3, "talk/bg_pub.png", TALK_COMPLETE));
    EXPECT_FALSE(TalkLayer::create(q.get(), TALK_OFFER));
    EXPECT_TRUE(TalkLayer::create(q.get(), TALK_COMPLETE));
}

TEST_F(TalkScene, TypingDelaysTouchesAndBackgrounds) {
    auto q = quest(QUEST_MAIN, 19721121, Quest::kInProgress);
    const std::string sixty(60, 'x');
    q->addTalk(line(2, sixty, "character/npc2/", 3, "talk/bg_pub.png"));
    q->addTalk(line(2, sixty, "character/npc2/", 3, "talk/bg_pub.png"));
    q->addTalk(line(3, "third", "character/npc4/", 1, "talk/bg_pub.png"));
    TalkLayer* talk = open(q.get(), TALK_OFFER);
    ASSERT_NE(talk, nullptr);
    EXPECT_FLOAT_EQ(talk->getTypingDelay(), 0.4f);
    eng::Label* text = talk->getTextLabel();
    // The first line waits 0.4 s and then types 30 letters a second. At 0.35 s nothing shows; at
    // 1.45 s typing has run for 1.05 s, about 31 letters; at 2.45 s it is past its end at 2.4 s.
    step(0.35);
    EXPECT_FALSE(text->isVisible());  // still in the speaker-change delay
    step(0.1 + 1.0);
    EXPECT_NEAR(text->getVisibleLetterCount(), 30, 2);
    step(1.0);
    EXPECT_EQ(runningActions(text), 0);  // 60 letters in 2 s after 0.4 s
    talk->onTouchBegan();                // typing done: the next line
    EXPECT_EQ(talk->getIndex(), 1);
    EXPECT_FLOAT_EQ(talk->getTypingDelay(), 0.01f);             // the same portrait stays
    EXPECT_EQ(runningActions(talk->getBackgroundHolder()), 0);  // same background: no new fade
    // Half a second after a delay of 0.01 s about 15 of the 60 letters are out, so the next touch
    // falls in the middle of typing. It completes the line and leaves the index alone; a second
    // touch is needed to move on.
    step(0.5);
    talk->onTouchBegan();  // during typing: the whole line at once
    EXPECT_EQ(talk->getIndex(), 1);
    EXPECT_EQ(text->getVisibleLetterCount(), -1);
    EXPECT_TRUE(text->isVisible());
    talk->onTouchBegan();
    EXPECT_EQ(talk->getIndex(), 2);
    // The speaker changes from 2 to 3 and with it the portrait, so the long delay is back.
    EXPECT_FLOAT_EQ(talk->getTypingDelay(), 0.4f);
}

TEST_F(TalkScene, NarrationAndThePlayersOwnAdventurer) {
    auto q = quest(QUEST_MAIN, 19721121, Quest::kInProgress);
    q->addTalk(line(6974, "narration", "character/narrator/", 0, "talk/bg_pub.png"));
    q->addTalk(line(Talk::kPlayerTalker, "me", "character/nobody/", 1, "talk/bg_pub.png"));
    // The player's line names the folder character/nobody/. The portrait must come from the
    // selected adventurer instead, and a failed load on the way would raise this count.
    const int failedBefore = eng::ResourceStats::getFailureCount();
    TalkLayer* talk = open(q.get(), TALK_OFFER);
    ASSERT_NE(talk, nullptr);
    EXPECT_FALSE(talk->getPortraitHolder()->isVisible());
    EXPECT_FALSE(talk->getNameLabel()->isVisible());
    // The red channel is enough to tell the two text colours apart: 162 for narration, 247 for a
    // spoken line.
    EXPECT_EQ(talk->getTextLabel()->getTextColor().r, 162);
    // Called directly, this skips the touch that would first complete the typing.
    talk->nextTalk();
    RegionClass* hero =
        Account::getInstance()->getRegions()[Account::getInstance()->getSelectedCharacter()].get();
    EXPECT_TRUE(talk->getPortraitHolder()->isVisible());
    EXPECT_EQ(talk->getNameLabel()->getString(), hero->getCharacterName());
    EXPECT_EQ(talk->getTextLabel()->getTextColor().r, 247);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), failedBefore);
}

TEST_F(TalkScene, TheLastLineOpensTheAcceptPanelOnTheQuestPage) {
    eng::RefPtr<QuestLayer> page = QuestLayer::create();
    ASSERT_TRUE(page);
    // The talk looks for the page under this tag, and the panel becomes a child of the page, not
    // of the scene.
    scene_->addChild(page, 1, TalkLayer::TAG_QUEST_PAGE);
    Quest* guide = QuestManager::getInstance()->getSlot(0).getQuest();
    ASSERT_NE(guide, nullptr);
    eng::RefPtr<TalkLayer> talk(open(guide, TALK_OFFER));  // kept: the scene removes itself at its end
    ASSERT_TRUE(talk);
    step(1.0);
    screenshot("talk_typing");
    // In each pass one touch completes a line and another moves on, whatever the number of lines.
    // The limit of 200 turns a talk that never ends into a failed check instead of a hang.
    for (int i = 0; i < 200 && scene_->getChildByTag(TalkLayer::TAG_ON_TOWN); ++i) {
        talk->onTouchBegan();
        step(0.05);
        talk->onTouchBegan();
    }
    step(1.2);
    EXPECT_EQ(scene_->getChildByTag(TalkLayer::TAG_ON_TOWN), nullptr);  // faded out and gone
    auto* panel = dynamic_cast<QuestAcceptLayer*>(page->getChildByTag(QuestAcceptLayer::TAG));
    ASSERT_NE(panel, nullptr);
    screenshot("quest_accept_panel");
    EXPECT_TRUE(panel->getShortButton()->isEnabled());  // a second after the panel came
}

TEST_F(TalkScene, GoToDungeonAcceptsFirstThenOpensTheMap) {
    Quest* guide = QuestManager::getInstance()->getSlot(0).getQuest();
    ASSERT_NE(guide, nullptr);
    eng::RefPtr<QuestAcceptLayer> panel = QuestAcceptLayer::create(guide);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->getCancelButton()->isEnabled());  // locked until its fade-in ends
    int mapOpened = 0;
    panel->setMapOpener([&mapOpened] { ++mapOpened; });
    scene_->addChild(panel, 20, QuestAcceptLayer::TAG);
    // Unlocks the buttons at once, without waiting for the fade-in.
    panel->lockButton(false);
    EXPECT_TRUE(panel->getShortButton()->isEnabled());
    panel->pressLong();
    // State and row change within the press itself, while the map opens only when the panel has
    // closed. The quest is thus in progress before the map page can look at it.
    EXPECT_EQ(guide->getState(), Quest::kInProgress);
    EXPECT_EQ(queryInt("select STATE from TB_QUESTLIST where QUEST_ID=19721121"), 0);
    EXPECT_EQ(mapOpened, 0);
    panel->pressLong();  // closing already: nothing twice
    step(1.1);
    EXPECT_EQ(mapOpened, 1);
    EXPECT_EQ(scene_->getChildByTag(QuestAcceptLayer::TAG), nullptr);
    // Two presses, one row: the second press came while the panel was closing and was dropped.
    EXPECT_EQ(queryInt("select count(*) from TB_QUESTLIST"), 1);
}

// The accept panel's layout for every quest of the seed data that shows its
// story on it (main and side quests): the title and the summary stay within
// the panel's frame, and the portrait stands below the summary's last line.
TEST_F(TalkScene, TheStoryStaysInTheFrameAndThePortraitUnderIt) {
    auto quests = db()->selectAs<Quest>("select * from TB_QUEST where TYPE in (0, 1)", QUEST_DEFINE);
    ASSERT_TRUE(quests);
    ASSERT_FALSE(quests->empty());
    for (const eng::RefPtr<Quest>& quest : *quests) {
        SCOPED_TRACE(quest->getRefID());
        eng::RefPtr<QuestAcceptLayer> panel = QuestAcceptLayer::create(quest.get());
        ASSERT_TRUE(panel);
        scene_->addChild(panel, 1);
        auto* title = panel->getChildByTag<eng::Label>(QuestAcceptLayer::TAG_TITLE);
        auto* summary = panel->getChildByTag<eng::Label>(QuestAcceptLayer::TAG_SUMMARY);
        eng::Node* portrait = panel->getChildByTag(QuestAcceptLayer::TAG_PORTRAIT);
        ASSERT_TRUE(title && summary && portrait);
        for (eng::Node* text : {static_cast<eng::Node*>(title), static_cast<eng::Node*>(summary)}) {
            eng::Rect box = text->getWorldBoundingBox();
            EXPECT_GE(box.getMinX(), kFrameLeft);
            EXPECT_LE(box.getMaxX(), kFrameRight);
        }
        EXPECT_LE(portrait->getWorldBoundingBox().getMaxY(), summary->getWorldBoundingBox().getMinY());
        EXPECT_GT(portrait->getScale(), 0.4f);  // still a figure, not a speck
        scene_->removeChild(panel.get());
    }
}

TEST(QuestAcceptPortrait, KeepsItsSizeWhenThereIsRoomAndShrinksWhenThereIsNot) {
    EXPECT_FLOAT_EQ(QuestAcceptLayer::portraitScale(1500, 700, 870), 0.78f);
    EXPECT_FLOAT_EQ(QuestAcceptLayer::portraitScale(1243, 700, 870), (1243.0f - 8 - 700) / 870);
    EXPECT_FLOAT_EQ(QuestAcceptLayer::portraitScale(650, 700, 870), 0.0f);
    EXPECT_FLOAT_EQ(QuestAcceptLayer::portraitScale(1000, 700, 0), 0.78f);
}

// Ending a scene at once: the Skip button (from the second line of a scene
// never seen to its end, from the first of one seen before) and a touch held
// down; a short touch only turns the line.
TEST_F(TalkScene, TheSkipButtonAndAHeldTouchEndTheScene) {
    eng::RefPtr<QuestLayer> page = QuestLayer::create();
    ASSERT_TRUE(page);
    scene_->addChild(page, 1, TalkLayer::TAG_QUEST_PAGE);
    Quest* guide = QuestManager::getInstance()->getSlot(0).getQuest();
    ASSERT_NE(guide, nullptr);
    ASSERT_GE(TalkLayer::linesFor(guide, TALK_OFFER).size(), 3u);
    EXPECT_FALSE(TalkLayer::wasSeen(guide, TALK_OFFER));

    // Unseen: no Skip on the first line; a short touch turns the line only.
    eng::RefPtr<TalkLayer> talk(open(guide, TALK_OFFER));
    ASSERT_TRUE(talk);
    ASSERT_NE(talk->getSkipButton(), nullptr);
    step(0.5);
    EXPECT_FALSE(talk->getSkipButton()->isVisible());
    tap(540, 900);  // completes the typing
    step(0.1);
    tap(540, 900);  // the second line
    step(TalkLayer::kHoldToSkipSeconds + 0.2);
    EXPECT_EQ(talk->getIndex(), 1);
    EXPECT_FALSE(talk->isEnding());
    EXPECT_TRUE(talk->getSkipButton()->isVisible());
    // The Skip button ends the scene as its last line does: the accept panel comes.
    tapNode(talk->getSkipButton());
    step(1.2);
    EXPECT_EQ(scene_->getChildByTag(TalkLayer::TAG_ON_TOWN), nullptr);
    EXPECT_NE(page->getChildByTag(QuestAcceptLayer::TAG), nullptr);
    EXPECT_TRUE(TalkLayer::wasSeen(guide, TALK_OFFER));
    page->removeChildByTag(QuestAcceptLayer::TAG);

    // Seen: Skip from the first line; a touch held down ends the scene too.
    talk = eng::RefPtr<TalkLayer>(open(guide, TALK_OFFER));
    ASSERT_TRUE(talk);
    step(1.0);
    EXPECT_TRUE(talk->getSkipButton()->isVisible());
    screenshot("talk_skip");
    backend().touchDown(eng::Vec2(540, 900));
    step(TalkLayer::kHoldToSkipSeconds + 0.1);
    backend().touchUp(eng::Vec2(540, 900));
    EXPECT_TRUE(talk->isEnding());
    EXPECT_EQ(talk->getIndex(), talk->getLineCount() - 1);
    step(1.2);
    EXPECT_EQ(scene_->getChildByTag(TalkLayer::TAG_ON_TOWN), nullptr);
    EXPECT_NE(page->getChildByTag(QuestAcceptLayer::TAG), nullptr);
}
