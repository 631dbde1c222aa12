/*
 * Checks how dungeon events are built and what they do to an adventurer. An event is made from its
 * dictionary id, given a room background and constructed, then marked overcome or not before its
 * action runs on the player. The results are read back from the objects themselves and, for gear
 * in the hands, from the TB_DECK rows as well, so a change that stays in memory fails. The last
 * test also runs a scene, because the fade and the late label update need time to pass.
 */
#include "battle/BattleFixture.h"

#include "engine/Label.h"
#include "engine/ResourceStats.h"

namespace {

class DungeonEventTest : public BattleFixture {
protected:
    // A dictionary event in its room, as the scene builds it.
    eng::RefPtr<DungeonEvent> roomEvent(int refID) {
        eng::RefPtr<DungeonEvent> e = event(refID);
        // A failed lookup comes back as null, so the caller has to check before it uses the event.
        if (!e) return nullptr;
        e->setBackgroundPath(kRoom);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. An event that failed to construct is still returned.
        EXPECT_TRUE(e->selfConstruct());
        return e;
    }
    // A hand card that owns a TB_DECK row, as the loaders give it.
    eng::RefPtr<Card> ownedCard(int refID, int rowId) {
        eng::RefPtr<Card> c = card(refID);
        if (!c) return nullptr;
        // The card's id must equal the row's ID, as the tests find the written COUNT by it. Give
        // each card in a test its own rowId.
        c->setID(rowId);
        c->setCount(0);
        exec("insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values (" +
             std::to_string(rowId) + ", 0, 1, 1, " + std::to_string(refID) + ", 0, 1)");
        c->selfConvertSlotSprite();
        return c;
    }
};

TEST_F(DungeonEventTest, TheDictionaryRowsBecomeEventsWithTheirPictures) {
    struct Case {
        int id;
        DungeonEventType type;
        int stat, tool;
        const char* picture;
    };
    const Case cases[] = {
        {0, EVENT_DROP_HAND, 0, 0, "dungeon_event/sink_hole.png"},
        {1, EVENT_OBSTACLE, 1, 3000, "dungeon_event/falling_rocks.png"},
        {2, EVENT_TRAP, 5, 0, "dungeon_event/trap.png"},
        {3, EVENT_TREASURE, 1, 0, "dungeon_event/swap_bag.png"},
        {4, EVENT_TREASURE, 2, 3002, "dungeon_event/chest.png"},
        {5, EVENT_HEAL, 2, 3003, "dungeon_event/chlice.png"},
        {6, EVENT_TREASURE, 1, 0, "dungeon_event/pottery.png"},
        {7, EVENT_OBSTACLE, 1, 3001, "dungeon_event/spider_web.png"},
    };
    for (const Case& c : cases) {
        eng::RefPtr<DungeonEvent> e = roomEvent(c.id);
        ASSERT_TRUE(e) << c.id;
        // An event made from the dictionary has no id of its own yet and carries -1.
        EXPECT_EQ(e->getID(), -1);
        EXPECT_EQ(e->getEventType(), c.type) << c.id;
        EXPECT_EQ(e->getStat(), c.stat) << c.id;
        EXPECT_EQ(e->getToolKey(), c.tool) << c.id;
        EXPECT_EQ(e->getImagePath(), c.picture);
        EXPECT_EQ(e->getType(), 1);
        EXPECT_FALSE(e->isClear());
        // Only the trap shows its stat on a label. The others have none, even where their stat is
        // above zero.
        EXPECT_EQ(e->getChildByTag(EVENT_TAG_STAT_LABEL) != nullptr, c.id == 2) << c.id;
    }
    // Checked once after the loop, so it covers the pictures of all eight events.
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(DungeonEventTest, TheTrapShowsItsDamageAndAnUnknownEventShowsNoPicture) {
    eng::RefPtr<DungeonEvent> trap = roomEvent(2);
    ASSERT_TRUE(trap);
    auto* stat = trap->getChildByTag<eng::Label>(EVENT_TAG_STAT_LABEL);
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->getString(), "5");
    EXPECT_EQ(stat->getFontSize(), 60.0f);
    EXPECT_EQ(stat->getTextColor(), eng::Color4B(78, 78, 78, 255));
    // Setting the stat leaves the label alone; drawUpdate carries it over. The same label is read
    // before and after, so drawUpdate has to reuse it and not replace it.
    trap->setStat(8);
    trap->drawUpdate();
    EXPECT_EQ(stat->getString(), "8");

    // Id 9 lies outside the table of events 0 to 7. Construction still succeeds, but without a
    // picture and, though the type is a trap, without a stat label.
    eng::RefPtr<DungeonEvent> unknown = DungeonEvent::create(-1, 9, "Odd", EVENT_TRAP, 1, 0);
    unknown->setBackgroundPath(kRoom);
    EXPECT_TRUE(unknown->selfConstruct());
    EXPECT_EQ(unknown->getImagePath(), "");
    EXPECT_EQ(unknown->getChildrenCount(), 1u);  // the name only

    // Uses event() directly, since roomEvent() sets a good background and expects construction to
    // succeed.
    eng::RefPtr<DungeonEvent> nowhere = event(0);
    nowhere->setBackgroundPath("dungeon/type/none/ui_bg.png");
    EXPECT_FALSE(nowhere->selfConstruct());
}

TEST_F(DungeonEventTest, TreasurePaysItsStrengthAndOneMoreWithItsTool) {
    struct Case {
        int id;
        bool overcome;
        int pieces;
    };
    // Treasure pays its stat, plus one when overcome: the chest gives 2 + 1 = 3, or 2 without. The
    // bonus follows the overcome flag, not the tool key, as event 6 has no tool and still pays 1 +
    // 1 = 2. Other types pay nothing whatever their stat.
    const Case cases[] = {{4, true, 3}, {4, false, 2}, {3, false, 1},
                          {6, true, 2}, {2, false, 0}, {5, true, 0}};
    for (const Case& c : cases) {
        eng::RefPtr<DungeonEvent> e = roomEvent(c.id);
        ASSERT_TRUE(e);
        e->setOvercome(c.overcome);
        EXPECT_EQ(e->rewardCount(), c.pieces) << c.id << c.overcome;
        EXPECT_EQ(DungeonClass::rewardCards(e.get()).size(), static_cast<size_t>(c.pieces));
    }
}

TEST_F(DungeonEventTest, TheHolyGrailHealsHalfTheLossOrEverythingWithHolyWater) {
    for (bool holyWater : {false, true}) {
        eng::RefPtr<RegionClass> player = adventurer(5, 30, 0);
        player->setHp(10);
        eng::RefPtr<DungeonEvent> grail = roomEvent(5);
        grail->setOvercome(holyWater);
        grail->Action(player.get());
        // From 10 of 30 the loss is 20: half of it brings the player to 20, all of it to 30.
        EXPECT_EQ(player->getHp(), holyWater ? 30 : 20);
        EXPECT_TRUE(grail->isClear());
    }
    // An odd loss rounds down: 30 - 9 = 21, and half of that gives 10.
    EXPECT_EQ(DungeonEvent::healAmountFor(9, 30, false), 10);
}

TEST_F(DungeonEventTest, ATrapHitsThroughDefence) {
    eng::RefPtr<RegionClass> player = adventurer(5, 30, 2);
    eng::RefPtr<DungeonEvent> trap = roomEvent(2);
    trap->Action(player.get());
    // Defence is taken off the trap's stat: 5 - 2 = 3, so 30 falls to 27.
    EXPECT_EQ(player->getHp(), 27);
}

TEST_F(DungeonEventTest, TheBlockedEntranceWearsTheShieldNotTheFood) {
    eng::RefPtr<RegionClass> player = adventurer(5, 30, 0);
    eng::RefPtr<Card> shield = ownedCard(1003, 501);
    eng::RefPtr<Card> food = ownedCard(4000, 502);
    ASSERT_TRUE(shield && food);
    // The food sits in the left hand, so a choice that simply took the first filled hand would
    // fail here.
    player->setLeftHand(food);
    player->setRightHand(shield);

    eng::RefPtr<DungeonEvent> rocks = roomEvent(1);
    rocks->Action(player.get());

    // Wear counts upward from 0, and the worn gear takes the place of the lost hit point.
    EXPECT_EQ(shield->getCount(), 1);
    EXPECT_EQ(food->getCount(), 0);
    EXPECT_EQ(player->getHp(), 30);
    EXPECT_EQ(queryInt("select COUNT from TB_DECK where ID=501"), 1);
    EXPECT_EQ(queryInt("select COUNT from TB_DECK where ID=502"), 0);
    EXPECT_EQ(shield->getSelector(), PANEL_SLOT);
}

TEST_F(DungeonEventTest, WithGearInBothHandsTheEntranceWearsOneOfThem) {
    eng::RefPtr<RegionClass> player = adventurer(5, 30, 0);
    eng::RefPtr<Card> left = ownedCard(1000, 601);
    eng::RefPtr<Card> right = ownedCard(1003, 602);
    player->setLeftHand(left);
    player->setRightHand(right);
    // The temporary pointer keeps the event alive until the whole statement ends, so Action can
    // run on it.
    roomEvent(7)->Action(player.get());
    // Either hand may be picked, so only the sum is fixed.
    EXPECT_EQ(left->getCount() + right->getCount(), 1);
    EXPECT_EQ(queryInt("select sum(COUNT) from TB_DECK where ID in (601, 602)"), 1);
}

TEST_F(DungeonEventTest, WithoutGearInTheHandsTheEntranceCostsExactlyOneHitPoint) {
    // The cost ignores defence: 40 does not absorb it and -5 does not raise it.
    for (int defence : {0, 3, 40, -5}) {
        eng::RefPtr<RegionClass> player = adventurer(5, 30, defence);
        // The row ids come out as 710, 713, 750 and 705, so they never clash.
        player->setLeftHand(ownedCard(4000, 700 + defence + 10));  // food is no gear
        roomEvent(1)->Action(player.get());
        EXPECT_EQ(player->getHp(), 29) << defence;
    }
}

TEST_F(DungeonEventTest, OvercomeObstaclesDoNothing) {
    eng::RefPtr<RegionClass> player = adventurer(5, 30, 0);
    eng::RefPtr<Card> shield = ownedCard(1003, 801);
    player->setLeftHand(shield);
    eng::RefPtr<DungeonEvent> web = roomEvent(7);
    web->setOvercome(true);
    web->Action(player.get());
    EXPECT_EQ(shield->getCount(), 0);
    EXPECT_EQ(player->getHp(), 30);
    EXPECT_TRUE(web->isClear());
}

TEST_F(DungeonEventTest, TheSinkHoleDropsAHandCardToTheEndOfTheDeckEvenWhenOvercome) {
    for (bool overcome : {false, true}) {
        eng::RefPtr<RegionClass> player = adventurer(5, 30, 0);
        eng::RefPtr<Card> deckCard = card(2000);
        deckCard->selfConstruct();
        // With a card already in the deck, the end can be told from the front.
        player->getDeck().push_back(deckCard);
        eng::RefPtr<Card> held = ownedCard(1000, overcome ? 901 : 902);
        player->setRightHand(held);

        eng::RefPtr<DungeonEvent> hole = roomEvent(0);
        hole->setOvercome(overcome);
        hole->Action(player.get());

        EXPECT_EQ(player->getRightHand(), nullptr);
        ASSERT_EQ(player->getDeck().size(), 2u);
        EXPECT_EQ(player->getDeck().back(), held);
        EXPECT_EQ(held->getPosition(), eng::Vec2(2000, 2000));
        EXPECT_EQ(held->getSelector(), PANEL_CARD);
        EXPECT_EQ(held->getLocalZOrder(), 0);  // not pickable
        EXPECT_EQ(player->getHp(), 30);
    }
}

TEST_F(DungeonEventTest, WithBothHandsFullTheSinkHoleTakesOne) {
    eng::RefPtr<RegionClass> player = adventurer(5, 30, 0);
    eng::RefPtr<Card> left = ownedCard(1000, 951);
    eng::RefPtr<Card> right = ownedCard(1003, 952);
    player->setLeftHand(left);
    player->setRightHand(right);
    roomEvent(0)->Action(player.get());
    ASSERT_EQ(player->getDeck().size(), 1u);
    Card* dropped = player->getDeck().front().get();
    // Whichever card is dropped, its own hand must be empty and the other hand untouched.
    EXPECT_TRUE((dropped == left.get() && !player->getLeftHand() && player->getRightHand() == right.get()) ||
                (dropped == right.get() && !player->getRightHand() && player->getLeftHand() == left.get()));
}

TEST_F(DungeonEventTest, TheEventFadesAwayInItsActionTime) {
    struct Case {
        bool overcome;
        float seconds;
    };
    for (Case c : {Case{true, 0.3f}, Case{false, 0.5f}}) {
        eng::RefPtr<eng::Scene> scene = eng::Scene::create();
        eng::RefPtr<RegionClass> player = battleAdventurer(5, 30, 0);
        player->setHp(10);
        // Puts the 10 on the label first, so that the later change to 5 can be seen.
        player->updateInformation();
        scene->addChild(player);
        eng::RefPtr<DungeonEvent> trap = roomEvent(2);
        trap->setPosition(540, 1163);
        scene->addChild(trap);
        runScene(scene);
        stepFrames(1);

        trap->setOvercome(c.overcome);
        EXPECT_FLOAT_EQ(trap->getActionTime(), c.seconds);
        trap->Action(player.get());
        // The damage lands at once and is the same in both cases, 10 - 5 = 5. Overcoming the trap
        // only shortens its action.
        EXPECT_EQ(player->getHp(), 5);
        // The player's labels catch up when the event is gone.
        auto* hp = player->getChildByTag<eng::Label>(CHARACTER_TAG_LABEL_HP);
        ASSERT_TRUE(hp);
        EXPECT_EQ(hp->getString(), "10");
        // One frame more than the action time, so that whatever runs at its end has run too.
        step(c.seconds + 1.0 / 60);
        EXPECT_EQ(trap->getNumberOfRunningActions(), 0) << c.overcome;
        EXPECT_EQ(trap->getOpacity(), 0);
        EXPECT_EQ(trap->getPosition(), eng::Vec2(540, 1163));
        EXPECT_EQ(hp->getString(), "5");
    }
}

}  // namespace
