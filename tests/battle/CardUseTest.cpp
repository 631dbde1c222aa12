/*
 * Checks what happens when the adventurer uses a card on a monster, an event or a hand slot, and
 * which saved rows change as a result. The throw cases call CardUse::applyThrow directly and read
 * hit points and effects. The UsingCard cases put their cards and fighters in a running scene, use
 * a card, then look at the deck, the hands and the writes. A card's count means different things
 * by kind: wear that rises on a weapon, charges that fall on a tool or food. The last two tests
 * are plain rule checks, on hand placement and on who moves first.
 */
#include "battle/BattleFixture.h"

#include "battle/CardUse.h"
#include "battle/ExchangeResolver.h"
#include "battle/GameScene.h"

#include "support/RecordingWriter.h"

#include <string>
#include <vector>

namespace {

// The rules of a card used on a monster, on fighters built from the seed as
// the battle builds them (no scene needed).
class CardUseRules : public BattleFixture {
protected:
    // A monster of the room with its totals set: defence, magic resistance, hp.
    eng::RefPtr<Monster> monsterWith(int def, int mrg, int hp) {
        // Null when the room monster can't be built, so callers assert the result before using it.
        eng::RefPtr<Monster> m = roomMonster(100, 0);
        if (!m) return nullptr;
        // The totals can include more than the base value, so the base is shifted by the gap. With
        // base 1 and total 3, asking for 5 sets the base to 1 + 5 - 3 = 3, provided the rest is a
        // flat bonus.
        m->setDef(m->getDef() + def - m->getTotalDef());
        m->setMrg(m->getMrg() + mrg - m->getTotalMrg());
        // Raises the total only when it is below hp and never lowers it, so current hp can't start
        // above the total. A total above hp leaves room for healing, which the steak case needs to
        // go from 4 to 14.
        m->setBaseHp(m->getBaseHp() + std::max(0, hp - m->getTotalHp()));
        m->setHp(hp);
        return m;
    }
    // A card as the player would own it: id is the TB_DECK row its writes name, and count is its
    // wear or its charges. The level is set before selfConstruct; a test that needs another level
    // changes it afterwards.
    eng::RefPtr<Card> owned(int refID, int id, int count) {
        eng::RefPtr<Card> c = card(refID);
        if (!c) return nullptr;
        c->setID(id);
        c->setCount(count);
        c->setLevel(1);
        c->selfConstruct();
        return c;
    }
};

// One row of the throw table: the state before the throw, then the hit points and effect expected
// after it. With EFFECT_NONE the turns field isn't read.
struct ThrowCase {
    const char* name;
    int card;
    int playerAtk, playerHp;  // the adventurer: attack, and hp out of 30
    int monsterDef, monsterMrg, monsterHp;
    int expectPlayerHp, expectMonsterHp;
    EffectType monsterEffect;  // the effect the monster ends up with (none: EFFECT_NONE)
    int monsterEffectTurns;
};

class CardUseThrows : public CardUseRules, public ::testing::WithParamInterface<ThrowCase> {};

}  // namespace

TEST_P(CardUseThrows, TheAmountTheTargetAndTheEffect) {
    const ThrowCase& c = GetParam();
    eng::RefPtr<RegionClass> player = battleAdventurer(c.playerAtk, 30, 0);
    ASSERT_TRUE(player);
    player->setHp(c.playerHp);
    eng::RefPtr<Monster> monster = monsterWith(c.monsterDef, c.monsterMrg, c.monsterHp);
    ASSERT_TRUE(monster);
    // The expected damage is worked out from this attack alone, so any bonus to the total would
    // spoil every sum in the table.
    ASSERT_EQ(player->getTotalAtk(), c.playerAtk);
    eng::RefPtr<Card> thrown = owned(c.card, 300, 1);
    ASSERT_TRUE(thrown);

    // Calls the rule by itself, without UsingCard, so no deck or scene is needed here.
    CardUse::applyThrow(thrown.get(), player.get(), monster.get());
    EXPECT_EQ(player->getHp(), c.expectPlayerHp);
    EXPECT_EQ(monster->getHp(), c.expectMonsterHp);
    // An impossible turn count, so a missing effect fails the comparison below instead of passing
    // as 0 turns.
    int turns = -99;
    for (const auto& e : monster->getStatusEffects())
        if (e->getType() == c.monsterEffect) turns = e->getTurn();
    if (c.monsterEffect != EFFECT_NONE) {
        EXPECT_EQ(turns, c.monsterEffectTurns);
    } else {
        // Stricter than looking for one type: the monster must carry no effect at all.
        EXPECT_TRUE(monster->getStatusEffects().empty());
    }
}

