/*
 * Checks the monster's side of battle: gold payout, equipment read from the tables, room copies,
 * the drawn stats, turn lengths and floating numbers. The monster comes in two forms here. The one
 * from definition() is 130 wide and has no children, while the one from roomMonster() is 700 wide
 * and carries a picture, stat labels and icons, so tests on labels start from the latter. A test
 * that changes the weapon table does so before it calls definition(), because the hands are filled
 * while the monster is built.
 */
#include "battle/BattleFixture.h"

#include "battle/Gold.h"

#include "engine/Label.h"
#include "engine/ResourceStats.h"

#include <map>

namespace {

using MonsterTest = BattleFixture;

TEST(MonsterRules, GoldPiecesByTierAndRoll) {
    struct Case {
        int tier, roll, pieces;
    };
    // The rolls sit on both sides of each step: 59 and 60, then 89 and 90. The roll gives 0, 1 or
    // 2 pieces and the tier is added on top, so tier 3 with roll 75 pays 3 + 1 = 4 and tier 7 with
    // roll 95 pays 7 + 2 = 9.
    const Case cases[] = {{0, 0, 0},  {0, 59, 0}, {0, 60, 1}, {0, 89, 1},
                          {0, 90, 2}, {0, 99, 2}, {3, 75, 4}, {7, 95, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(Monster::rewardCountFor(c.tier, c.roll), c.pieces) << c.tier << " " << c.roll;
}

TEST_F(MonsterTest, TierZeroPaysNothingOneOrTwoAtSixtyThirtyTenPercent) {
    eng::RefPtr<Monster> monster = definition(130, 0);
    ASSERT_TRUE(monster);
    monster->setGoldTier(0);
    std::map<int, int> seen;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) ++seen[monster->rewardCount()];
    // This must come before the reads below, because operator[] on a map inserts a missing key and
    // would bring the size up to 3 by itself. It also proves that no count other than the three
    // expected ones was drawn.
    ASSERT_EQ(seen.size(), 3u);
    // With 20000 draws the standard deviation of the share is about 0.0035 at 0.60, so a tolerance
    // of 0.015 is more than four deviations wide and a chance failure is very rare.
    EXPECT_NEAR(seen[0] / double(draws), 0.60, 0.015);
    EXPECT_NEAR(seen[1] / double(draws), 0.30, 0.015);
    EXPECT_NEAR(seen[2] / double(draws), 0.10, 0.015);

    // A roll that pays nothing gives no reward pieces at all; otherwise one gold worth 1 each.
    bool sawNone = false, sawSome = false;
    // The loop stops once both outcomes were seen. Fifty tries are plenty: the likelier miss, no
    // payout at all, has a chance of 0.6 to the power of 50.
    for (int i = 0; i < 50 && !(sawNone && sawSome); ++i) {
        std::vector<eng::RefPtr<CustomSprite>> rewards = DungeonClass::rewardCards(monster.get());
        if (rewards.empty()) sawNone = true;
        for (const eng::RefPtr<CustomSprite>& piece : rewards) {
            sawSome = true;
            // The type is asserted first because the next line casts the piece to Gold and uses
            // the result without a null check.
            ASSERT_EQ(piece->getDetailType(), 4);
            EXPECT_EQ(piece.cast<Gold>()->getGold(), 1);
        }
    }
    EXPECT_TRUE(sawNone);
    EXPECT_TRUE(sawSome);
}

TEST_F(MonsterTest, WeaponsAndGearOfTheLevelGoToHandsAndSlots) {
    // Amored Goblin level 4 has the cards 1002 and 1008 and the artifacts 100 (defence) and 113 (hp),
    // which come in that row order.
    eng::RefPtr<Monster> monster = definition(100, 4);
    ASSERT_TRUE(monster);
    ASSERT_TRUE(monster->getLeftHand());
    ASSERT_TRUE(monster->getRightHand());
    EXPECT_EQ(monster->getLeftHand()->getRefID(), 1002);
    EXPECT_EQ(monster->getRightHand()->getRefID(), 1008);
    EXPECT_EQ(monster->getLeftHand()->getCount(), 0);
    EXPECT_EQ(monster->getRightHand()->getCount(), 0);
    ASSERT_TRUE(monster->getArtifact(0));
    ASSERT_TRUE(monster->getArtifact(1));
    EXPECT_EQ(monster->getArtifact(0)->getRefID(), 100);
    EXPECT_EQ(monster->getArtifact(1)->getRefID(), 113);
    // The level has two artifact rows, so the third slot must stay null.
    EXPECT_EQ(monster->getArtifact(2), nullptr);
    // The monster starts at full health with the artifact's bonus included, so both values are 19
    // and not 14 out of 19.
    EXPECT_EQ(monster->getHp(), monster->getTotalHp());
    EXPECT_EQ(monster->getTotalHp(), 14 + 5);  // base 14, HP artifact "+ 5"
    EXPECT_EQ(monster->getLevel(), 4);
    EXPECT_EQ(monster->getGoldTier(), 2);
    EXPECT_EQ(monster->getCharacterType(), 1);
    EXPECT_EQ(monster->getType(), 0);
}

TEST_F(MonsterTest, AThirdWeaponRowIsRefused) {
    // The row has to exist before definition() reads the table. Level 4 then has three weapon
    // cards for two hands.
    exec("insert into TB_MONSTER_WEAPON(BASE_ID, LEVEL, CARD_ID, GATCHA) values (100, 4, 1003, 0.0)");
    eng::RefPtr<Monster> monster = definition(100, 4);
    ASSERT_TRUE(monster);
    EXPECT_TRUE(logContains("오버핸드다!!"));
    EXPECT_EQ(monster->getLeftHand()->getRefID(), 1002);
    // The card left over is 1008 and not the newly inserted one: 1003 comes second in the order in
    // which the hands are filled and takes the right hand.
    EXPECT_EQ(monster->getRightHand()->getRefID(), 1003);
}

TEST_F(MonsterTest, ARoomCopyKeepsTheTemplateApart) {
    eng::RefPtr<Monster> base = definition(100, 4);
    ASSERT_TRUE(base);
    eng::RefPtr<Monster> room = Monster::createMonster(base.get(), kRoom);
    ASSERT_TRUE(room);
    EXPECT_EQ(room->getBackgroundPath(), kRoom);
    EXPECT_EQ(room->getLevel(), 4);
    EXPECT_EQ(room->getGoldTier(), 2);
    // Weapons and artifacts must be separate objects in the copy; if they were shared, wear in one
    // room would show on the template and on later copies.
    EXPECT_NE(room->getLeftHand(), base->getLeftHand());
    EXPECT_NE(room->getArtifact(0), base->getArtifact(0));
    // 100 is far above the copy's 19 hit points, so this one call finishes it. The template must
    // still be at full health afterwards.
    room->subHp(100, 0);
    EXPECT_TRUE(room->isClear());
    EXPECT_FALSE(base->isClear());
    EXPECT_EQ(base->getHp(), base->getTotalHp());
}

TEST_F(MonsterTest, TheRoomPictureShowsNameAndOnlyTheStatsAboveZero) {
    // Amored Goblin level 0: attack 6, no magic, defence 2, no resistance.
    eng::RefPtr<Monster> monster = roomMonster(100, 0);
    ASSERT_TRUE(monster);
    EXPECT_EQ(monster->getContentSize().width, 700.0f);
    eng::Node* picture = monster->getChildByTag(MONSTER_TAG_PICTURE);
    ASSERT_TRUE(picture);
    // Anchored at its top left corner and placed at y 700, the picture hangs down from there.
    EXPECT_EQ(picture->getAnchorPoint(), eng::Vec2(0, 1));
    EXPECT_EQ(picture->getPosition(), eng::Vec2(0, 700));

    const Monster* m = monster.get();
    EXPECT_EQ(textOf(m, CHARACTER_TAG_LABEL_HP), "14");
    EXPECT_TRUE(shownOf(m, CHARACTER_TAG_LABEL_ATK));
    EXPECT_EQ(textOf(m, CHARACTER_TAG_LABEL_ATK), "6");
    EXPECT_FALSE(shownOf(m, CHARACTER_TAG_LABEL_MGC));
    EXPECT_TRUE(shownOf(m, CHARACTER_TAG_LABEL_DEF));
    EXPECT_EQ(textOf(m, CHARACTER_TAG_LABEL_DEF), "2");
    EXPECT_FALSE(shownOf(m, CHARACTER_TAG_LABEL_MRG));
    EXPECT_EQ(colourOf(m, CHARACTER_TAG_LABEL_HP), eng::Color4B(48, 32, 20, 255));
    auto* hpLabel = m->getChildByTag<eng::Label>(CHARACTER_TAG_LABEL_HP);
    ASSERT_TRUE(hpLabel);
    EXPECT_EQ(hpLabel->getFontFile(), "fonts/num.otf");

    // One bottom row at (35, 47), two top rows: hit points and defence 47 below.
    EXPECT_EQ(placeOf(m, CHARACTER_TAG_ICON_ATK), eng::Vec2(35, 47));
    // The number stands 40 to the right of its icon, on the same height.
    EXPECT_EQ(placeOf(m, CHARACTER_TAG_LABEL_ATK), eng::Vec2(75, 47));
    // The tag ending in 1 is the backing for one row and the one ending in 2 for two rows, and
    // just one of them is visible at a time. Attack alone needs one row here; hit points and
    // defence need two at the top.
    EXPECT_TRUE(shownOf(m, CHARACTER_TAG_BOT_AREA_1));
    EXPECT_FALSE(shownOf(m, CHARACTER_TAG_BOT_AREA_2));
    eng::Vec2 hp = placeOf(m, CHARACTER_TAG_ICON_HP);
    EXPECT_EQ(hp, eng::Vec2(700 - 120, 700 - 41));
    EXPECT_EQ(placeOf(m, CHARACTER_TAG_ICON_DEF), hp - eng::Vec2(0, 47));
    EXPECT_FALSE(shownOf(m, CHARACTER_TAG_TOP_AREA_1));
    EXPECT_TRUE(shownOf(m, CHARACTER_TAG_TOP_AREA_2));

    // With magic as well, the magic row goes above the attack row.
    monster->setMgc(3);
    monster->updateInformation();
    // One row step is 47, so the second row stands at 47 + 47 = 94, and the backing changes from
    // the one-row to the two-row form.
    EXPECT_EQ(placeOf(m, CHARACTER_TAG_ICON_MGC), eng::Vec2(35, 94));
    EXPECT_TRUE(shownOf(m, CHARACTER_TAG_BOT_AREA_2));
    EXPECT_FALSE(shownOf(m, CHARACTER_TAG_BOT_AREA_1));
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(MonsterTest, AMissingRoomPictureGivesNoMonster) {
    eng::RefPtr<Monster> base = definition(100, 0);
    ASSERT_TRUE(base);
    // Both ways of creating a monster, copying a template and passing the values one by one, must
    // return null when the picture cannot be loaded.
    EXPECT_FALSE(Monster::createMonster(base.get(), "dungeon/type/none/ui_bg.png"));
    EXPECT_FALSE(Monster::createMonster(-1, 100, "ghost", 1, 0, 5, 0, 0, 1, 0, CLASS_WARRIOR,
                                        "character/none/", 0, "", 5));
}

TEST_F(MonsterTest, TheThumbnailIsTheSmallPictureAnchoredInTheMiddle) {
    eng::RefPtr<Monster> monster = definition(100, 0);
    ASSERT_TRUE(monster);
    EXPECT_EQ(monster->getContentSize().width, 130.0f);
    eng::RefPtr<eng::Sprite> thumbnail = monster->getThumbnailSprite();
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(thumbnail->getContentSize().width, 130.0f);
    // The thumbnail form has no labels; their updates do nothing.
    monster->updateInformation();
    monster->statUpdateAction(CHARACTER_TAG_LABEL_HP, 3);
    // No floating number was added either, since there is no label for it to start from.
    EXPECT_EQ(monster->getChildrenCount(), 0u);
}

TEST_F(MonsterTest, TurnTimes) {
    struct Case {
        std::vector<EffectType> effects;
        float seconds;
    };
    // A turn lasts 1.15 s, or 0.95 s when stunned, plus 0.2 s for each poison, bleeding or healing
    // effect. The third case gives 1.15 + 3 * 0.2 = 1.75, as the attack rise adds no time; stun
    // with poison gives 0.95 + 0.2 = 1.15.
    const Case cases[] = {
        {{}, 1.15f},
        {{EFFECT_POISON}, 1.35f},
        {{EFFECT_POISON, EFFECT_BLEEDING, EFFECT_HEALING, EFFECT_ATK_UP}, 1.75f},
        {{EFFECT_STUN}, 0.95f},
        {{EFFECT_STUN, EFFECT_POISON}, 1.15f},
    };
    for (const Case& c : cases) {
        // Each case needs a new monster, otherwise the effects of earlier cases would add to its
        // time.
        eng::RefPtr<Monster> monster = definition(130, 0);
        ASSERT_TRUE(monster);
        for (EffectType type : c.effects) addEffect(monster.get(), type, 1, 2);
        EXPECT_NEAR(monster->getActionTime(), c.seconds, 1e-5) << c.effects.size();
    }
}

TEST_F(MonsterTest, FloatingNumbersByTagAndSign) {
    eng::RefPtr<Monster> monster = roomMonster(100, 0);
    ASSERT_TRUE(monster);
    struct Case {
        int tag, delta;
        const char* text;
        eng::Color4B colour;
        bool visible;
    };
    // A gain is green for hit points and blue for another stat, and a loss is red. A change of 0
    // still adds a label, but a hidden one with no sign.
    const Case cases[] = {
        {CHARACTER_TAG_LABEL_HP, 5, "+5", eng::Color4B(0, 255, 0, 255), true},
        {CHARACTER_TAG_LABEL_ATK, 3, "+3", eng::Color4B(6, 141, 204, 255), true},
        {CHARACTER_TAG_LABEL_HP, -4, "-4", eng::Color4B(255, 0, 0, 255), true},
        {CHARACTER_TAG_LABEL_DEF, 0, "0", eng::Color4B(255, 0, 0, 255), false},
    };
    for (const Case& c : cases) {
        size_t before = monster->getChildrenCount();
        monster->statUpdateAction(c.tag, c.delta);
        ASSERT_EQ(monster->getChildrenCount(), before + 1);
        // The new number is the last child added, so back() finds it even though the numbers of
        // earlier cases are still there, as no frame is stepped in between.
        auto* number = dynamic_cast<eng::Label*>(monster->getChildren().back().get());
        ASSERT_TRUE(number);
        EXPECT_EQ(number->getString(), c.text);
        EXPECT_EQ(number->getTextColor(), c.colour) << c.text;
        EXPECT_EQ(number->getOutlineWidth(), 5);
        EXPECT_EQ(number->getLocalZOrder(), 50);
        EXPECT_EQ(number->isVisible(), c.visible);
        EXPECT_EQ(number->getPosition(), placeOf(monster.get(), c.tag));
    }
}

}  // namespace
