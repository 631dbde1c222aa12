// The scripted first battle: its fixed start, the lesson rules of each room
// (which cards respond, where they may go), the whole run played by touches
// from the first talk to the clear screen with nothing written to the save,
// and a death that offers no revival.
#include "battle/GameSceneFixture.h"

#include "app/LoadingScene.h"
#include "battle/GameOverLayer.h"
#include "battle/RevivalLayer.h"
#include "gear/SkillTurnBase.h"
#include "town/DetailLayer.h"
#include "town/DetailSprite.h"
#include "tutorial/BattleTutorial.h"
#include "tutorial/TalkGuide.h"

#include "support/QueryHelpers.h"

#include <algorithm>

namespace {

constexpr float kRowY = 485;
constexpr float kLeftHandX = 163;
constexpr float kRightHandX = 912;
constexpr float kHandY = 150;
constexpr float kRoomX = 540;
constexpr float kRoomY = 1163;

float rowX(int i) {
    return 143.0f + 235.0f * static_cast<float>(i);
}

}  // namespace

class BattleTutorialTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // A new player: the battle tutorial has not been seen.
        eng::SettingsStore::getInstance().setBoolForKey("GAME_TUTORIAL", false);
        loadSave();
    }

    BattleTutorial* open() {
        runScene(BattleTutorial::createScene());
        stepFrames(1);
        opened_ = tutorial();
        return opened_;
    }
    BattleTutorial* opened_ = nullptr;
    BattleTutorial* tutorial() const {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (const eng::RefPtr<eng::Node>& child : scene->getChildren())
            if (auto* t = dynamic_cast<BattleTutorial*>(child.get())) return t;
        return nullptr;
    }
    TalkGuide* talk() const {
        BattleTutorial* t = tutorial();
        return t ? t->getChildByTag<TalkGuide>(GAMESCENE_TAG_GUIDE_TALK) : nullptr;
    }
    // Taps through the guide talk until it has faded away.
    void skipTalk() {
        for (int i = 0; i < 300 && talk(); ++i) {
            tap(540, 1500);
            stepFrames(3);
        }
        ASSERT_EQ(talk(), nullptr);
        settle();
    }
    std::vector<eng::RefPtr<Card>>& row() { return opened_->getCurrentCharacter()->getDeck(); }
    // The first of the four row places holding a card of the type, -1 for none.
    int placeOf(int cardType) {
        for (int i = 0; i < 4; ++i)
            if (row()[static_cast<size_t>(i)]->getCardType() == cardType) return i;
        return -1;
    }
    void dragFromRow(int place, float x, float y) {
        ASSERT_GE(place, 0);
        drag(rowX(place), kRowY, x, y, 0.3);
        settle();
    }
    void throwFromRow(int place) { dragFromRow(place, kRoomX, 1100); }
    // Strikes the room's occupant until the room is safe.
    void strikeUntilClear() {
        BattleTutorial* t = tutorial();
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < 40 && t->getCurrentDungeonClass(); ++i) {
            settle();
            tap(kRoomX, kRoomY);
            settle();
        }
        ASSERT_EQ(t->getCurrentDungeonClass(), nullptr);
    }
    // Waits for the walk into the next room and the room's talk.
    void walkIn(int room) {
        BattleTutorial* t = tutorial();
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < 600 && (t->getRoomCount() != room || !talk()); ++i) stepFrames(1);
        ASSERT_EQ(t->getRoomCount(), room);
        ASSERT_NE(talk(), nullptr);
    }

    // Every row of every table, so that a run can be shown to write nothing.
    std::string wholeSave() {
        std::string out;
        for (const std::string& table : testdb::queryRows(
                 db()->getConnection(), "select name from sqlite_master where type='table' order by name"))
            for (const std::string& line : testdb::queryRows(db()->getConnection(), "select * from " + table))
                out += table + ":" + line + "\n";
        return out;
    }
};