// Worked sums: PowerfulBlow does 5 + 6 - 3 = 8, so 20 becomes 12. ThunderboltResisted halves 21 to
// 10 and takes off resistance 4, so 21 - 6 = 15. BoneBreak does 1 + 6 - 2 = 5, so 14 becomes 9.
// The lambda turns each row's name into the test's name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cards, CardUseThrows,
    ::testing::Values(
        // 5 + the user's attack 6, physical, against defence 3
        ThrowCase{"PowerfulBlow", 2000, 6, 30, 3, 0, 20, 30, 12, EFFECT_NONE, 0},
        // half of the 20 lost hit points
        ThrowCase{"FirstAid", 2050, 6, 10, 3, 0, 20, 20, 20, EFFECT_NONE, 0},
        // half of the monster's 21 hp, magical, no resistance: 10
        ThrowCase{"Thunderbolt", 2103, 6, 30, 3, 0, 21, 30, 11, EFFECT_NONE, 0},
        // resistance takes its part of the magic
        ThrowCase{"ThunderboltResisted", 2103, 6, 30, 3, 4, 21, 30, 15, EFFECT_NONE, 0},
        // the steak feeds the monster (up to its total) and stuns it a turn
        ThrowCase{"Steak", 4001, 6, 30, 0, 0, 4, 30, 14, EFFECT_STUN, 1},
        // 1 + attack 6 against defence 2, and a stun of 2 turns
        ThrowCase{"BoneBreak", 2003, 6, 30, 2, 0, 14, 30, 9, EFFECT_STUN, 2},
        // Soul cutter: its own 5 + 6 past defence 3, then the attack again through any defence
        ThrowCase{"SoulCutter", 2001, 6, 30, 9, 0, 20, 30, 14, EFFECT_NONE, 0}),
    [](const ::testing::TestParamInfo<ThrowCase>& test) { return std::string(test.param.name); });

TEST_F(CardUseRules, ASecondStunAddsItsTurnsToTheStunThere) {
    eng::RefPtr<RegionClass> player = battleAdventurer(6, 30, 0);
    eng::RefPtr<Monster> monster = monsterWith(0, 0, 30);
    eng::RefPtr<Card> bone = owned(2003, 300, 0);
    ASSERT_TRUE(player && monster && bone);
    CardUse::ThrowOutcome first = CardUse::applyThrow(bone.get(), player.get(), monster.get());
    EXPECT_EQ(first.newEffect, EFFECT_STUN);
    // Tells the possible rules apart: adding to what is left gives 1 + 2 = 3, while replacing the
    // stun would give 2 and ignoring the passed turn would give 4.
    monster->getStatusEffects().front()->decTurn();  // one turn of it has passed
    CardUse::ThrowOutcome second = CardUse::applyThrow(bone.get(), player.get(), monster.get());
    EXPECT_TRUE(second.stunExtended);
    EXPECT_EQ(second.newEffect, EFFECT_NONE);
    // Still a single effect; the assert also guards the front() calls that follow.
    ASSERT_EQ(monster->getStatusEffects().size(), 1u);
    EXPECT_EQ(monster->getStatusEffects().front()->getTurn(), 3);  // 1 left + 2
    // A level-3 Bone break stuns for int(2 + 0.5 x 2) = 3 more.
    bone->setLevel(3);
    CardUse::applyThrow(bone.get(), player.get(), monster.get());
    EXPECT_EQ(monster->getStatusEffects().front()->getTurn(), 6);
}

// Wear counts up to the durability: 6 + 1 = 7 breaks the first hammer, 4 + 1 = 5 leaves the second
// usable.
TEST_F(CardUseRules, AThrownWeaponAtItsLastPointBreaksAndItsRowGoes) {
    // Real rows with the same ids and counts as the two cards below, because this test reads the
    // table itself, not recorded writes.
    exec(
        "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values (500, 6, 1, 0, "
        "1000, 0, 0)");
    exec(
        "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values (501, 4, 1, 0, "
        "1000, 1, 0)");
    // The cards need a parent in a running scene, since the test later checks that the broken one
    // has left it.
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::RefPtr<RegionClass> player = battleAdventurer(6, 30, 0);
    eng::RefPtr<Monster> monster = monsterWith(0, 0, 40);
    eng::RefPtr<Card> worn = owned(1000, 500, 6);  // War-hammer, durability 7
    eng::RefPtr<Card> fresh = owned(1000, 501, 4);
    ASSERT_TRUE(player && monster && worn && fresh);
    for (auto& c : {worn, fresh}) {
        scene->addChild(c);
        player->getDeck().push_back(c);
    }
    scene->addChild(player);
    scene->addChild(monster);
    runScene(scene);

    worn->UsingCard(player.get(), monster.get(), USE_ON_ROOM);
    EXPECT_EQ(monster->getHp(), 33);  // 7, physical, no defence
    EXPECT_EQ(worn->getCount(), 7);
    EXPECT_TRUE(worn->isDestoryCheck());
    EXPECT_EQ(queryInt("select count(*) from TB_DECK where ID=500"), 0);
    ASSERT_EQ(player->getDeck().size(), 1u);  // gone from the deck
    // The deck and the row change at once, but the card stays on screen while its throw plays, so
    // time must pass before its parent is checked.
    step(1.5);
    EXPECT_FALSE(worn->getParent());  // and from the screen once its throw is shown

    fresh->UsingCard(player.get(), monster.get(), USE_ON_ROOM);
    EXPECT_EQ(queryInt("select COUNT from TB_DECK where ID=501"), 5);  // one more damage point, written
    ASSERT_EQ(player->getDeck().size(), 1u);
    EXPECT_EQ(player->getDeck().back(), fresh);  // back at the end of the deck
}

