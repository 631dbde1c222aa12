/*
 * Checks the player's side: laying out the card row, taking a turn, drawing the figure in town and
 * in the battle panel, and saving wear on a held card. The fixture's adventurer() gives a figure
 * that the test draws itself, while battleAdventurer() gives one with its panel already drawn;
 * their arguments are attack, hit points and defence. The card row tests need a running scene and
 * stepped time because the cards travel to their places. The turn tests read the results directly
 * after Action(), with no frame in between.
 */
#include "battle/BattleFixture.h"

#include "support/RecordingWriter.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ResourceStats.h"

namespace {

using RegionClassTest = BattleFixture;

TEST_F(RegionClassTest, SixDeckCardsLandOnTheRowAndOnlyTheFirstFourArePickable) {
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::RefPtr<RegionClass> player = battleAdventurer(5, 30, 0);
    scene->addChild(player);
    for (int id : {1000, 2000, 3002, 4000, 1003, 2001}) {
        eng::RefPtr<Card> c = card(id);
        ASSERT_TRUE(c) << id;
        c->selfConstruct();
        // The cards start far from the row, so their final places can come only from
        // cardSorting().
        c->setPosition(540, -500);
        scene->addChild(c);
        player->getDeck().push_back(c);
    }
    eng::RefPtr<Monster> monster = roomMonster(100, 0);
    runScene(scene);
    stepFrames(1);

    player->cardSorting(monster.get());
    // The cards get 0.3 s to travel plus two frames of 1/60 s, so that the step that lands them
    // has surely run before the places are read.
    step(0.3 + 2.0 / 60);

    // The row is laid out for a height of 1920 and keeps its distance from the top edge: at 1920
    // it stands at 485, and at 2160 it would stand at 725.
    const float y = eng::Director::getInstance()->getWinSize().height - 1920 + 485;
    // The cards are 235 apart, starting at 143, so the sixth one is at 143 + 5 * 235 = 1318.
    const float xs[] = {143, 378, 613, 848, 1083, 1318};
    for (size_t i = 0; i < 6; ++i) {
        Card* c = player->getDeck()[i].get();
        EXPECT_FLOAT_EQ(c->getPositionX(), xs[i]) << i;
        EXPECT_FLOAT_EQ(c->getPositionY(), y) << i;
        EXPECT_EQ(c->getLocalZOrder(), i < 4 ? 4 : 0) << i;  // against a monster every card is pickable
    }
    EXPECT_EQ(RegionClass::getCardRowX(5), 1318.0f);
    // Row places count from 0, so 4 is the fifth card and the first one that cannot be picked.
    EXPECT_FALSE(RegionClass::isRowPickable(4));
}

TEST_F(RegionClassTest, AgainstAnEventOnlyTheMatchingToolInTheRowIsPickable) {
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::RefPtr<RegionClass> player = battleAdventurer(5, 30, 0);
    scene->addChild(player);
    for (int id : {1000, 3002, 3003}) {
        eng::RefPtr<Card> c = card(id);
        c->selfConstruct();
        scene->addChild(c);
        player->getDeck().push_back(c);
    }
    eng::RefPtr<DungeonEvent> chest = event(4);  // the Locked Chest takes the Key (3002)
    runScene(scene);
    player->cardSorting(chest.get());
    chest = nullptr;  // the row keeps the occupant until the cards have landed
    step(0.4);
    // All three cards stand within the first four places, so it is the event that rules out the
    // first and third. A card must pass both tests, place and match, to get z order 4.
    EXPECT_EQ(player->getDeck()[0]->getLocalZOrder(), 0);
    EXPECT_EQ(player->getDeck()[1]->getLocalZOrder(), 4);
    EXPECT_EQ(player->getDeck()[2]->getLocalZOrder(), 0);
}

TEST_F(RegionClassTest, AStunnedPoisonedPlayerLosesThePoisonAndDoesNotHit) {
    eng::RefPtr<RegionClass> player = battleAdventurer(5, 30, 0);
    eng::RefPtr<Monster> monster = roomMonster(130, 0);
    ASSERT_TRUE(monster);
    int monsterHp = monster->getHp();
    // The last two arguments are the effect's strength and its turns. Both effects start with two
    // turns, so one turn leaves one on each.
    addEffect(player.get(), EFFECT_STUN, 0, 2);
    addEffect(player.get(), EFFECT_POISON, 3, 2);

    // The stunned turn takes 0.55 s and the poison adds 0.2 s.
    EXPECT_NEAR(player->getActionTime(monster.get()), 0.55f + 0.2f, 1e-5);
    player->Action(monster.get());

    // The poison takes its strength of 3 from 30 even though the stun cancels the attack, and the
    // stun's own turn is used up as well.
    EXPECT_EQ(player->getHp(), 27);
    EXPECT_EQ(turnsOf(player.get(), EFFECT_STUN), 1);
    EXPECT_EQ(turnsOf(player.get(), EFFECT_POISON), 1);
    EXPECT_EQ(monster->getHp(), monsterHp);
}

TEST_F(RegionClassTest, ThePlainAttackHitsWithAttackAndMagicAndNothingHappensAgainstAnEvent) {
    eng::RefPtr<RegionClass> player = battleAdventurer(9, 30, 0);
    player->setMgc(4);
    eng::RefPtr<Monster> monster = roomMonster(100, 0);  // defence 2, resistance 0, hp 14
    ASSERT_TRUE(monster);
    addEffect(player.get(), EFFECT_HEALING, 2, 1);
    // Hit points are lowered below the starting 30 so that the healing of 2 has room to show,
    // ending at 22.
    player->setHp(20);
    player->Action(monster.get());
    // Attack is reduced by defence and magic by resistance, each on its own: 9 - 2 = 7 and 4 - 0 =
    // 4, which leaves 14 - 11 = 3.
    EXPECT_EQ(monster->getHp(), 14 - (9 - 2) - 4);
    EXPECT_EQ(player->getHp(), 22);
    EXPECT_EQ(turnsOf(player.get(), EFFECT_HEALING), 0);

    eng::RefPtr<DungeonEvent> chest = event(4);
    player->Action(chest.get());
    EXPECT_EQ(player->getActionTime(chest.get()), 0.0f);
    EXPECT_EQ(player->getHp(), 22);
}

TEST_F(RegionClassTest, TurnTimes) {
    struct Case {
        std::vector<EffectType> effects;
        float seconds;
    };
    // The player's turn takes 0.45 s, and bleeding and healing add 0.2 s each, giving 0.85. A stun
    // makes the turn longer, 0.55 s, whereas it shortens a monster's. A stat drop adds no time.
    const Case cases[] = {{{}, 0.45f},
                          {{EFFECT_BLEEDING, EFFECT_HEALING}, 0.85f},
                          {{EFFECT_STUN}, 0.55f},
                          {{EFFECT_DEF_DOWN}, 0.45f}};
    eng::RefPtr<Monster> monster = definition(130, 0);
    for (const Case& c : cases) {
        eng::RefPtr<RegionClass> player = adventurer(5, 30, 0);
        for (EffectType type : c.effects) addEffect(player.get(), type, 1, 1);
        EXPECT_NEAR(player->getActionTime(monster.get()), c.seconds, 1e-5);
    }
}

TEST_F(RegionClassTest, TheTownFigureWearsItsSuitOverTheBareBody) {
    eng::RefPtr<RegionClass> player = adventurer(5, 30, 0);
    player->setGearHead(gear(0));
    player->setGearShoulder(gear(1));
    player->setGearBody(gear(2));
    ASSERT_TRUE(player->getGearBody());
    ASSERT_TRUE(player->selfConstruct(""));
    EXPECT_EQ(player->getContentSize().width, 743.0f);
    // The gear part's number is also the tag of its child node, which is how equip() and these
    // lookups address the same piece.
    for (int part : {0, 1, 2}) {
        eng::Node* piece = player->getChildByTag(part);
        ASSERT_TRUE(piece) << part;
        EXPECT_EQ(piece->getAnchorPoint(), eng::Vec2(0, 0));
    }
    EXPECT_TRUE(player->getChildByTag(REGION_TAG_DEFAULT));
    // The town figure carries no stat labels; those belong to the battle panel.
    EXPECT_EQ(player->getChildByTag(CHARACTER_TAG_LABEL_HP), nullptr);

    // Taking the head off and equipping again leaves no piece behind.
    player->setGearHead(nullptr);
    player->equip(0);
    EXPECT_EQ(player->getChildByTag(0), nullptr);
    player->equip(7);
    EXPECT_EQ(player->getChildByTag(REGION_TAG_NO_GEAR), nullptr);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(RegionClassTest, ABodyPieceThatErasesTheDefaultHidesTheBareBodyUntilTakenOff) {
    eng::RefPtr<RegionClass> player = adventurer(5, 30, 0);
    player->drawDefault();
    ASSERT_TRUE(player->getChildByTag(REGION_TAG_DEFAULT));

    // None of the seed's body pieces hides the bare body, so Babarian body 2 is given the flag.
    eng::RefPtr<Gear> robe = gear(2);
    ASSERT_TRUE(robe);
    robe->setEraseDefault(true);
    player->setGearBody(robe);
    // The steps are always taken in this order after a change of body gear: set the gear, redraw
    // its piece with equip(), then let drawDefault() settle whether the bare body shows.
    player->equip(2);
    player->drawDefault();
    EXPECT_EQ(player->getChildByTag(REGION_TAG_DEFAULT), nullptr);
    EXPECT_TRUE(player->isDefaultErased());
    // The clone must follow the same rule as the figure, or a copy shown elsewhere would have the
    // bare body under the robe.
    eng::RefPtr<eng::Sprite> clone = player->getCloneSprite();
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->getChildByTag(REGION_TAG_DEFAULT), nullptr);
    EXPECT_TRUE(clone->getChildByTag(2));

    player->setGearBody(nullptr);
    player->equip(2);
    player->drawDefault();
    EXPECT_TRUE(player->getChildByTag(REGION_TAG_DEFAULT));
    EXPECT_EQ(player->getChildByTag(2), nullptr);
    // The clone is fetched again because the earlier one was made for the figure in its robe.
    clone = player->getCloneSprite();
    EXPECT_TRUE(clone->getChildByTag(REGION_TAG_DEFAULT));

    // The battle panel leaves the bare body out as well: the cut pieces carry
    // no tag but the suit's gear type.
    auto untaggedPieces = [&] {
        // Both conditions matter: the child must be a sprite and must have no tag. The worn suit
        // has tag 2 and so stays out of the count.
        int n = 0;
        for (const eng::RefPtr<eng::Node>& child : player->getChildren())
            if (dynamic_cast<eng::Sprite*>(child.get()) && child->getTag() == eng::Node::INVALID_TAG) ++n;
        return n;
    };
    Account::getInstance()->setGameState(STATE_GAMESCENE);
    ASSERT_TRUE(player->selfConstruct(kPanels));
    EXPECT_EQ(untaggedPieces(), 2);  // the upper body and the bare body
    player->setGearBody(robe);
    // The same player is drawn a second time, so the old pieces have to go first. If they stayed,
    // the count below would be 2 + 1 = 3.
    ASSERT_TRUE(player->selfConstruct(kPanels));
    EXPECT_TRUE(player->getChildByTag(2));
    EXPECT_EQ(untaggedPieces(), 1);  // the upper body alone under the robe
}

TEST_F(RegionClassTest, TheBattlePanelCutsTheFigureAndShowsTheStats) {
    eng::RefPtr<RegionClass> player = battleAdventurer(5, 30, 2);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->getContentSize().width, 520.0f);
    const RegionClass* p = player.get();
    EXPECT_EQ(textOf(p, CHARACTER_TAG_LABEL_HP), "30");
    EXPECT_EQ(textOf(p, CHARACTER_TAG_LABEL_ATK), "5");
    EXPECT_EQ(textOf(p, CHARACTER_TAG_LABEL_DEF), "2");
    EXPECT_FALSE(shownOf(p, CHARACTER_TAG_LABEL_MGC));
    EXPECT_EQ(placeOf(p, CHARACTER_TAG_ICON_ATK), eng::Vec2(29, 45));
    eng::Vec2 hp = placeOf(p, CHARACTER_TAG_ICON_HP);
    // The rows of the player's panel are 45 apart, against 47 on a monster.
    EXPECT_EQ(placeOf(p, CHARACTER_TAG_ICON_DEF), hp - eng::Vec2(0, 45));
    EXPECT_TRUE(shownOf(p, CHARACTER_TAG_TOP_AREA_2));

