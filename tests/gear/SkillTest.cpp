/*
 * Checks gear passives and active skills by building each one directly or loading its gear,
 * applying it to two fighters and reading back hit points, labels, status effects and card wear.
 * Triggers run either straight through activationTrigger or through the fighter that wears the
 * gear, which picks those matching the given moment. The order of fighters matters: the owner
 * comes first and its opponent second, and flags in the trigger choose which of them is sampled
 * and which is changed. Turn skills count up to a maximum and drop back to -1 once spent.
 */
#include "cards/CardsGameFixture.h"

#include "battle/DungeonEvent.h"
#include "battle/RegionClass.h"
#include "db/Account.h"

#include "gear/PassivePass.h"
#include "gear/PassiveStat.h"
#include "gear/PassiveStatStatic.h"
#include "gear/PassiveTrigger.h"
#include "gear/SkillActive.h"

#include <algorithm>

// The gear skills: stat bonuses, turn counting, the triggered passives on
// both fighters and the effects of the active skills.

namespace {

class SkillTest : public CardsGameTest {
protected:
    // Builds a turn-end trigger with a stat part only; its effect part is EFFECT_NONE. The
    // arguments are not in the order of PassiveTrigger::create, which takes the amount before the
    // target stat. With minus set the amount is taken away, otherwise it is added, and with
    // multiply set it becomes a factor on the sampled stat.
    static eng::RefPtr<PassiveTrigger> trigger(TargetStat target, bool onOpponent, float normal, bool minus,
                                               TargetStat sample = STAT_NONE, bool sampleOpponent = false,
                                               bool multiply = false) {
        return PassiveTrigger::create(1, "test", TRIGGER_TURN_END, normal, target, onOpponent, sample,
                                      sampleOpponent, multiply, minus, EFFECT_NONE, 0.0f, 0, false, STAT_NONE,
                                      false, false);
    }
};

TEST_F(SkillTest, ABonusCountsForItsOwnStatAndAllStatsForAllButSpeed) {
    struct Case {
        Selector_Stat own;
        Selector_Stat asked;
        int value;
    } cases[] = {
        {SELECT_ATK, SELECT_ATK, 3}, {SELECT_ATK, SELECT_MGC, 0}, {SELECT_ALL, SELECT_HP, 3},
        {SELECT_ALL, SELECT_DEF, 3}, {SELECT_ALL, SELECT_MRG, 3}, {SELECT_ALL, SELECT_ATK, 3},
        {SELECT_ALL, SELECT_MGC, 3}, {SELECT_ALL, SELECT_SPD, 0}, {SELECT_SPD, SELECT_SPD, 3},
    };
    for (const Case& c : cases) {
        // The value 3 lies inside the range 1 to 5, so the fallback to the minimum cannot disturb
        // the result and a 0 can only come from the selector.
        EXPECT_EQ(PassiveStat::create(0, 0, 3, c.own, 3, 1, 5)->getStat(c.asked), c.value)
            << c.own << "/" << c.asked;
        // The static bonus has no range to roll in, but must answer the same selectors with the
        // same values.
        EXPECT_EQ(PassiveStatStatic::create(0, "x", 3, c.own)->getStat(c.asked), c.value);
    }
}

TEST_F(SkillTest, ARollOutsideItsRangeFallsBackToTheMinimum) {
    // The range is 5 to 8 with both ends included. The initial -1 is outside it, yet creating the
    // bonus logs no error; only setStat does.
    auto stat = PassiveStat::create(-1, 10, 4, SELECT_HP, -1, 5, 8);
    stat->setStat(8);
    EXPECT_EQ(stat->getStat(), 8);
    EXPECT_FALSE(logContains("stat init error."));
    // A value above the range is not clamped to the nearest end: 9 becomes 5, not 8.
    stat->setStat(9);
    EXPECT_EQ(stat->getStat(), 5);
    stat->setStat(4);
    EXPECT_EQ(stat->getStat(), 5);
    EXPECT_EQ(countLog("stat init error."), 2);
}

TEST_F(SkillTest, TurnSkillsChargeUpToTheirMaximum) {
    // The count starts at -1, so five calls bring it to 4, still one short of the maximum of 5.
    auto pass = PassivePass::create(-1, 0, "DIGG KIT", 1, -1, 5);
    for (int i = 0; i < 5; ++i) {
        pass->addTurn();
        EXPECT_FALSE(pass->runableSkill()) << i;
    }
    pass->addTurn();  // the sixth call from -1
    EXPECT_TRUE(pass->runableSkill());
    // A further call on a full skill must neither pass the maximum nor wrap round, so the count
    // stays at 5.
    pass->addTurn();
    EXPECT_EQ(pass->getTurn(), 5);
    EXPECT_TRUE(pass->runableSkill());

    // Even without an event the pass is spent: its count returns to -1, and charging again takes
    // six calls.
    DungeonEvent::successDungeonPass(nullptr, pass.get());
    EXPECT_EQ(pass->getTurn(), -1);
    EXPECT_FALSE(pass->runableSkill());
}

TEST_F(SkillTest, AnHpTriggerCancelsTheDefenceOfItsTarget) {
    auto owner = TestFighter::create(0, 0, 30, 0, 0);
    auto target = TestFighter::create(0, 0, 30, 4, 0);
    // The fraction is cut off, not rounded, so 7.9 takes 7. The target's defence of 4 does not
    // soften it: 30 - 7 = 23, where a defended hit would leave 26.
    auto t = trigger(STAT_HP, true, 7.9f, true);
    t->activationTrigger(owner.get(), target.get());
    EXPECT_EQ(target->getHp(), 23);
    ASSERT_EQ(target->shown.size(), 1u);
    EXPECT_EQ(target->shown[0], std::make_pair(static_cast<int>(CHARACTER_TAG_LABEL_HP), -7));
    EXPECT_EQ(owner->getHp(), 30);

    // Added, on the owner: 'Super Regeneration' heals 3 up to the total.
    owner->setHp(28);
    trigger(STAT_HP, false, 3.0f, false)->activationTrigger(owner.get(), target.get());
    EXPECT_EQ(owner->getHp(), 30);
    ASSERT_EQ(owner->shown.size(), 1u);
    // The label shows the full 3 although only 2 points fitted under the total of 30.
    EXPECT_EQ(owner->shown[0].second, 3);

    // Multiplied by a sample of the opponent: 0.3 x its current 23 hp.
    trigger(STAT_HP, true, 0.3f, true, STAT_HP, true, true)->activationTrigger(owner.get(), target.get());
    // 0.3 x 23 is 6.9, which is cut to 6 and leaves 17. Sampling the full 30 would have taken 9.
    EXPECT_EQ(target->getHp(), 23 - 6);
}

TEST_F(SkillTest, WeaponBreakWearsTheAttackersWeapon) {
    auto monster = TestFighter::create(0, 0, 30, 0, 0);
    auto player = TestFighter::create(0, 0, 30, 0, 0, 3, 0);
    auto weapon = loadCard(1000);
    auto shield = loadCard(1003);
    player->setLeftHand(weapon);
    player->setRightHand(shield);
    auto heart = loadGear(25);  // Iron Heart: weapon break by 2 when attacked
    monster->setGearBody(heart);
    // Taken after the cards are in hand, so refreshes caused by equipping are not mistaken for the
    // trigger's own.
    int refreshes = player->labelRefreshes;
    // The monster wears the gear and is therefore the owner; the player is passed as the opponent
    // whose weapon suffers.
    monster->runPassiveTrigger(player.get(), TRIGGER_ATTACKED);
    EXPECT_EQ(weapon->getCount(), 2);
    EXPECT_EQ(shield->getCount(), 0);
    EXPECT_GT(player->labelRefreshes, refreshes);
    monster->runPassiveTrigger(player.get(), TRIGGER_ATTACK);  // nothing fires on 40
    monster->runPassiveTrigger(player.get(), TRIGGER_TURN_END);
    EXPECT_EQ(weapon->getCount(), 2);
}

TEST_F(SkillTest, TheEffectPartAddsAStatusAndAlwaysRefreshes) {
    auto owner = TestFighter::create(0, 0, 30, 0, 0);
    auto opponent = TestFighter::create(0, 0, 30, 0, 0);
    // The stat part is empty, and everything after EFFECT_POISON describes the effect: factor 0.5,
    // three turns, laid on the opponent, with the opponent's HP as the sample to multiply.
    auto poison =
        PassiveTrigger::create(2, "venom", TRIGGER_TURN_END, 0.0f, STAT_NONE, false, STAT_NONE, false, false,
                               false, EFFECT_POISON, 0.5f, 3, true, STAT_HP, true, true);
    poison->activationTrigger(owner.get(), opponent.get());
    ASSERT_EQ(opponent->getStatusEffects().size(), 1u);
    EXPECT_EQ(opponent->getStatusEffects()[0]->getStat(), 15);  // 0.5 x the opponent's 30 hp
    EXPECT_EQ(opponent->getStatusEffects()[0]->getTurn(), 3);
    EXPECT_EQ(opponent->getStatusEffects()[0]->getType(), EFFECT_POISON);
    // Index 1 asks for the effect's amount, 0.5 x 30 = 15, while index 2 gives 0 for this trigger.
    EXPECT_FLOAT_EQ(poison->getResultStat(opponent.get(), 1), 15.0f);
    EXPECT_FLOAT_EQ(poison->getResultStat(opponent.get(), 2), 0.0f);

    // No effect and no stat part: the effect side is still refreshed.
    int before = owner->labelRefreshes;
    // The helper directs the effect part at the owner, so the owner is the one refreshed, and
    // exactly once.
    trigger(STAT_NONE, false, 1.0f, false)->activationTrigger(owner.get(), opponent.get());
    EXPECT_EQ(owner->labelRefreshes, before + 1);
    EXPECT_TRUE(owner->getStatusEffects().empty());
}

TEST_F(SkillTest, TheShuffleTriggerLeavesTheFightersAlone) {
    auto hat = loadGear(51);  // Magic Hat: 'suffle'
    ASSERT_NE(hat->getPassiveTrigger(), nullptr);
    // The shuffle is told apart by its ID, not by a stat or effect of its own.
    EXPECT_EQ(hat->getPassiveTrigger()->getID(), PassiveTrigger::SHUFFLE_TRIGGER_ID);
    auto player = TestFighter::create(0, 0, 30, 0, 0, 3, 0);
    auto monster = TestFighter::create(0, 0, 30, 0, 0);
    player->setGearHead(hat);
    // On the adventurer's own gear its opponent is a monster: nothing happens.
    player->runPassiveTrigger(monster.get(), TRIGGER_TURN_END);
    EXPECT_EQ(monster->getHp(), 30);
    // Ordinary triggers refresh the effect side even when they do nothing, so zero on both
    // fighters shows that the shuffle takes a separate path.
    EXPECT_EQ(player->labelRefreshes, 0);
    EXPECT_EQ(monster->labelRefreshes, 0);
}

TEST_F(SkillTest, TheShuffleTriggerShufflesTheAdventurersCardRow) {
    // A real adventurer is needed here because the shuffle works on its deck, which must be filled
    // before the trigger runs.
    auto player =
        RegionClass::create(0, 0, "Babarian", 5, 0, 30, 0, 0, 3, CLASS_BARBARIAN, "character/baba/", 30);
    ASSERT_TRUE(player);
    std::vector<int> before;
    // The IDs are in ascending order so that the sorted result can later be compared with this
    // list directly.
    for (int id : {1000, 1001, 1002, 1003, 1004, 1005, 2000, 2001, 2002, 2003}) {
        player->getDeck().push_back(loadCard(id));
        before.push_back(id);
    }
    auto monster = TestFighter::create(0, 0, 30, 0, 0);
    monster->setGearHead(loadGear(51));  // Magic Hat: 'suffle' at every turn end
    monster->runPassiveTrigger(player.get(), TRIGGER_TURN_END);
    std::vector<int> after;
    for (auto& card : player->getDeck()) after.push_back(card->getRefID());
    EXPECT_NE(after, before);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);  // the same cards, in another order
    // The shuffle also animates the cards. Adding up two of them lets either one prove it, without
    // requiring both to move.
    EXPECT_GT(
        player->getDeck()[0]->getNumberOfRunningActions() + player->getDeck()[5]->getNumberOfRunningActions(),
        0);
    EXPECT_EQ(monster->getHp(), 30);
    // The account is a singleton that would outlive this test, so it is dropped before the next
    // one starts.
    Account::destroyInstance();
}

