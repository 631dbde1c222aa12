#include "cards/CardsGameFixture.h"

#include "gear/PassiveStat.h"
#include "gear/PassiveTrigger.h"
#include "gear/SkillActive.h"

#include "engine/Label.h"
#include "engine/ResourceStats.h"

// Totals, hit points, hands, gear slots and status effects of a character,
// with the seed's cards and gear.

namespace {

class CharacterTest : public CardsGameTest {
protected:
    eng::RefPtr<TestFighter> bare() { return TestFighter::create(0, 0, 30, 0, 0); }
    eng::Color4B labelColour(TestFighter* f, int tag) {
        auto* label = dynamic_cast<eng::Label*>(f->getChildByTag(tag));
        return label ? label->getTextColor() : eng::Color4B(0, 0, 0, 0);
    }
};

const eng::Color4B kBlue(6, 141, 204, 255);
const eng::Color4B kRed(110, 50, 50, 255);
const eng::Color4B kGrey(78, 78, 78, 255);
const eng::Color4B kGreen(38, 104, 29, 255);

TEST_F(CharacterTest, HeldCardsAddWhatTheirWearLeaves) {
    struct Case {
        int card, damage;
        int atk, mgc, def, mrg;
    } cases[] = {
        {1000, 9, 0, -2, 0, 0},  // War-hammer 7/0 at damage 9: the wear passes on to magic
        {1000, 3, 4, 0, 0, 0},  {1100, 2, 0, 3, 0, 0},  // a wand 0/5 at damage 2
        {1104, 3, 0, 4, 0, 0},                          // Grell wand 1/6: phy wears first
        {1003, 1, 0, 0, 2, 0},                          // Shield 3/0 gives defence
        {3000, 5, 3, 0, 0, 0},                          // Digg: a tool does not wear
        {3001, 0, 0, 2, 0, 0},                          // Torch gives magic
        {4003, 0, 0, 0, 0, 0},                          // food gives nothing while held
    };
    for (const Case& c : cases) {
        auto f = bare();
        f->setLeftHand(loadCard(c.card, 1, c.damage));
        EXPECT_EQ(f->getTotalAtk(), c.atk) << c.card << " at " << c.damage;
        EXPECT_EQ(f->getTotalMgc(), c.mgc) << c.card << " at " << c.damage;
        EXPECT_EQ(f->getTotalDef(), c.def) << c.card << " at " << c.damage;
        EXPECT_EQ(f->getTotalMrg(), c.mrg) << c.card << " at " << c.damage;
        EXPECT_EQ(f->getTotalHp(), 30);
    }
    // Both hands count apart.
    auto f = bare();
    f->setLeftHand(loadCard(1000));
    f->setRightHand(loadCard(1002, 1, 2));
    EXPECT_EQ(f->getTotalAtk(), 7 + 4);
}

TEST_F(CharacterTest, DamageIsReducedByDefenceAndResistanceApart) {
    struct Case {
        int def, mrg, phy, mgc, hp;
    } cases[] = {
        {12, 0, 10, 0, 30},  // defence 12 stops a hit of 10
        {0, 2, 0, 6, 26},    // resistance 2 takes 2 of 6
        {3, 3, 5, 5, 26},    // both parts reduced on their own
        {0, 0, 45, 0, 0},    // never below 0
    };
    for (const Case& c : cases) {
        auto f = TestFighter::create(0, 0, 30, c.def, c.mrg);
        EXPECT_EQ(f->subHp(c.phy, c.mgc), c.hp) << c.phy << "/" << c.mgc;
        EXPECT_EQ(f->isDead(), c.hp == 0);
    }
}

TEST_F(CharacterTest, HealingStopsAtTheTotal) {
    auto f = bare();
    f->setHp(20);
    EXPECT_EQ(f->addHp(4), 24);
    EXPECT_EQ(f->addHp(6), 30);  // exactly total - n lands on the total
    EXPECT_EQ(f->addHp(5), 30);
    f->setHp(40);  // above the total (a lost hit point bonus) comes down to it
    EXPECT_EQ(f->addHp(0), 30);
}

TEST_F(CharacterTest, EffectsStackAndColourTheirLabels) {
    auto f = TestFighter::create(5, 0, 30, 0, 0);
    f->addStatusEffect(StatusEffect::create(5, 2, EFFECT_ATK_UP));
    f->addStatusEffect(StatusEffect::create(5, 3, EFFECT_ATK_UP));
    EXPECT_EQ(f->getTotalAtk(), 15);
    f->updateEffect();
    EXPECT_EQ(labelColour(f.get(), CHARACTER_TAG_LABEL_ATK), kBlue);

    // An up and a down of the same strength cancel; the up wins the colour.
    auto g = TestFighter::create(5, 4, 30, 2, 2);
    g->addStatusEffect(StatusEffect::create(3, 2, EFFECT_ATK_UP));
    g->addStatusEffect(StatusEffect::create(3, 2, EFFECT_ATK_DOWN));
    g->addStatusEffect(StatusEffect::create(2, 2, EFFECT_DEF_DOWN));
    g->addStatusEffect(StatusEffect::create(1, 2, EFFECT_MGC_UP));
    g->addStatusEffect(StatusEffect::create(4, 2, EFFECT_MRG_UP));
    g->addStatusEffect(StatusEffect::create(2, 2, EFFECT_POISON));
    EXPECT_EQ(g->getTotalAtk(), 5);
    EXPECT_EQ(g->getTotalDef(), 0);
    EXPECT_EQ(g->getTotalMgc(), 5);
    EXPECT_EQ(g->getTotalMrg(), 6);
    EXPECT_EQ(g->getTotalHp(), 30);  // effects leave the hit points total alone
    g->updateEffect();
    EXPECT_EQ(labelColour(g.get(), CHARACTER_TAG_LABEL_ATK), kBlue);
    EXPECT_EQ(labelColour(g.get(), CHARACTER_TAG_LABEL_DEF), kRed);
    EXPECT_EQ(labelColour(g.get(), CHARACTER_TAG_LABEL_MGC), kBlue);
    EXPECT_EQ(labelColour(g.get(), CHARACTER_TAG_LABEL_MRG), kBlue);
    EXPECT_EQ(labelColour(g.get(), CHARACTER_TAG_LABEL_HP), kRed);

    // Healing alone paints the hit points green; with no effect all is grey.
    g->clearStatusEffects();
    g->addStatusEffect(StatusEffect::create(1, 2, EFFECT_HEALING));
    g->updateEffect();
    EXPECT_EQ(labelColour(g.get(), CHARACTER_TAG_LABEL_HP), kGreen);
    EXPECT_EQ(labelColour(g.get(), CHARACTER_TAG_LABEL_ATK), kGrey);
}

TEST_F(CharacterTest, ExpiredEffectsGoAtTheNextPass) {
    auto f = bare();
    f->addStatusEffect(StatusEffect::create(2, 1, EFFECT_POISON));
    f->addStatusEffect(StatusEffect::create(5, 0, EFFECT_ATK_UP));  // added by a card with turn 0
    f->addStatusEffect(StatusEffect::create(1, -1, EFFECT_STUN));
    f->addStatusEffect(StatusEffect::create(3, 2, EFFECT_DEF_UP));
    int refreshes = f->labelRefreshes;
    f->managementEffect();
    ASSERT_EQ(f->getStatusEffects().size(), 2u);
    EXPECT_EQ(f->getStatusEffects()[0]->getType(), EFFECT_POISON);
    EXPECT_EQ(f->getStatusEffects()[1]->getType(), EFFECT_DEF_UP);
    EXPECT_EQ(f->labelRefreshes, refreshes + 1);
    f->getStatusEffects()[0]->decTurn();
    f->managementEffect();
    EXPECT_EQ(f->getStatusEffects().size(), 1u);
}

TEST_F(CharacterTest, TheStunMarkerComesAndGoesWithTheStun) {
    auto f = bare();
    runScene(eng::Scene::create())->addChild(f);
    f->addStatusEffect(StatusEffect::create(0, 1, EFFECT_STUN));
    f->updateEffect();
    eng::Node* marker = f->getChildByTag(CHARACTER_TAG_STUN);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getLocalZOrder(), 20);
    EXPECT_EQ(marker->getAnchorPoint().y, 1.0f);
    EXPECT_EQ(marker->getPositionY(), f->getContentSize().height);
    f->updateEffect();  // still one marker
    EXPECT_EQ(f->getChildByTag(CHARACTER_TAG_STUN), marker);
    f->getStatusEffects()[0]->decTurn();
    f->managementEffect();
    EXPECT_EQ(f->getChildByTag(CHARACTER_TAG_STUN), nullptr);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(CharacterTest, GearOfTheWrongKindIsRefused) {
    auto f = bare();
    auto helm = loadGear(0);      // Leather Helm, head
    auto shoulder = loadGear(1);  // Leather Shoulder
    auto ring = loadGear(9);      // Berserker's Ring, an artifact
    const std::string refused = "잘못해써요~~~ 응기잇~!~! 응기이이이이잇~!~!~!";

    f->setGearHead(helm);
    f->setGearShoulder(helm);
    f->setGearBody(ring);
    EXPECT_EQ(f->getGearHead(), helm.get());
    EXPECT_EQ(f->getGearShoulder(), nullptr);
    EXPECT_EQ(f->getGearBody(), nullptr);
    EXPECT_EQ(countLog(refused), 2);

    f->setGearShoulder(shoulder);
    f->setGearHead(shoulder);  // refused: the helm stays
    EXPECT_EQ(f->getGearHead(), helm.get());
    EXPECT_EQ(countLog(refused), 3);

    f->setArtifact(ring, 2);
    f->setArtifact(ring, 3);
    f->setArtifact(helm, 0);
    EXPECT_EQ(countLog("Artifact Setting error..!"), 2);
    EXPECT_EQ(f->getArtifact(2), ring.get());
    EXPECT_EQ(f->getArtifact(0), nullptr);
    EXPECT_EQ(f->getArtifact(3), nullptr);
    EXPECT_EQ(countLog("Artifact selector error..!"), 1);

    f->setGearHead(nullptr);  // taking gear off is always allowed
    EXPECT_EQ(f->getGearHead(), nullptr);
}

TEST_F(CharacterTest, WornGearAddsItsBonusesToTheTotals) {
    auto f = TestFighter::create(5, 0, 30, 0, 0, 3);
    auto armour = loadGear(8);   // Slayer's Armor: defence 2
    auto ring = loadGear(9);     // Berserker's Ring: attack + 4
    auto health = loadGear(11);  // Health Ring: hit points + 10
    armour->addPassiveStat(PassiveStat::create(1, 25, 3, SELECT_ALL, 1, 1, 1));
    armour->addPassiveStat(PassiveStat::create(1, 24, 3, SELECT_SPD, 1, 1, 1));
    armour->addPassiveStat(PassiveStat::create(1, 0, 5, SELECT_HP, 4, 1, 5));
    f->setGearBody(armour);
    f->setArtifact(ring, 0);
    f->setArtifact(health, 2);

    EXPECT_EQ(f->getTotalAtk(), 5 + 4 + 1);
    EXPECT_EQ(f->getTotalMgc(), 0 + 1);
    EXPECT_EQ(f->getTotalDef(), 2 + 1);  // the gear's own stat counts for defence only
    EXPECT_EQ(f->getTotalMrg(), 1);
    EXPECT_EQ(f->getTotalHp(), 30 + 10 + 4 + 1);
    EXPECT_EQ(f->getTotalSpd(), 3 + 1);  // "all stats" leaves speed out
}

TEST_F(CharacterTest, GearBreakWearsAHeldWeaponOrShield) {
    auto f = bare();
    runScene(eng::Scene::create())->addChild(f);
    auto weapon = loadCard(1000);
    auto shield = loadCard(1003);
    f->setLeftHand(weapon);
    f->setRightHand(shield);
    f->gearBreak(2, false);
    EXPECT_EQ(weapon->getCount(), 2);
    EXPECT_EQ(shield->getCount(), 0);
    EXPECT_EQ(weapon->getSelector(), PANEL_SLOT);  // its slot face shows the damage
    f->gearBreak(1, true);
    EXPECT_EQ(shield->getCount(), 1);

    // Two weapons: a fair coin picks one of them.
    auto left = loadCard(1001);
    auto right = loadCard(1002);
    f->setLeftHand(left);
    f->setRightHand(right);
    for (int i = 0; i < 40; ++i) f->gearBreak(1, false);
    EXPECT_EQ(left->getCount() + right->getCount(), 40);
    EXPECT_GT(left->getCount(), 5);
    EXPECT_GT(right->getCount(), 5);

    // Food and tools are no candidates.
    f->setLeftHand(loadCard(4000, 1, 1));
    f->setRightHand(loadCard(3000, 1, 5));
    f->gearBreak(3, false);
    EXPECT_EQ(f->getLeftHand()->getCount(), 1);
    EXPECT_EQ(f->getRightHand()->getCount(), 5);
}

TEST_F(CharacterTest, ACopyHasItsOwnHandsAndGearButNoEffects) {
    auto f = bare();
    f->setLeftHand(loadCard(1000, 1, 2));
    f->setGearHead(loadGear(0));
    f->setArtifact(loadGear(23), 1);  // the Bag with its Shake skill
    f->addStatusEffect(StatusEffect::create(1, 1, EFFECT_STUN));
    f->setHp(12);

    // The copy constructor of Character as the monsters use it.
    struct Clone : Character {
        explicit Clone(const Character* other) : Character(other) {}
        void updateLabelHp() const override {}
        void updateLabelDef() const override {}
        void updateLabelMrg() const override {}
        void updateLabelAtk() const override {}
        void updateLabelMgc() const override {}
        void updateBotArea() const override {}
        void updateTopArea() const override {}
        void statUpdateAction(int, int) override {}
        int getCharacterType() const override { return 1; }
    } clone(f.get());
    EXPECT_EQ(clone.getHp(), 12);
    EXPECT_EQ(clone.getTotalHp(), 30);
    ASSERT_NE(clone.getLeftHand(), nullptr);
    EXPECT_NE(clone.getLeftHand(), f->getLeftHand());
    EXPECT_EQ(clone.getLeftHand()->getCount(), 2);
    ASSERT_NE(clone.getArtifact(1), nullptr);
    EXPECT_NE(clone.getArtifact(1), f->getArtifact(1));
    EXPECT_NE(clone.getArtifact(1)->getTurnSkill(), f->getArtifact(1)->getTurnSkill());
    EXPECT_TRUE(clone.getStatusEffects().empty());
}

TEST_F(CharacterTest, TurnSkillsChargeAndTriggersFireOnTheirEvent) {
    auto f = bare();
    auto bag = loadGear(23);   // Shake, 15 turns
    auto ring = loadGear(17);  // Slayer's Ring: powerful initiative when meeting an enemy
    f->setArtifact(bag, 0);
    f->setArtifact(ring, 1);
    bag->getTurnSkill()->setTurn(0);
    f->addGearTurn();
    f->addGearTurn();
    EXPECT_EQ(bag->getTurnSkill()->getTurn(), 2);
    auto* counter = dynamic_cast<eng::Label*>(bag->getChildByTag(GEAR_TAG_TURN_LABEL));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getString(), "13");

    auto monster = TestFighter::create(0, 0, 20, 4, 0);
    f->runPassiveTrigger(monster.get(), TRIGGER_TURN_END);
    EXPECT_EQ(monster->getHp(), 20);
    f->runPassiveTrigger(monster.get(), TRIGGER_MEET_ENEMY);
    EXPECT_EQ(monster->getHp(), 16);  // 0.2 x 20, whatever its defence
    ASSERT_EQ(monster->shown.size(), 1u);
    EXPECT_EQ(monster->shown[0], std::make_pair(static_cast<int>(CHARACTER_TAG_LABEL_HP), -4));
}

}  // namespace
