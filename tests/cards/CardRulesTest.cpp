#include "cards/CardsGameFixture.h"

#include "battle/DungeonEvent.h"

#include <cmath>

// The card rules against the seed dictionary: levelled values, result
// amounts, wear-out, pickability and pacing.

namespace {

class CardRulesTest : public CardsGameTest {
protected:
    eng::RefPtr<DungeonEvent> event(int id) {
        auto rows =
            db()->select("select * from TB_D_EVENT where ID=" + std::to_string(id), DUNGEON_EVENT_DEFINE);
        return rows ? rows->front().cast<DungeonEvent>() : nullptr;
    }
};

// A room monster as the card rules see it: an occupant of kind 0.
class RoomMonster : public DungeonClass {
public:
    int rewardCount() override { return 0; }
    void Action(RegionClass*, const RunEvents&) override {}
    float getActionTime() const override { return 0; }
    int getType() const override { return 0; }
    bool isClear() const override { return false; }
    bool selfConstruct() override { return true; }
    void drawUpdate() override {}
};

TEST_F(CardRulesTest, PickabilityAgainstTheRoomsOccupant) {
    auto chest = event(4);  // Locked Chest
    auto grail = event(5);  // Holy Grail
    auto trap = event(2);   // Wolf Trap
    ASSERT_TRUE(chest && grail && trap);
    RoomMonster monster;
    auto key = loadCard(3002);
    EXPECT_TRUE(key->isTouchable(chest.get()));
    EXPECT_FALSE(key->isTouchable(grail.get()));
    EXPECT_FALSE(key->isTouchable(trap.get()));
    EXPECT_TRUE(key->isTouchable(&monster));
    EXPECT_TRUE(key->isTouchable(nullptr));
    EXPECT_TRUE(loadCard(3003)->isTouchable(grail.get()));
    EXPECT_FALSE(loadCard(1000)->isTouchable(chest.get()));
    EXPECT_TRUE(loadCard(1000)->isTouchable(&monster));

    // A tool takes less time on an event than on a monster.
    EXPECT_FLOAT_EQ(key->getActionTime(chest.get()), 0.55f);
    EXPECT_FLOAT_EQ(key->getActionTime(&monster), 0.95f);
    EXPECT_FLOAT_EQ(loadCard(2000)->getActionTime(chest.get()), 0.95f);

    // Shown against the chest: the key rises, the hammer is darkened.
    auto hammer = loadCard(1000);
    hammer->selfConstruct();
    key->selfConstruct();
    hammer->changeTouchable(chest.get(), false);
    key->changeTouchable(chest.get(), false);
    EXPECT_EQ(hammer->getLocalZOrder(), 0);
    EXPECT_EQ(key->getLocalZOrder(), 4);
}

TEST_F(CardRulesTest, LevelledValuesGrowFromTheBaseLevel) {
    struct Case {
        int card, level;
        int stat, effect, turn;
    } cases[] = {
        {2003, 1, 1, 0, 2},   // Bone break: its base numbers at level 1
        {2003, 3, 3, 0, 3},   // 1.0 + 1.0/level, 2 + 0.5/level: stun for 3 turns
        {2054, 3, 3, 5, 3},   // Poisoning: effect 3 + 1.0/level
        {2101, 2, 0, 10, 2},  // Magic shield: 10.5 and 2.5 truncate
        {1000, 1, 7, 0, 0},   // War-hammer: a held card has no growth
    };
    for (const Case& c : cases) {
        auto card = loadCard(c.card, c.level);
        ASSERT_TRUE(card) << c.card;
        EXPECT_EQ(static_cast<int>(card->getLevelledStat()), c.stat) << c.card << " level " << c.level;
        EXPECT_EQ(static_cast<int>(card->getLevelledEffectStat()), c.effect)
            << c.card << " level " << c.level;
        EXPECT_EQ(static_cast<int>(card->getLevelledTurn()), c.turn) << c.card << " level " << c.level;
    }
}

TEST_F(CardRulesTest, ResultAmountAddsOrMultipliesTheSampledStat) {
    auto player = TestFighter::create(6, 0, 30, 0, 0, 3, 0);
    player->setHp(10);
    auto monster = TestFighter::create(5, 0, 21, 3, 0);

    // Powerful Blow: 5 + the user's total attack.
    EXPECT_FLOAT_EQ(loadCard(2000)->getResultStat(player.get()), 11.0f);
    // First aid: 0.5 x the user's lost hit points.
    EXPECT_FLOAT_EQ(loadCard(2050)->getResultStat(player.get()), 10.0f);
    // Thunderbolt: 0.5 x the monster's current hit points.
    EXPECT_FLOAT_EQ(loadCard(2103)->getResultStat(monster.get()), 10.5f);
    // No sample: the levelled amount alone.
    EXPECT_FLOAT_EQ(loadCard(2051, 2)->getResultStat(player.get()), 16.0f);
    // A card without a throw part has no amount.
    EXPECT_FLOAT_EQ(loadCard(1006)->getResultStat(player.get()), 0.0f);
}

TEST_F(CardRulesTest, UsedUpAndBrokenCards) {
    struct Case {
        int card, count;
        bool destroyed;
    } cases[] = {
        {1100, 4, false}, {1100, 5, true},   // a wand 0/5 breaks at 5 damage
        {1000, 6, false}, {1000, 7, true},   // War-hammer 7/0
        {1104, 6, false}, {1104, 7, true},   // Grell wand 1/6
        {1003, 3, true},  {1000, 9, true},   // Shield 3/0; damage past the durability
        {3002, 1, false}, {3002, 0, true},   // a tool with no charge left
        {4000, 0, true},  {4000, 1, false},  // food
        {2000, 0, false}, {2000, 7, false},  // skills never wear out
    };
    for (const Case& c : cases) {
        auto card = loadCard(c.card, 1, c.count);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->isDestoryCheck(), c.destroyed) << c.card << " with count " << c.count;
    }
}