TEST_F(CardUseRules, ASkillIsNeverUsedUpAndGoesToTheBackOfTheDeck) {
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::RefPtr<RegionClass> player = battleAdventurer(6, 30, 0);
    eng::RefPtr<Monster> monster = monsterWith(0, 0, 40);
    eng::RefPtr<Card> blow = owned(2000, 600, 0);
    eng::RefPtr<Card> other = owned(1001, 601, 0);
    ASSERT_TRUE(player && monster && blow && other);
    player->getDeck() = {blow, other};
    scene->addChild(blow);
    scene->addChild(other);
    scene->addChild(player);
    runScene(scene);
    // Created after the setup, so it records only the writes made by using the card.
    RecordingWriter writer;
    blow->UsingCard(player.get(), monster.get(), USE_ON_ROOM);
    // The skill's row is still updated even though its count stays 0; only a delete would mean it
    // was used up.
    EXPECT_EQ(writer.summary(), (std::vector<std::string>{"update 5 600"}));
    EXPECT_EQ(blow->getCount(), 0);
    ASSERT_EQ(player->getDeck().size(), 2u);
    // The deck began as blow, other; the used skill moves behind the card that was not used.
    EXPECT_EQ(player->getDeck()[0], other);
    EXPECT_EQ(player->getDeck()[1], blow);
}

// Charges count down: the key with 2 keeps its row with 1 left, the key with 1 reaches 0 and loses
// its row and its place in the deck.
TEST_F(CardUseRules, AToolOnItsEventOvercomesItSpendsACharge) {
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::RefPtr<RegionClass> player = battleAdventurer(6, 30, 0);
    eng::RefPtr<DungeonEvent> chest = event(4);  // the Locked Chest takes the Key
    ASSERT_TRUE(chest);
    chest->setBackgroundPath(kRoom);
    eng::RefPtr<Card> key = owned(3002, 700, 2);
    eng::RefPtr<Card> lastKey = owned(3002, 701, 1);
    ASSERT_TRUE(player && key && lastKey);
    player->getDeck() = {key, lastKey};
    scene->addChild(key);
    scene->addChild(lastKey);
    scene->addChild(player);
    runScene(scene);
    RecordingWriter writer;
    key->UsingCard(player.get(), chest.get(), USE_ON_ROOM);
    EXPECT_TRUE(chest->isOvercome());
    EXPECT_EQ(key->getCount(), 1);
    // The chest is already overcome by the first key, yet this use still spends the last charge.
    lastKey->UsingCard(player.get(), chest.get(), USE_ON_ROOM);
    EXPECT_EQ(writer.summary(), (std::vector<std::string>{"update 5 700", "delete 5 701"}));
    ASSERT_EQ(player->getDeck().size(), 1u);
    EXPECT_EQ(player->getDeck()[0], key);
}