TEST_F(BattleTutorialTest, TheLessonOfEachRoomDecidesWhichCardsRespond) {
    struct Case {
        int room;
        bool occupant;
        bool arrow;
        int actions;
        int index;
        int type;
        int refID;
        bool picked;
    };
    const Case cases[] = {
        // Room 1: the potions among the first two.
        {1, false, true, 2, 0, CARD_FOOD, 4004, true},
        {1, false, true, 2, 1, CARD_FOOD, 4004, true},
        {1, false, true, 2, 2, CARD_FOOD, 4003, false},
        {1, false, true, 2, 0, CARD_TOOL, 3000, false},
        // Room 2, blocked: the shovel, wherever it lies among the first four.
        {2, true, true, -1, 0, CARD_TOOL, 3000, true},
        {2, true, true, -1, 2, CARD_TOOL, 3000, true},
        {2, true, true, -1, 3, CARD_TOOL, 3000, true},
        {2, true, true, -1, 4, CARD_TOOL, 3000, false},
        {2, true, true, -1, 0, CARD_TOOL, 3001, false},
        // Room 2, safe: the torch or a weapon.
        {2, false, true, 2, 3, CARD_TOOL, 3001, true},
        {2, false, true, 2, 1, CARD_GEAR, 1002, true},
        {2, false, true, 2, 0, CARD_TOOL, 3002, false},
        // The goblin and the second passage are struck, not fought with cards.
        {3, true, true, -1, 0, CARD_GEAR, 1000, false},
        {4, true, true, -1, 0, CARD_TOOL, 3000, false},
        // Room 3, safe: a potion first, then a weapon.
        {3, false, true, 2, 1, CARD_FOOD, 4003, true},
        {3, false, true, 2, 1, CARD_GEAR, 1000, false},
        {3, false, true, 1, 1, CARD_GEAR, 1000, true},
        {3, false, true, 1, 1, CARD_FOOD, 4003, false},
        // Room 4, safe: anything but a skill.
        {4, false, true, 2, 2, CARD_TOOL, 3003, true},
        {4, false, true, 2, 2, CARD_SKILL, 2000, false},
        // The lizardman: skills while an arrow shows, nothing once it has gone.
        {5, true, true, -1, 2, CARD_SKILL, 2000, true},
        {5, true, true, -1, 2, CARD_GEAR, 1005, false},
        {5, true, false, -1, 2, CARD_SKILL, 2000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            BattleTutorial::mayPickCard(c.room, c.occupant, c.arrow, c.actions, c.index, c.type, c.refID),
            c.picked)
            << "room " << c.room << " occupant " << c.occupant << " place " << c.index << " card " << c.refID;

    struct Drop {
        int room;
        int type;
        bool handable;
        bool left;
        BattleTutorial::HandDrop result;
    };
    const Drop drops[] = {
        {1, CARD_FOOD, true, true, BattleTutorial::HAND_USE},
        {1, CARD_FOOD, true, false, BattleTutorial::HAND_USE},
        {1, CARD_SKILL, false, true, BattleTutorial::HAND_SHAKE},
        {2, CARD_TOOL, true, true, BattleTutorial::HAND_USE},
        {2, CARD_TOOL, true, false, BattleTutorial::HAND_SHAKE},
        {2, CARD_GEAR, true, false, BattleTutorial::HAND_USE},
        {2, CARD_GEAR, true, true, BattleTutorial::HAND_SHAKE},
        {2, CARD_FOOD, true, true, BattleTutorial::HAND_UNKNOWN},
        {3, CARD_GEAR, true, true, BattleTutorial::HAND_USE},
        {3, CARD_GEAR, true, false, BattleTutorial::HAND_SHAKE},
        {4, CARD_TOOL, true, true, BattleTutorial::HAND_SHAKE},
    };
    for (const Drop& d : drops)
        EXPECT_EQ(BattleTutorial::handDrop(d.room, d.type, d.handable, d.left), d.result)
            << "room " << d.room << " type " << d.type << " left " << d.left;
}

TEST_F(BattleTutorialTest, StartsWoundedWithItsOwnDeckRingAndRoomsAndTheWakeUpTalk) {
    BattleTutorial* t = open();
    ASSERT_NE(t, nullptr);
    // Its own lessons, not the help pages of a first battle.
    EXPECT_EQ(t->getChildByTag(GAMESCENE_TAG_BATTLE_GUIDE), nullptr);
    EXPECT_EQ(Account::getInstance()->getGameState(), STATE_TUTORIAL);

    RegionClass* p = t->getCurrentCharacter();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getHp(), 10);
    EXPECT_EQ(p->getTotalHp(), 30);
    ASSERT_EQ(p->getDeck().size(), BattleTutorial::deckCards().size());
    for (size_t i = 0; i < p->getDeck().size(); ++i) {
        Card* c = p->getDeck()[i].get();
        EXPECT_EQ(c->getRefID(), BattleTutorial::deckCards()[i]) << i;
        EXPECT_EQ(c->getID(), -100);
        EXPECT_EQ(c->getCount(), BattleTutorial::deckCount(c->getCardType())) << c->getRefID();
    }
    Gear* ring = p->getArtifact(0);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getRefID(), queryInt("select GEAR_ID from TB_GEAR_ACTIVE where ID=1"));

    const auto& rooms = t->getRooms();
    ASSERT_EQ(rooms.size(), 4u);
    auto* rocks = dynamic_cast<DungeonEvent*>(rooms[0].get());
    auto* goblin = dynamic_cast<Monster*>(rooms[1].get());
    auto* lizard = dynamic_cast<Monster*>(rooms[3].get());
    ASSERT_TRUE(rocks && goblin && lizard && dynamic_cast<DungeonEvent*>(rooms[2].get()));
    EXPECT_EQ(rocks->getToolKey(), 3000);
    EXPECT_EQ(goblin->getCharacterName(), "Amored Goblin");
    EXPECT_EQ(goblin->getHp(), 14);
    EXPECT_EQ(goblin->getSpd(), 4);
    EXPECT_EQ(lizard->getCharacterName(), "Lizardman");
    EXPECT_EQ(lizard->getHp(), 35);
    EXPECT_EQ(lizard->getTotalAtk(), 14);

    ASSERT_NE(talk(), nullptr);
    EXPECT_EQ(talk()->getMode(), TUTORIAL_BATTLE);
    EXPECT_EQ(talk()->getLineCount(), 9);
    EXPECT_EQ(t->getArrowIndex(), 0);
    step(1.5);
    screenshot("tutorial_battle_start");
    skipTalk();
    // The talk's end shows the first move: one arrow's tip on the first
    // potion, the other's on the left hand.
    EXPECT_TRUE(t->isArrowShown());
    EXPECT_EQ(t->getArrowIndex(), 1);
    ASSERT_NE(t->getChildByTag(BattleTutorial::TAG_ARROW_CARD), nullptr);
    eng::Rect arrow = t->getChildByTag(BattleTutorial::TAG_ARROW_CARD)->getBoundingBox();
    eng::Rect potion = p->getDeck()[0]->getBoundingBox();
    EXPECT_FLOAT_EQ(arrow.getMidX(), potion.getMidX());
    EXPECT_GE(arrow.getMinY(), potion.getMaxY() - 10);
    EXPECT_LE(arrow.getMinY(), potion.getMaxY() + 30);
    eng::Rect hand = t->getChildByTag(GAMESCENE_TAG_HAND_LEFT)->getBoundingBox();
    eng::Rect toHand = t->getChildByTag(BattleTutorial::TAG_ARROW)->getBoundingBox();
    EXPECT_FLOAT_EQ(toHand.getMidX(), hand.getMidX());
    EXPECT_TRUE(hand.containsPoint(eng::Vec2(toHand.getMidX(), toHand.getMinY() + 1)));
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(BattleTutorialTest, TheWholeRunPlaysByTouchesToTheClearAndWritesNothing) {
    const std::string before = wholeSave();
    BattleTutorial* t = open();
    ASSERT_NE(t, nullptr);
    RegionClass* p = t->getCurrentCharacter();
    step(1.5);
    skipTalk();

    // Room 1: only the potions respond; a short lift puts a potion back.
    dragFromRow(2, kLeftHandX, kHandY);
    EXPECT_EQ(t->getActionCount(), 2);
    EXPECT_EQ(row()[2]->getRefID(), 3000);
    drag(rowX(0), kRowY, rowX(0), kRowY + 150, 0.3);
    settle();
    EXPECT_EQ(t->getActionCount(), 2);
    EXPECT_FLOAT_EQ(row()[0]->getPositionX(), rowX(0));
    EXPECT_FLOAT_EQ(row()[0]->getPositionY(), kRowY);
    // A potion thrown up in a room without a lesson for it only shakes.
    throwFromRow(0);
    settle();
    EXPECT_EQ(t->getActionCount(), 2);
    dragFromRow(0, kLeftHandX, kHandY);
    EXPECT_EQ(p->getHp(), 20);
    EXPECT_EQ(t->getActionCount(), 1);
    EXPECT_TRUE(t->isArrowShown());
    dragFromRow(0, kRightHandX, kHandY);
    EXPECT_EQ(p->getHp(), 30);

    // Room 2: the blocked passage yields only to the shovel.
    walkIn(2);
    skipTalk();
    screenshot("tutorial_battle_room2");
    EXPECT_TRUE(t->isArrowShown());
    throwFromRow(1);
    EXPECT_NE(t->getCurrentDungeonClass(), nullptr);
    ASSERT_EQ(row()[0]->getRefID(), 3000);
    throwFromRow(0);
    for (int i = 0; i < 300 && t->getCurrentDungeonClass(); ++i) stepFrames(1);
    EXPECT_EQ(t->getCurrentDungeonClass(), nullptr);
    ASSERT_NE(talk(), nullptr);  // the safe room's talk
    EXPECT_EQ(talk()->getLineCount(), 4);
    skipTalk();
    ASSERT_EQ(t->getActionCount(), 2);
    // The torch into the left hand, a weapon into the right; then the next room by itself.
    ASSERT_EQ(row()[0]->getRefID(), 3001);
    dragFromRow(0, kLeftHandX, kHandY);
    ASSERT_NE(p->getLeftHand(), nullptr);
    EXPECT_EQ(p->getLeftHand()->getRefID(), 3001);
    dragFromRow(placeOf(CARD_GEAR), kRightHandX, kHandY);
    ASSERT_NE(p->getRightHand(), nullptr);
    EXPECT_EQ(p->getRightHand()->getCardType(), CARD_GEAR);

    // Room 3: the goblin is struck by taps; a card does not respond.
    walkIn(3);
    skipTalk();
    dragFromRow(0, kRoomX, 1100);
    EXPECT_EQ(t->getCurrentDungeonClass()->isClear(), false);
    strikeUntilClear();
    ASSERT_NE(talk(), nullptr);
    skipTalk();
    // A potion first, then the "one more" talk and a weapon.
    dragFromRow(placeOf(CARD_FOOD), kLeftHandX, kHandY);
    EXPECT_EQ(t->getActionCount(), 1);
    ASSERT_NE(talk(), nullptr);
    EXPECT_EQ(talk()->getLineCount(), 2);
    skipTalk();
    dragFromRow(placeOf(CARD_GEAR), kLeftHandX, kHandY);

    // Room 4: the second passage is struck too; then two cards are cycled.
    walkIn(4);
    skipTalk();
    strikeUntilClear();
    skipTalk();
    for (int k = 0; k < 2; ++k) {
        int place = -1;
        for (int i = 0; i < 4 && place < 0; ++i)
            if (row()[static_cast<size_t>(i)]->getCardType() != CARD_SKILL) place = i;
        throwFromRow(place);
    }

    // Room 5: a skill at the lizardman; its first wound takes the arrow away.
    walkIn(5);
    skipTalk();
    EXPECT_TRUE(t->isArrowShown());
    Monster* lizard = dynamic_cast<Monster*>(t->getCurrentDungeonClass());
    ASSERT_NE(lizard, nullptr);
    throwFromRow(placeOf(CARD_SKILL));
    for (int i = 0; i < 300 && t->isArrowShown(); ++i) stepFrames(1);
    EXPECT_LT(lizard->getHp(), lizard->getBaseHp());
    EXPECT_FALSE(t->isArrowShown());
    settle();
    // The next touch starts the lesson of the ring.
    EXPECT_FALSE(t->isRingLesson());
    tap(kRoomX, kRoomY);
    stepFrames(2);
    EXPECT_TRUE(t->isRingLesson());
    ASSERT_NE(talk(), nullptr);
    EXPECT_EQ(talk()->getLineCount(), 9);
    skipTalk();
    ASSERT_TRUE(t->isArrowShown());
    // From now on the arrows mark the adventurer, whose gear holds the ring.
    eng::Rect arrow = t->getChildByTag(BattleTutorial::TAG_ARROW)->getBoundingBox();
    EXPECT_FLOAT_EQ(arrow.getMidX(), p->getBoundingBox().getMidX());
    EXPECT_GE(arrow.getMinY(), p->getBoundingBox().getMaxY() - 10);
    // The adventurer opens the gear screen, the ring its detail, "use" fires it.
    tap(540, kHandY);
    step(0.5);
    ASSERT_NE(t->getChildByTag(GAMESCENE_TAG_GEAR_LAYER), nullptr);
    screenshot("tutorial_battle_gear");
    Gear* ring = p->getArtifact(0);
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(ring->getTurnSkill(), nullptr);
    EXPECT_TRUE(ring->getTurnSkill()->runableSkill());
    tapNode(ring);
    step(0.5);
    auto* detail = t->getChildByTag(GAMESCENE_TAG_DETAIL);
    ASSERT_NE(detail, nullptr);
    DetailSprite* face = nullptr;
    for (const eng::RefPtr<eng::Node>& child : detail->getChildren())
        if (auto* d = dynamic_cast<DetailSprite*>(child.get())) face = d;
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->getUseButton(), nullptr);
    int hpBefore = lizard->getHp();
    tapNode(face->getUseButton());
    step(1.5);
    EXPECT_LT(lizard->getHp(), hpBefore);
    // The rest with the skills.
    for (int i = 0; i < 10 && t->getCurrentDungeonClass(); ++i) {
        settle();
        int place = placeOf(CARD_SKILL);
        if (place >= 0) {
            throwFromRow(place);
        } else {
            tap(kRoomX, kRoomY);
        }
        step(1.0);
    }
    ASSERT_EQ(t->getCurrentDungeonClass(), nullptr);
    ASSERT_FALSE(p->isDead());

    // The clear screen under the last talk: its button waits for the talk.
    for (int i = 0; i < 300 && !t->getClearButton(); ++i) stepFrames(1);
    ASSERT_NE(t->getClearButton(), nullptr);
    ASSERT_NE(talk(), nullptr);
    step(0.5);
    tapNode(t->getClearButton());
    back();  // nor the back key, which leaves as the button does
    stepFrames(2);
    EXPECT_FALSE(eng::SettingsStore::getInstance().getBoolForKey("GAME_TUTORIAL", false));
    EXPECT_EQ(tutorial(), t);
    EXPECT_EQ(t->getChildByTag(GAMESCENE_TAG_POPUP), nullptr);
    skipTalk();
    screenshot("tutorial_battle_clear");
    tapNode(t->getClearButton());
    stepFrames(2);
    EXPECT_TRUE(eng::SettingsStore::getInstance().getBoolForKey("GAME_TUTORIAL", false));
    eng::Scene* next = eng::Director::getInstance()->getRunningScene();
    auto* loading = next ? next->getChildByTag<LoadingScene>(LoadingScene::TAG_LOADING_LAYER) : nullptr;
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getMode(), LOADING_MAINFRAME);

    EXPECT_EQ(wholeSave(), before);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

