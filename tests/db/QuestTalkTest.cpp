// The data part of quests and talk lines: what the factories build, and which
// quests cannot be built at all.
#include "support/HeadlessFixture.h"

#include "engine/ResourceStats.h"
#include "quests/Quest.h"
#include "quests/Talk.h"

class QuestData : public HeadlessFixture {};

// A sub or wanted quest is built only if its picture folder can be used, while a main quest is
// built without loading a picture. An unknown type is refused even with a folder that works for a
// wanted quest.
TEST_F(QuestData, TheTypeDecidesThePictureAndWhetherTheQuestExists) {
    struct Case {
        QuestType type;
        const char* imagePath;
        bool built;
        // Only zero or not zero matters: 0 expects a width of exactly 0, and -1 stands for some
        // positive width, so the test does not depend on the size of the art.
        float width;  // of the sprite; 0 without a picture
    };
    const Case cases[] = {
        {QUEST_MAIN, "character/npc2/3.png", true, 0.0f},  // the portrait comes from getQuestSprite
        {QUEST_SUB, "character/npc4/", true, -1.0f},
        {QUEST_WANTED, "character/goblin1/", true, -1.0f},
        {QUEST_SUB, "character/nobody/", false, 0.0f},
        {QUEST_WANTED, "character/nobody/", false, 0.0f},
        {QUEST_NONE, "character/goblin1/", false, 0.0f},
        {static_cast<QuestType>(7), "character/goblin1/", false, 0.0f},
    };
    for (const Case& c : cases) {
        eng::RefPtr<Quest> quest = Quest::createQuest(-1, 10000, "WANTED", "The goblin chief.", c.imagePath,
                                                      19721121, 30, 16, 64, -1, c.type);
        // Stops at the first wrong case, and the message names its type and path because the loop
        // gives no other hint.
        ASSERT_EQ(static_cast<bool>(quest), c.built) << c.type << " " << c.imagePath;
        if (!quest) continue;
        if (c.width == 0.0f) {
            EXPECT_EQ(quest->getContentSize().width, 0.0f);
        } else {
            EXPECT_GT(quest->getContentSize().width, 0.0f);
        }
        EXPECT_EQ(quest->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    }
    eng::ResourceStats::reset();  // the missing folders above were meant to fail
}

TEST_F(QuestData, FieldsStateAndTalkCounts) {
    // The number arguments differ from one another, so a getter that returned the wrong field
    // would be caught: 50 is the gold, 120 the dungeon and 1004 the target.
    eng::RefPtr<Quest> quest = Quest::createQuest(7, 1000, "Earthworm's intestines", "An old herbalist.",
                                                  "character/npc10/", 19721121, 50, 120, 1004, 0, QUEST_SUB);
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->getID(), 7);
    EXPECT_EQ(quest->getRefID(), 1000);
    EXPECT_EQ(quest->getTitle(), "Earthworm's intestines");
    EXPECT_EQ(quest->getSummary(), "An old herbalist.");
    EXPECT_EQ(quest->getImagePath(), "character/npc10/");
    EXPECT_EQ(quest->getPrevQuest(), 19721121);
    EXPECT_EQ(quest->getGold(), 50);
    EXPECT_EQ(quest->getDungeon(), 120);
    EXPECT_EQ(quest->getTarget(), 1004);
    EXPECT_EQ(quest->getType(), QUEST_SUB);
    EXPECT_FALSE(quest->isClear());
    quest->setState(Quest::kComplete);
    EXPECT_TRUE(quest->isClear());

    // Two talks at timing 0, one at 1 and three at 4 give the counts 2, 1 and 3 below; none is
    // stored for TALK_COMPLETE.
    for (int timing : {0, 0, 1, 4, 4, 4})
        quest->addTalk(
            Talk::createTalk(1, 3, "Herbalist", "Hm.", "character/npc10/", 0, "talk/bg_pub.png", 1, timing));
    // A null talk is dropped, so the list stays at 6.
    quest->addTalk(nullptr);
    EXPECT_EQ(quest->getTalks().size(), 6u);
    EXPECT_EQ(quest->getTalkCount(TALK_OFFER), 2);
    EXPECT_EQ(quest->getTalkCount(TALK_PROCEEDING), 1);
    EXPECT_EQ(quest->getTalkCount(TALK_COMPLETE), 0);
    // Timing 4 is counted by its plain number, so talks stored with it are not lost or added to
    // another timing.
    EXPECT_EQ(quest->getTalkCount(static_cast<TalkTiming>(4)), 3);

    eng::RefPtr<Quest> main = Quest::createQuest(-1, 0, "Find missing children!", "", "character/npc2/3.png",
                                                 19721121, 100, 12, 4, -1, QUEST_MAIN);
    ASSERT_TRUE(main);
    // The quest itself has no width, so its portrait is a sprite of its own that the caller asks
    // for and holds.
    eng::RefPtr<eng::Sprite> portrait = main->getQuestSprite();
    ASSERT_TRUE(portrait);
    EXPECT_GT(portrait->getContentSize().width, 0.0f);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(QuestData, TalkKeepsItsColumnsAndNamesItsPortrait) {
    // Talker 6914 is the player's id, position 2 is TALK_RIGHT, and timing 9 is kept as given.
    eng::RefPtr<Talk> talk = Talk::createTalk(42, 6914, "Adventurer", "Where are the children?",
                                              "character/npc2/", 2, "talk/bg_cave.png", 3, 9);
    ASSERT_TRUE(talk);
    EXPECT_EQ(talk->getID(), 42);
    EXPECT_EQ(talk->getTalkerID(), Talk::kPlayerTalker);
    EXPECT_EQ(talk->getTalker(), "Adventurer");
    EXPECT_EQ(talk->getText(), "Where are the children?");
    EXPECT_EQ(talk->getTalkPosition(), TALK_RIGHT);
    EXPECT_EQ(talk->getPathBackground(), "talk/bg_cave.png");
    EXPECT_EQ(talk->getFace(), 3);
    EXPECT_EQ(talk->getTiming(), 9);
    // Built as folder, face number and .png, so the folder must end with a slash: character/npc2/
    // and face 3 give character/npc2/3.png.
    EXPECT_EQ(talk->getPathCharacterTotal(), "character/npc2/3.png");

    // A position the screen does not know is kept as stored (it is drawn off-screen).
    EXPECT_EQ(Talk::createTalk(0, 6974, "", "...", "", 5, "", 4, 0)->getTalkPosition(), 5);
    // With an empty folder only the file name is left, so face 4 gives 4.png and not an empty
    // path.
    EXPECT_EQ(Talk::createTalk(0, 6974, "", "...", "", 0, "", 4, 0)->getPathCharacterTotal(), "4.png");
}