TEST_F(CardUseRules, EquippingOverAHeldWeaponSendsTheOldOneToTheBackOfTheDeck) {
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::RefPtr<RegionClass> player = battleAdventurer(0, 30, 0);
    eng::RefPtr<Card> hammer = owned(1000, 800, 0);
    eng::RefPtr<Card> held = owned(1001, 801, 2);
    eng::RefPtr<Card> blow = owned(2000, 802, 0);
    ASSERT_TRUE(player && hammer && held && blow);
    // The held weapon starts in its slot form, as an equipped card would, so the later PANEL_CARD
    // check shows that it was turned back.
    held->selfConvertSlotSprite();
    player->setLeftHand(held);
    player->getDeck() = {hammer, blow};
    for (auto& c : {hammer, held, blow}) scene->addChild(c);
    scene->addChild(player);
    runScene(scene);
    RecordingWriter writer;

    // No target is passed, as the card goes to the adventurer's own hand.
    hammer->UsingCard(player.get(), nullptr, USE_LEFT_HAND);
    EXPECT_EQ(player->getLeftHand(), hammer.get());
    EXPECT_EQ(hammer->getSelector(), PANEL_SLOT);
    ASSERT_EQ(player->getDeck().size(), 2u);
    EXPECT_EQ(player->getDeck()[0], blow);
    EXPECT_EQ(player->getDeck()[1], held);  // the old weapon, with its full face again
    EXPECT_EQ(held->getSelector(), PANEL_CARD);
    // The adventurer's own attack is 0, so 7 is the hammer's alone: the replaced weapon no longer
    // counts.
    EXPECT_EQ(player->getTotalAtk(), 7);
    EXPECT_TRUE(writer.writes().empty());  // equipping writes nothing
}

// Food passes through the hand without staying: the held weapon goes to the deck, the steak is
// consumed, and the slot ends up empty.
TEST_F(CardUseRules, EatingFromTheLeftSlotHealsAndReturnsTheCardHeldThere) {
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::RefPtr<RegionClass> player = battleAdventurer(0, 30, 0);
    eng::RefPtr<Card> steak = owned(4001, 900, 1);
    eng::RefPtr<Card> held = owned(1001, 901, 0);
    ASSERT_TRUE(player && steak && held);
    player->setHp(12);
    player->setLeftHand(held);
    player->getDeck() = {steak};
    for (auto& c : {steak, held}) scene->addChild(c);
    scene->addChild(player);
    runScene(scene);
    RecordingWriter writer;

    steak->UsingCard(player.get(), nullptr, USE_LEFT_HAND);
    // The steak gives 10 hit points, 12 + 10 = 22, below the total of 30, so no cap comes into
    // play.
    EXPECT_EQ(player->getHp(), 22);
    EXPECT_EQ(player->getLeftHand(), nullptr);
    ASSERT_EQ(player->getDeck().size(), 1u);
    EXPECT_EQ(player->getDeck()[0], held);
    EXPECT_EQ(writer.summary(), (std::vector<std::string>{"delete 5 900"}));
    // As with a broken weapon, the eaten card leaves the scene only after a short delay.
    step(0.6);
    EXPECT_FALSE(steak->getParent());
}

TEST_F(CardUseRules, FoodGoesIntoAHandOnlyBelowFullHealthAndNeverInARoom) {
    eng::RefPtr<RegionClass> player = battleAdventurer(0, 30, 0);
    eng::RefPtr<Card> steak = owned(4001, 900, 1);
    eng::RefPtr<Card> hammer = owned(1000, 901, 0);
    eng::RefPtr<Card> blow = owned(2000, 902, 0);
    ASSERT_TRUE(player && steak && hammer && blow);
    EXPECT_FALSE(CardUse::canEquip(steak.get(), player.get(), false));  // full
    EXPECT_TRUE(CardUse::canEquip(hammer.get(), player.get(), false));
    EXPECT_FALSE(CardUse::canEquip(blow.get(), player.get(), false));  // no hand part
    // One point under the total of 30 is the edge: any missing health is enough for food to be
    // accepted.
    player->setHp(29);
    EXPECT_TRUE(CardUse::canEquip(steak.get(), player.get(), false));
    EXPECT_FALSE(CardUse::canEquip(hammer.get(), player.get(), true));  // in a room
}

// The coin decides only at equal speeds, where 1 lets the adventurer go first and 0 the monster.
// At 3 against 4 a coin of 1 doesn't help. A self cast, or a room without a monster, puts the
// adventurer first even at 1 against 9.
TEST(SpeedOrder, TheFasterMovesFirstACoinOnEqualSpeedAndSelfCastsAlwaysFirst) {
    struct Case {
        bool monsterRoom, throwSelf;
        int player, monster, coin;
        bool first;
    } cases[] = {
        {true, false, 4, 3, 0, true},  {true, false, 3, 4, 1, false}, {true, false, 3, 3, 1, true},
        {true, false, 3, 3, 0, false}, {true, true, 1, 9, 0, true},   {false, false, 1, 9, 0, true},
    };
    // The failure message carries the speeds and the coin, since all rows share one expectation.
    for (const Case& c : cases)
        EXPECT_EQ(ExchangeResolver::playerMovesFirst(c.monsterRoom, c.throwSelf, c.player, c.monster, c.coin),
                  c.first)
            << c.player << " vs " << c.monster << " coin " << c.coin;
}