    EXPECT_FALSE(player->selfConstruct("dungeon/type/none/"));
    // Exactly one failure is expected, the one from the missing folder, so drawing the valid panel
    // before it must have loaded everything.
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 1);
}

TEST_F(RegionClassTest, FloatingNumbersInThePlayersColours) {
    eng::RefPtr<RegionClass> player = battleAdventurer(5, 30, 2);
    struct Case {
        int tag, delta;
        eng::Color4B colour;
    };
    // Gains in hit points and losses have darker colours here than on a monster, while the blue
    // for other gains is the same.
    const Case cases[] = {{CHARACTER_TAG_LABEL_HP, 4, eng::Color4B(38, 104, 29, 255)},
                          {CHARACTER_TAG_LABEL_DEF, 1, eng::Color4B(6, 141, 204, 255)},
                          {CHARACTER_TAG_LABEL_HP, -6, eng::Color4B(110, 50, 50, 255)}};
    for (const Case& c : cases) {
        player->statUpdateAction(c.tag, c.delta);
        auto* number = dynamic_cast<eng::Label*>(player->getChildren().back().get());
        ASSERT_TRUE(number);
        EXPECT_EQ(number->getTextColor(), c.colour) << c.delta;
    }
    size_t before = player->getChildrenCount();
    player->statUpdateAction(4242, 3);  // no such label
    EXPECT_EQ(player->getChildrenCount(), before);
}