TEST_F(SkillTest, APassOvercomesTheEventAndSpendsItsCharge) {
    auto rows = db()->select("select * from TB_D_EVENT where ID=4", DUNGEON_EVENT_DEFINE);
    ASSERT_TRUE(rows);
    auto chest = rows->front().cast<DungeonEvent>();
    auto charm = loadGear(22);  // KEY KIT passes event 4
    auto* pass = dynamic_cast<PassivePass*>(charm->getTurnSkill());
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->getTargetID(), chest->getRefID());
    // The charge is set by hand in place of repeated addTurn calls, so that the drop to -1 below
    // is visible.
    pass->setTurn(5);
    DungeonEvent::successDungeonPass(chest.get(), pass);
    EXPECT_TRUE(chest->isOvercome());
    EXPECT_EQ(pass->getTurn(), -1);
    EXPECT_EQ(chest->rewardCount(), 3);  // the key's way: one more gold
}

TEST_F(SkillTest, ActiveSkillsHurtTheMonsterOrHealTheAdventurer) {
    struct Case {
        Active_type type;
        int stat;
        int monsterHp;  // a monster of 30 hp, defence 9, resistance 2
        int playerHp;   // an adventurer at 10 of 30
        // What applyToFighters returns: true when a fighter was affected. Shuffling and equipping
        // return false and leave both fighters as they were.
        bool acted;
    } cases[] = {
        {ACTIVE_PHYSICAL, 12, 27, 10, true},     {ACTIVE_MAGICAL, 5, 27, 10, true},
        {ACTIVE_PIERCE, 5, 25, 10, true},  // defence ignored
        {ACTIVE_HEAL, 10, 30, 20, true},         {ACTIVE_SHUFFLE, 0, 30, 10, false},
        {ACTIVE_EQUIP_WEAPON, 5, 30, 10, false},
    };
    // Physical damage is reduced by defence, 12 - 9 = 3, and magical damage by resistance, 5 - 2 =
    // 3, so both leave 27. Piercing takes its full 5 and leaves 25. Healing raises the adventurer
    // from 10 to 20.
    for (const Case& c : cases) {
        auto monster = TestFighter::create(0, 0, 30, 9, 2);
        auto player = TestFighter::create(0, 0, 30, 0, 0, 3, 0);
        // Lowered from 30 so that a heal of 10 has room below the total and shows in full.
        player->setHp(10);
        auto skill = SkillActive::create(-1, 0, "skill", c.stat, 15, 15, c.type);
        EXPECT_EQ(skill->applyToFighters(player.get(), monster.get()), c.acted) << c.type;
        EXPECT_EQ(monster->getHp(), c.monsterHp) << c.type;
        EXPECT_EQ(player->getHp(), c.playerHp) << c.type;
    }
    // A damage skill with no monster in the room is spent with no effect.
    auto player = TestFighter::create(0, 0, 30, 0, 0, 3, 0);
    EXPECT_FALSE(SkillActive::create(-1, 1, "Pierce", 5, 15, 15, ACTIVE_PIERCE)
                     ->applyToFighters(player.get(), nullptr));
}

// The texts are compared letter by letter, closing newline included, so any rewording has to be
// matched here. The value appears for damage and healing, while the shuffle text carries no
// number.
TEST_F(SkillTest, DetailTextsNameTheSkillsValue) {
    EXPECT_EQ(SkillActive::create(-1, 1, "Pierce", 5, -1, 15, ACTIVE_PIERCE)->getDetailText(),
              "Give defense Ignore damage to opponent by 5.\n");
    EXPECT_EQ(SkillActive::create(-1, 2, "Heal", 10, -1, 15, ACTIVE_HEAL)->getDetailText(),
              "Recover my own HP by 10.\n");
    EXPECT_EQ(SkillActive::create(-1, 0, "Shake", 0, -1, 15, ACTIVE_SHUFFLE)->getDetailText(),
              "Shuffle the your deck.\n");
    EXPECT_STREQ(PassivePass::getDetailText(1), "Unlock the box without a key.\n");
    EXPECT_STREQ(PassivePass::getDetailText(9), "");
    EXPECT_STREQ(PassiveTrigger::getTriggerWords(TRIGGER_ATTACKED), "everytime you are attacked");
    EXPECT_STREQ(PassiveStat::getSelectorWords(SELECT_ALL), "All stats + ");
}

}  // namespace
