/*
 * Plays single turns between an adventurer and a monster frame by frame, checking what the rules
 * change at once, what the screen shows later, and that the motion ends within the announced time.
 * Each test reads getActionTime, calls Action, looks at the hit points straight away, then
 * compares labels, places and the recorded effect calls. The fixture builds the same two fighters
 * anew for each test, under a screen whose effect callback refreshes their labels.
 */
#include "battle/BattleFixture.h"

#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/ResourceStats.h"

#include <functional>

namespace {

// The adventurer's panel and a monster where the battle scene puts them,
// under a stand-in of the scene that records the hit pictures and, as the
// scene does after a hit, refreshes both fighters' labels.
class BattleLayoutTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // Places are worked out from the real window height, so they hold when it is not 1920. The
        // monster sits 757 below the top; the panel's 150 counts up from the bottom of a 1920-high
        // area set against the top.
        const float h = eng::Director::getInstance()->getWinSize().height;
        scene_ = eng::Scene::create();
        screen_ = eng::makeRef<Screen>();
        screen_->init();
        screen_->addChild(eng::LayerColor::create(eng::Color4B(51, 51, 51, 255)), -1);
        scene_->addChild(screen_);

        player_ = battleAdventurer(5, 30, 1);
        ASSERT_TRUE(player_);
        player_->setPosition(540, h - 1920 + 150);
        screen_->addChild(player_, 2);

        monster_ = roomMonster(100, 0);  // Amored Goblin: attack 6, defence 2, hp 14
        ASSERT_TRUE(monster_);
        monster_->setPosition(540, h - 757);
        screen_->addChild(monster_, 1);
        // These are bare pointers: player_ and monster_ keep the fighters alive for as long as an
        // effect call may come.
        screen_->fighters = {player_.get(), monster_.get()};

        runScene(scene_);
        stepFrames(1);
    }

    // Every action still running in the subtree (floating numbers included).
    static int busy(const eng::Node* node) {
        int n = node->getNumberOfRunningActions();
        for (const eng::RefPtr<eng::Node>& child : node->getChildren()) n += busy(child.get());
        return n;
    }
    // Steps frame by frame until the fighter is idle; the seconds it took.
    double runUntilIdle(const eng::Node* node, double limit) {
        double t = 0;
        // The limit ends a motion that would never stop. Callers pass 2.0, more than the longest
        // announced time of 1.15, so such a motion fails their time check instead of hanging the
        // test.
        while (busy(node) > 0 && t < limit) {
            stepFrames(1);
            t += 1.0 / 60;
        }
        return t;
    }

    struct Screen : eng::Layer, BattleEffectHost {
        void callBattleEffect(const std::string& picture, const eng::Vec2& position, bool hit) override {
            calls.push_back({picture, position, hit});
            // Refreshing both fighters lets a label catch up with hit points that Action has
            // already lowered.
            for (Character* c : fighters) c->updateInformation();
        }
        std::vector<BattleStandIn::Call> calls;
        std::vector<Character*> fighters;
    };

    eng::RefPtr<eng::Scene> scene_;
    eng::RefPtr<Screen> screen_;
    eng::RefPtr<RegionClass> player_;
    eng::RefPtr<Monster> monster_;
};