TEST_F(CardRulesTest, CountsNeverDropBelowZero) {
    auto card = loadCard(3000, 1, 2);
    card->subCount(5);
    EXPECT_EQ(card->getCount(), 0);
    EXPECT_TRUE(card->isDestoryCheck());
    card->addCount(3);
    card->levelUp();
    EXPECT_EQ(card->getCount(), 3);
    EXPECT_EQ(card->getLevel(), 2);
}

TEST_F(CardRulesTest, OnlyTheMatchingToolIsPickableAgainstAnEvent) {
    // The tool keys are the events' THROWABLE_ID; NULL means no tool.
    auto toolKey = [this](const std::string& name) {
        return queryInt("select ifnull(THROWABLE_ID, 0) from TB_D_EVENT where NAME='" + name + "'");
    };
    int chest = toolKey("Locked Chest");
    int grail = toolKey("Holy Grail");
    ASSERT_EQ(chest, 3002);
    ASSERT_EQ(grail, 3003);

    auto key = loadCard(3002);
    EXPECT_TRUE(Card::isTouchableAgainst(key->getCardType(), key->getRefID(), true, 1, chest));
    EXPECT_FALSE(Card::isTouchableAgainst(key->getCardType(), key->getRefID(), true, 1, grail));
    EXPECT_FALSE(
        Card::isTouchableAgainst(key->getCardType(), key->getRefID(), true, 1, toolKey("Wolf Trap")));
    // Nothing but a tool opens an event, not even a card that shares the key's number.
    EXPECT_FALSE(Card::isTouchableAgainst(CARD_SKILL, 3002, true, 1, chest));
    EXPECT_FALSE(Card::isTouchableAgainst(CARD_GEAR, 1000, true, 1, 0));
}

TEST_F(CardRulesTest, EveryCardIsPickableAgainstAMonsterAndBetweenRooms) {
    std::vector<int> cards = ids("TB_CARD");
    ASSERT_EQ(cards.size(), 50u);
    for (int id : cards) {
        auto card = loadCard(id);
        ASSERT_TRUE(card) << id;
        EXPECT_TRUE(card->isTouchable(nullptr)) << id;
        EXPECT_TRUE(Card::isTouchableAgainst(card->getCardType(), id, false, 0, 0)) << id;
        EXPECT_TRUE(Card::isTouchableAgainst(card->getCardType(), id, true, 0, 0)) << id;
    }
    // A card of no known type is never pickable in a room.
    EXPECT_FALSE(Card::isTouchableAgainst(CARD_NONE, 1, true, 0, 0));
    EXPECT_TRUE(Card::isTouchableAgainst(CARD_NONE, 1, false, 0, 0));
}

TEST_F(CardRulesTest, ShowingPickabilityMovesTheCardAndFadesItsPanel) {
    auto card = loadCard(1000);
    card->selfConstruct();
    runScene(eng::Scene::create())->addChild(card);
    eng::Node* fade = card->getChildByTag(CARD_TAG_FADE_PANEL);
    ASSERT_NE(fade, nullptr);

    card->changeTouchable(nullptr, true);
    EXPECT_EQ(card->getLocalZOrder(), 0);
    step(0.4);
    EXPECT_EQ(fade->getOpacity(), 255);

    card->changeTouchable(nullptr, false);
    EXPECT_EQ(card->getLocalZOrder(), 4);
    step(0.4);
    EXPECT_EQ(fade->getOpacity(), 0);
}

TEST(CardRulesPlain, ActionTimesByCardType) {
    struct Case {
        int type;
        bool event;
        float seconds;
    } cases[] = {
        {CARD_GEAR, false, 0.95f}, {CARD_SKILL, false, 0.95f}, {CARD_FOOD, true, 0.95f},
        {CARD_TOOL, true, 0.55f},  {CARD_TOOL, false, 0.95f},  {CARD_NONE, false, 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Card::getActionTimeFor(c.type, c.event), c.seconds) << c.type;
}

TEST_F(CardRulesTest, CopiesAreDeepAndStartAtTheOrigin) {
    auto card = loadCard(2054, 2, 3);
    card->setPriority(4);
    card->setOriginLocation(eng::Vec2(10, 20));
    auto copy = Card::createCard(card.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getRefID(), 2054);
    EXPECT_EQ(copy->getLevel(), 2);
    EXPECT_EQ(copy->getCount(), 3);
    EXPECT_EQ(copy->getPriority(), 4);
    EXPECT_EQ(copy->getCardName(), "Poisoning");
    EXPECT_EQ(copy->getOriginLocation().x, 0.0f);
    ASSERT_TRUE(copy->getThrowable());
    EXPECT_NE(copy->getThrowable(), card->getThrowable());
    copy->getThrowable()->setNormalStat(99.0f);
    EXPECT_FLOAT_EQ(card->getThrowable()->getNormalStat(), 1.0f);
    EXPECT_EQ(copy->getHandable(), nullptr);  // a skill has no hand part, and neither has its copy
}

TEST_F(CardRulesTest, ACardWithoutAPanelIsNotMade) {
    EXPECT_FALSE(
        Card::createCard(-1, 0, 1, 1, "none", "gear/war_hammer.png", CARD_NONE, PANEL_CARD, 1023, 0));
    EXPECT_TRUE(
        Card::createCard(-1, 0, 1, 1, "hammer", "gear/war_hammer.png", CARD_GEAR, PANEL_SLOT, 1023, 0));
}

}  // namespace