// The adventurer writes its worn hand card back to the deck row; a
// monster's weapon has no row and is only redrawn.
TEST_F(RegionClassTest, TheAdventurersWornCardIsWrittenBack) {
    // The row must be there first, because the write-back updates the row with the card's ID and
    // does not insert one. setID(77) below ties the card to it.
    ASSERT_TRUE(
        db()->databaseExcute("insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) "
                             "values (77, 1, 1, 0, 1000, 0, 1)",
                             "test deck"));
    eng::RefPtr<RegionClass> player = battleAdventurer(5, 30, 0);
    eng::RefPtr<Card> weapon = card(1000);
    weapon->setCount(1);
    weapon->setID(77);
    player->setLeftHand(weapon);
    EXPECT_EQ(player->gearBreak(2, false), weapon.get());
    // The first argument of gearBreak() is added to the card's count, so 1 + 2 = 3 must be in the
    // table.
    EXPECT_EQ(queryInt("select COUNT from TB_DECK where ID=77"), 3);
    EXPECT_EQ(weapon->getSelector(), PANEL_SLOT);

    // The recorder is created after the first break, so that write is not in its summary.
    RecordingWriter writer;
    eng::RefPtr<Monster> monster = roomMonster(100, 0);
    eng::RefPtr<Card> club = card(1006);
    club->setCount(0);
    monster->setLeftHand(club);
    // With the right hand empty, the club is the only card that gearBreak() can pick.
    monster->setRightHand(nullptr);
    EXPECT_EQ(monster->gearBreak(1, false), club.get());
    EXPECT_EQ(club->getCount(), 1);
    EXPECT_EQ(club->getSelector(), PANEL_SLOT);
    player->gearBreak(1, false);
    // One entry stands for two breaks: the monster's club wrote nothing, and the player's card
    // wrote its row 77.
    EXPECT_EQ(writer.summary(), (std::vector<std::string>{"update 5 77"}));
}

}  // namespace