TEST_F(BattleLayoutTest, TheMonsterStrikesDivesAtThePanelAndComesBack) {
    const eng::Vec2 home = monster_->getPosition();
    float seconds = monster_->getActionTime();
    EXPECT_FLOAT_EQ(seconds, 1.15f);

    // The hit points drop inside Action, 30 - (6 - 1) = 25, while the label keeps 30 until the
    // blow lands.
    monster_->Action(player_.get());
    EXPECT_EQ(player_->getHp(), 25);  // 6 attack against 1 defence
    EXPECT_EQ(textOf(player_.get(), CHARACTER_TAG_LABEL_HP), "30");

    // The monster first moves away from the panel: at 0.3 s it is over 300 above its place and
    // nothing has been hit. By 0.55 s it has struck exactly once.
    step(0.3);
    EXPECT_GT(monster_->getPositionY(), home.y + 300);
    EXPECT_TRUE(screen_->calls.empty());
    step(0.25);
    ASSERT_EQ(screen_->calls.size(), 1u);
    EXPECT_EQ(screen_->calls[0].picture, "ui/battle_effect/monster.png");
    // With home.y at h - 757 this comes to h - 1920 + 265, which is 115 above the panel's own
    // position.
    EXPECT_EQ(screen_->calls[0].position, eng::Vec2(540, home.y - 1920 + 757 + 265));
    EXPECT_TRUE(screen_->calls[0].hit);
    // While striking it is raised from 1 to 10, over the panel's 2; the old order has to be back
    // once it is home.
    EXPECT_EQ(monster_->getLocalZOrder(), 10);
    EXPECT_EQ(textOf(player_.get(), CHARACTER_TAG_LABEL_HP), "25");
    EXPECT_EQ(colourOf(player_.get(), CHARACTER_TAG_LABEL_HP), eng::Color4B(48, 32, 20, 255));
    screenshot("battle_layout_monster_strikes");

    // The 0.3 and 0.25 s already stepped count too. The tiny margin absorbs rounding from adding
    // up sixtieths.
    double took = 0.55 + runUntilIdle(monster_.get(), 2.0);
    EXPECT_LE(took, seconds + 1e-6);
    EXPECT_EQ(monster_->getPosition(), home);
    EXPECT_FLOAT_EQ(monster_->getScale(), 1.0f);
    EXPECT_EQ(monster_->getLocalZOrder(), 1);
    EXPECT_EQ(player_->getHp(), 25);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

// One Action uses a turn of both effects, 2 to 1. The poison's 2 points ignore the defence of 2,
// so 14 becomes 12, and the stun replaces the blow, so the adventurer keeps 30.
TEST_F(BattleLayoutTest, AStunnedMonsterTakesItsPoisonThenOnlyWobbles) {
    addEffect(monster_.get(), EFFECT_POISON, 2, 2);
    addEffect(monster_.get(), EFFECT_STUN, 0, 2);
    monster_->updateEffect();
    ASSERT_TRUE(monster_->getChildByTag(CHARACTER_TAG_STUN));
    float seconds = monster_->getActionTime();
    EXPECT_FLOAT_EQ(seconds, 0.95f + 0.2f);

    monster_->Action(player_.get());
    EXPECT_EQ(monster_->getHp(), 12);
    EXPECT_EQ(turnsOf(monster_.get(), EFFECT_STUN), 1);
    EXPECT_EQ(turnsOf(monster_.get(), EFFECT_POISON), 1);
    EXPECT_EQ(player_->getHp(), 30);

    // The floating number is found by its local z order of 50, once two frames have given it time
    // to appear.
    stepFrames(2);
    eng::Label* floating = nullptr;
    for (const eng::RefPtr<eng::Node>& child : monster_->getChildren())
        if (child->getLocalZOrder() == 50) floating = dynamic_cast<eng::Label*>(child.get());
    ASSERT_TRUE(floating);
    EXPECT_EQ(floating->getString(), "-2");
    EXPECT_EQ(floating->getTextColor(), eng::Color4B(255, 0, 0, 255));
    step(0.3);
    // No effect call is made in this turn, so the screen's callback cannot be what refreshed this
    // label.
    EXPECT_EQ(textOf(monster_.get(), CHARACTER_TAG_LABEL_HP), "12");
    EXPECT_EQ(colourOf(monster_.get(), CHARACTER_TAG_LABEL_HP), eng::Color4B(110, 50, 50, 255));
    EXPECT_NE(monster_->getRotation(), 0.0f);
    screenshot("battle_layout_monster_stunned");

    double took = 2.0 / 60 + 0.3 + runUntilIdle(monster_.get(), 2.0);
    EXPECT_LE(took, seconds + 1e-6);
    EXPECT_EQ(monster_->getRotation(), 0.0f);
    EXPECT_EQ(monster_->getPositionY(), eng::Director::getInstance()->getWinSize().height - 757);
    EXPECT_TRUE(screen_->calls.empty());
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

// Here the effect call comes within Action itself, with no frame stepped in between, so the label
// already shows 11.
TEST_F(BattleLayoutTest, ThePlainAttackHitsTheMonsterInTheRoom) {
    const float h = eng::Director::getInstance()->getWinSize().height;
    float seconds = player_->getActionTime(monster_.get());
    EXPECT_FLOAT_EQ(seconds, 0.45f);
    player_->Action(monster_.get());

    EXPECT_EQ(monster_->getHp(), 14 - (5 - 2));
    ASSERT_EQ(screen_->calls.size(), 1u);
    EXPECT_EQ(screen_->calls[0].picture, "ui/battle_effect/normal.png");
    // 1920 - 1163 = 757, so the effect lands on the monster's own place.
    EXPECT_EQ(screen_->calls[0].position, eng::Vec2(540, h - 1920 + 1163));
    EXPECT_TRUE(screen_->calls[0].hit);
    EXPECT_EQ(textOf(monster_.get(), CHARACTER_TAG_LABEL_HP), "11");
    EXPECT_LE(runUntilIdle(player_.get(), 2.0), seconds + 1e-6);
    screenshot("battle_layout_plain_attack");
}

// The poison of 3 is taken in full, 30 to 27, despite 1 point of defence. The stun's single turn
// is spent on the attack it prevents, and the monster stays at 14.
TEST_F(BattleLayoutTest, AStunnedPoisonedPlayerLosesThreeAndWobblesInstead) {
    addEffect(player_.get(), EFFECT_POISON, 3, 1);
    addEffect(player_.get(), EFFECT_STUN, 0, 1);
    float seconds = player_->getActionTime(monster_.get());
    EXPECT_FLOAT_EQ(seconds, 0.75f);

    player_->Action(monster_.get());
    EXPECT_EQ(player_->getHp(), 27);
    EXPECT_EQ(monster_->getHp(), 14);
    EXPECT_EQ(turnsOf(player_.get(), EFFECT_STUN), 0);
    EXPECT_TRUE(screen_->calls.empty());

    double took = runUntilIdle(player_.get(), 2.0);
    EXPECT_LE(took, seconds + 1e-6);
    EXPECT_EQ(player_->getRotation(), 0.0f);
    EXPECT_EQ(textOf(player_.get(), CHARACTER_TAG_LABEL_HP), "27");
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

}  // namespace