// A new player who does only what the arrows show (and taps through the
// talks) wins the tutorial: every arrow marks a move the room accepts, from
// the card it stands over to the control it points at.
TEST_F(BattleTutorialTest, FollowingOnlyTheArrowsReachesTheClear) {
    BattleTutorial* t = open();
    ASSERT_NE(t, nullptr);
    step(1.5);
    int moves = 0, idle = 0;
    for (int i = 0; i < 2000 && tutorial() == t; ++i) {
        if (talk()) {
            tap(540, 1500);
            stepFrames(3);
            continue;
        }
        settle();
        eng::Node* arrow = t->getChildByTag(BattleTutorial::TAG_ARROW);
        if (!arrow) arrow = t->getChildByTag(BattleTutorial::TAG_ARROW_HINT);
        if (!arrow) {
            stepFrames(5);
            ASSERT_LT(++idle, 400) << "no arrow to follow in room " << t->getRoomCount() << " after " << moves
                                   << " moves";
            continue;
        }
        idle = 0;
        const eng::Rect box = arrow->getBoundingBox();
        eng::Vec2 target;
        if (arrow->getName() == "left") {
            target = eng::Vec2(box.getMinX() - 5, box.getMidY());
        } else if (arrow->getName() == "up") {
            target = eng::Vec2(box.getMidX(), box.getMinY() - 40);  // the card under it, thrown up
        } else {
            target = eng::Vec2(box.getMidX(), box.getMinY() - 5);
        }
        const int room = t->getRoomCount();
        const int actions = t->getActionCount();
        if (moves == 4) screenshot("tutorial_battle_arrows");  // a card to the torch's hand
        auto occupantHp = [t] {
            auto* fighter = dynamic_cast<Character*>(t->getCurrentDungeonClass());
            return fighter ? fighter->getHp() : -1;
        };
        const int hpBefore = occupantHp();
        if (arrow->getName() == "up") {
            drag(target.x, target.y, kRoomX, 1100, 0.3);
        } else if (eng::Node* card = t->getChildByTag(BattleTutorial::TAG_ARROW_CARD)) {
            const eng::Rect from = card->getBoundingBox();
            drag(from.getMidX(), from.getMinY() - 15, target.x, target.y, 0.3);
        } else {
            tap(target.x, target.y);
        }
        ++moves;
        stepFrames(2);
        settle();
        step(0.3);
        if (tutorial() != t) break;
        // Each move was taken: something of the room changed.
        const bool changed = t->getRoomCount() != room || t->getActionCount() != actions || talk() ||
                             occupantHp() != hpBefore || !t->getCurrentDungeonClass() || t->isRingLesson() ||
                             t->getChildByTag(GAMESCENE_TAG_GEAR_LAYER) ||
                             t->getChildByTag(GAMESCENE_TAG_DETAIL) || t->getClearButton();
        EXPECT_TRUE(changed) << "move " << moves << " in room " << room << " (" << arrow->getName()
                             << " arrow) was refused";
        ASSERT_FALSE(t->getCurrentCharacter()->isDead())
            << "dead after move " << moves << " in room " << room;
    }
    // Left by the clear screen's button, the only way that marks the tutorial as seen.
    EXPECT_EQ(tutorial(), nullptr) << "still in room " << t->getRoomCount() << " after " << moves << " moves";
    EXPECT_TRUE(eng::SettingsStore::getInstance().getBoolForKey("GAME_TUTORIAL", false));
    EXPECT_GE(moves, 15);
}

