/*
 * Tests which held card a character wears out and what the passive triggers set off, using objects
 * built by hand. Bare stands in for both sides and records each hook call, so a test can follow a
 * wear from gearBreak, or from a trigger that causes one, to the card's count and on to the hook.
 * The random choice between two weapons is checked twice: with the coin passed in, and by
 * replaying a seeded generator.
 */
#include <gtest/gtest.h>

#include "cards/Card.h"
#include "cards/Character.h"
#include "gear/Gear.h"
#include "gear/PassiveTrigger.h"

#include "engine/Random.h"

#include <string>
#include <vector>

// The character's rules on plain objects: no engine, no pictures, no
// database. Which hand a wear lands on, what goes to the hooks the adventurer
// fills in, and the shuffle trigger asking for them.

namespace {

// A character without a picture that records what reaches its hooks.
class Bare : public Character {
public:
    // Type 0 is the adventurer and 1 a monster; the shuffle trigger depends on the difference.
    // Both start at 30 of 30 hit points.
    explicit Bare(int characterType)
        : Character(-1, 0, "bare", 0, 0, 30, 0, 0, 3, CLASS_NONE, "", 30), type_(characterType) {}
    void updateLabelHp() const override {}
    void updateLabelDef() const override {}
    void updateLabelMrg() const override {}
    void updateLabelAtk() const override {}
    void updateLabelMgc() const override {}
    void updateBotArea() const override {}
    void updateTopArea() const override {}
    void statUpdateAction(int, int) override {}
    int getCharacterType() const override { return type_; }
    void onHandWorn(Card* card) override { worn.push_back(card); }
    void reshuffleDeckAgainst(Character* occupant) override { reshuffledAgainst.push_back(occupant); }