TEST_F(BattleTutorialTest, ADeathOffersNoRevivalAndOnlyTheWayHome) {
    // Diamonds enough for a revival: the tutorial still offers none.
    exec("update TB_ACCOUNT set DIAMOND=50 where ID='guest'");
    loadSave();
    const std::string before = wholeSave();
    BattleTutorial* t = open();
    ASSERT_NE(t, nullptr);
    step(1.5);
    skipTalk();
    dragFromRow(0, kLeftHandX, kHandY);
    dragFromRow(0, kLeftHandX, kHandY);
    walkIn(2);
    skipTalk();
    throwFromRow(0);
    for (int i = 0; i < 300 && !talk(); ++i) stepFrames(1);
    skipTalk();
    dragFromRow(0, kLeftHandX, kHandY);
    dragFromRow(placeOf(CARD_GEAR), kRightHandX, kHandY);
    walkIn(3);
    skipTalk();
    // One blow of the goblin is the end.
    t->getCurrentCharacter()->setHp(1);
    tap(kRoomX, kRoomY);
    for (int i = 0; i < 600 && !t->getChildByTag(GAMESCENE_TAG_GAMEOVER); ++i) stepFrames(1);
    EXPECT_EQ(t->getChildByTag(GAMESCENE_TAG_REVIVAL), nullptr);
    auto* end = t->getChildByTag<GameOverLayer>(GAMESCENE_TAG_GAMEOVER);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->getSelector(), GAMEOVER_DEATH);
    EXPECT_EQ(end->getStagePath(), BattleTutorial::STAGE_FOLDER);
    EXPECT_NE(end->getHomeButton(), nullptr);
    EXPECT_EQ(end->getNextButton(), nullptr);
    step(0.5);
    screenshot("tutorial_battle_death");
    EXPECT_EQ(wholeSave(), before);
    EXPECT_EQ(Account::getInstance()->getDiamond(), 50);
    tapNode(end->getHomeButton());
    stepFrames(2);
    eng::Scene* next = eng::Director::getInstance()->getRunningScene();
    auto* loading = next ? next->getChildByTag<LoadingScene>(LoadingScene::TAG_LOADING_LAYER) : nullptr;
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getMode(), LOADING_MAINFRAME);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(BattleTutorialTest, WithNoSkillInTheRowTheLizardmanIsStruckSoTheFightGoesOn) {
    BattleTutorial* t = open();
    ASSERT_NE(t, nullptr);
    step(1.5);
    skipTalk();
    // Straight to the lizardman's room.
    for (int room = 2; room <= 5; ++room) {
        t->nextRoom();
        walkIn(room);
        skipTalk();
    }
    auto* lizard = dynamic_cast<Monster*>(t->getCurrentDungeonClass());
    ASSERT_NE(lizard, nullptr);
    ASSERT_TRUE(t->isArrowShown());
    // Every skill card has gone to the back of the deck.
    std::vector<eng::RefPtr<Card>>& deck = row();
    std::stable_partition(deck.begin(), deck.end(),
                          [](const eng::RefPtr<Card>& c) { return c->getCardType() != CARD_SKILL; });
    ASSERT_EQ(placeOf(CARD_SKILL), -1);
    t->getCurrentCharacter()->setHp(30);  // one exchange with the lizardman is survived
    int lizardHp = lizard->getHp();
    int heroHp = t->getCurrentCharacter()->getHp();
    tap(kRoomX, kRoomY);
    stepFrames(2);
    settle();
    EXPECT_TRUE(lizard->getHp() < lizardHp || t->getCurrentCharacter()->getHp() < heroHp);
    ASSERT_FALSE(t->getCurrentCharacter()->isDead());
    ASSERT_EQ(t->getChildByTag(GAMESCENE_TAG_GAMEOVER), nullptr);
    // With a skill in the row the lesson stands: a tap on the lizardman does nothing.
    auto skill = std::find_if(deck.begin(), deck.end(),
                              [](const eng::RefPtr<Card>& c) { return c->getCardType() == CARD_SKILL; });
    ASSERT_NE(skill, deck.end());
    std::rotate(deck.begin(), skill, skill + 1);
    ASSERT_GE(placeOf(CARD_SKILL), 0);
    lizardHp = lizard->getHp();
    heroHp = t->getCurrentCharacter()->getHp();
    tap(kRoomX, kRoomY);
    stepFrames(2);
    settle();
    EXPECT_EQ(lizard->getHp(), lizardHp);
    EXPECT_EQ(t->getCurrentCharacter()->getHp(), heroHp);
}