    // These pointers own nothing: the test's own references must keep the cards and fighters
    // alive.
    std::vector<Card*> worn;
    std::vector<Character*> reshuffledAgainst;

private:
    int type_;
};

// Count starts at 0 so that it reads directly as the damage taken. The hand's two numbers play no
// part in these checks.
eng::RefPtr<Card> held(CardType type, HandableType hand) {
    auto card = eng::makeRef<Card>();
    card->setCardType(type);
    card->setCount(0);
    card->setHandable(Handable::create(3, 1, hand));
    return card;
}

// The coin matters just when both hands qualify. The shield on the right is found even with coin
// 1, which would mean left between two weapons.
TEST(CharacterRulesTest, TheWornHandIsTheOneHoldingGearOfTheKind) {
    auto sword = held(CARD_GEAR, HAND_WEAPON);
    auto axe = held(CARD_GEAR, HAND_WEAPON);
    auto shield = held(CARD_GEAR, HAND_SHIELD);
    auto bread = held(CARD_FOOD, HAND_HEAL);
    auto pick = held(CARD_TOOL, HAND_TOOL);
    // Gear whose hand part is null must be passed over, not dereferenced.
    auto bare = eng::makeRef<Card>();  // gear without a hand part
    bare->setCardType(CARD_GEAR);
    struct Case {
        const char* name;
        Card* left;
        Card* right;
        bool shield;
        int coin;
        Card* expected;
    } cases[] = {
        {"weapon left", sword.get(), shield.get(), false, 0, sword.get()},
        {"shield right", sword.get(), shield.get(), true, 1, shield.get()},
        {"two weapons, coin 0: right", sword.get(), axe.get(), false, 0, axe.get()},
        {"two weapons, coin 1: left", sword.get(), axe.get(), false, 1, sword.get()},
        {"no shield held", sword.get(), axe.get(), true, 0, nullptr},
        {"food and tools are no gear", bread.get(), pick.get(), false, 0, nullptr},
        {"gear without a hand part", bare.get(), nullptr, false, 0, nullptr},
        {"empty hands", nullptr, nullptr, false, 1, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Character::pickWornHand(c.left, c.right, c.shield, c.coin), c.expected) << c.name;
}

TEST(CharacterRulesTest, GearBreakWearsTheCardAndHandsItToTheHook) {
    Bare fighter(1);
    auto sword = held(CARD_GEAR, HAND_WEAPON);
    auto shield = held(CARD_GEAR, HAND_SHIELD);
    fighter.setLeftHand(sword);
    fighter.setRightHand(shield);
    // The flag asks for a shield, so the right hand takes all the damage and the sword stays at 0.
    EXPECT_EQ(fighter.gearBreak(2, true), shield.get());
    EXPECT_EQ(shield->getCount(), 2);
    EXPECT_EQ(sword->getCount(), 0);
    EXPECT_EQ(fighter.worn, std::vector<Card*>{shield.get()});

    // Nothing of the kind: nothing worn, nothing handed on.
    fighter.setRightHand(nullptr);
    EXPECT_EQ(fighter.gearBreak(1, true), nullptr);
    EXPECT_EQ(fighter.worn.size(), 1u);

    // Two weapons: the generator's coin picks, one draw a wear.
    auto axe = held(CARD_GEAR, HAND_WEAPON);
    fighter.setRightHand(axe);
    // Draws eight coins first, then seeds again so that gearBreak meets the same sequence. A
    // second draw inside a wear, or a swapped meaning of 0 and 1, would make the lists differ.
    eng::Random::seed(99);
    std::vector<Card*> expected;
    for (int i = 0; i < 8; ++i)
        expected.push_back(eng::Random::randomInt(0, 1) == 0 ? axe.get() : sword.get());
    eng::Random::seed(99);
    // Removes the shield recorded earlier, which would otherwise head the list.
    fighter.worn.clear();
    for (int i = 0; i < 8; ++i) fighter.gearBreak(1, false);
    EXPECT_EQ(fighter.worn, expected);
    // The generator is shared, so later tests must not inherit the fixed sequence.
    eng::Random::reseedFromDevice();
}

// Varies just the id and the target stat; the amount is 2 throughout, the damage expected of the
// weapon break below.
eng::RefPtr<PassiveTrigger> trigger(int id, TargetStat target) {
    return PassiveTrigger::create(id, "test", TRIGGER_TURN_END, 2.0f, target, true, STAT_NONE, false, false,
                                  true, EFFECT_NONE, 0.0f, 0, false, STAT_NONE, false, false);
}

TEST(CharacterRulesTest, TheShuffleTriggerAsksTheAdventurerToReshuffle) {
    Bare monster(1);
    Bare player(0);
    Bare otherMonster(1);
    auto shuffle = trigger(PassiveTrigger::SHUFFLE_TRIGGER_ID, STAT_HP);
    // The first argument is the trigger's owner, the second its opponent. The opponent gets the
    // call, with the owner as the one to reshuffle against.
    shuffle->activationTrigger(&monster, &player);
    EXPECT_EQ(player.reshuffledAgainst, std::vector<Character*>{&monster});
    // The trigger aims at hit points with amount 2, so an unchanged 30 shows that the shuffle id
    // takes precedence over the stat.
    EXPECT_EQ(player.getHp(), 30);  // nothing else happens

    shuffle->activationTrigger(&monster, &otherMonster);  // not the adventurer: nothing
    // A trigger may fire with no opponent present and must then do nothing.
    shuffle->activationTrigger(&monster, nullptr);
    EXPECT_TRUE(otherMonster.reshuffledAgainst.empty());
    EXPECT_EQ(player.reshuffledAgainst.size(), 1u);

    // A weapon-break trigger wears the opponent's weapon through its hook.
    auto sword = held(CARD_GEAR, HAND_WEAPON);
    player.setLeftHand(sword);
    // Any id other than the shuffle's goes by its target stat: amount 2 becomes 2 damage on the
    // one weapon held.
    trigger(25, STAT_BREAK_WEAPON)->activationTrigger(&monster, &player);
    EXPECT_EQ(sword->getCount(), 2);
    EXPECT_EQ(player.worn, std::vector<Card*>{sword.get()});
}

}  // namespace
