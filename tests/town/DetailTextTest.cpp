/*
 * Checks the strings that wrap and compose the detail views, with no scene, database or pictures
 * involved. The wrapping helpers come first, then the builders that return sentences as lists of
 * pieces, and last the composers that join hand lines, throws, gear and triggers into finished
 * text. Most tests are tables whose rows pair arguments with the exact expected string, so a
 * changed space or line break fails a row. The composed texts depend on the wrapping rules, so a
 * change there shows up in the later tests too.
 */
#include "town/DetailText.h"
#include "town/TextWrap.h"

#include "cards/Handable.h"
#include "cards/Throwable.h"
#include "gear/Gear.h"
#include "gear/PassivePass.h"
#include "gear/PassiveStat.h"
#include "gear/PassiveStatStatic.h"
#include "gear/PassiveTrigger.h"
#include "gear/SkillActive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The composed words of the detail views, checked without pictures.

namespace {

// The indent counts toward the width of the first line, which is why indented sentences break
// earlier than the same words without it.
const std::string kIndent(13, ' ');

// A word counts with the space after it, except the last word. In "aa bb cc" at 6, "aa " is 3 and
// "bb " makes 6, so the break comes before bb. In "aaa bbb" at 8 the last word adds just 3, giving
// 7, and the line holds.
TEST(TextWrap, BreaksBeforeTheWordThatReachesTheWidthKeepingItsQuirks) {
    struct Case {
        const char* text;
        int width;
        const char* wrapped;
    } cases[] = {
        {"aaa bbb", 5, "aaa \nbbb"},            // the space stays before the break
        {"aaa bbb", 8, "aaa bbb"},              // 7 characters stay on one line
        {"aaa bbb", 7, "aaa \nbbb"},            // reaching the width is enough
        {"aa bb cc", 6, "aa \nbb cc"},          // a new line counts its first word without its space
        {"abcdefgh xy", 5, "\nabcdefgh \nxy"},  // a first word that alone reaches it: a leading break
        {"abc", 3, "\nabc"},                    // the last word alone, too
        {"", 34, ""},
        {"one two three four five six seven eight", 34, "one two three four five six \nseven eight"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(automaticNewLineString(" ", c.text, c.width), c.wrapped) << c.text << " @" << c.width;
    // The separator is any text, and it is replaced by one space.
    EXPECT_EQ(automaticNewLineString("--", "ab--cd", 10), "ab cd");
}

// Pieces are never split, unlike the words above. In the second case three pieces make 30
// characters and "01234" would make 35, which reaches the limit, so it opens the new line and
// "abc" follows it.
TEST(TextWrap, PiecesBreakWholeBeforeThePieceThatReachesTheLimit) {
    EXPECT_EQ(wrapPieces({"Give ", "damage ", "to opponent ", "by 3 "}, 35), "Give damage to opponent by 3 ");
    EXPECT_EQ(wrapPieces({"0123456789", "0123456789", "0123456789", "01234", "abc"}, 35),
              "012345678901234567890123456789\n01234abc");
    // An empty piece adds no length, so the break comes from "x" reaching 1 on its own.
    EXPECT_EQ(wrapPieces({"", "x"}, 1), "\nx");
}

// Damage is taken from the physical value first and the rest from the magic one: 6 on 5/3 shows -5
// and then -1, while 3 on 5/3 stays wholly on the physical line. A value of zero gives no line and
// is not counted in lines.
TEST(DetailText, HandLinesShowWhatDamageWearsPhysicalFirst) {
    struct Case {
        int phy, mgc;
        HandableType type;
        int count;
        const char* text;
        int lines;
    } cases[] = {
        {5, 3, HAND_WEAPON, 6, "Attack +5(-5)\nM.Attack +3(-1)\n", 2},
        {5, 3, HAND_WEAPON, 0, "Attack +5\nM.Attack +3\n", 2},
        {5, 3, HAND_WEAPON, 3, "Attack +5(-3)\nM.Attack +3\n", 2},
        {0, 3, HAND_WEAPON, 2, "M.Attack +3(-2)\n", 1},
        {4, 0, HAND_SHIELD, 0, "Defense +4\n", 1},
        {4, 2, HAND_SHIELD, 5, "Defense +4(-4)\nM.Defense +2(-1)\n", 2},
        {0, 0, HAND_HEAL, 0, "", 0},
        {7, 0, HAND_HEAL, 0, "HP +7\n", 1},
        {2, 1, HAND_TOOL, 5, "Attack +2\nM.Attack +1\n", 2},  // tools do not wear
    };
    for (const Case& c : cases) {
        Handable hand(c.phy, c.mgc, c.type);
        // Starting at -1 shows that handLines writes the count even when the text is empty, as in
        // the heal row that expects 0.
        int lines = -1;
        EXPECT_EQ(DetailText::handLines(hand, c.count, lines), c.text) << c.phy << "/" << c.mgc;
        EXPECT_EQ(lines, c.lines) << c.phy << "/" << c.mgc;
    }
}

// Joins without adding anything, so the spaces in the expected sentences must come from the pieces
// themselves.
std::string joined(const std::vector<std::string>& pieces) {
    std::string s;
    for (auto& p : pieces) s += p;
    return s;
}

// With factor set, 1.5 is worded as 150%; without it the plain number appears, with a plus sign
// when it is followed by a sampled stat. A sample of 0 leaves the "of ..." part out. Target 10
// reads as damage or HEAL depending on minus.
TEST(DetailText, MainSentencesFollowTheWordTables) {
    struct Case {
        int target;
        bool minus, opponent;
        int sample;
        bool sampleOpponent, factor;
        float normal;
        const char* skill;
        const char* text;
    } cases[] = {
        {10, true, true, 20, false, true, 1.5f, "physical ",
         "Give physical damage to opponent by 150% of my own attack power"},
        {22, true, true, 0, false, false, 3, "", "Decrease to opponent's defense by 3 "},
        {10, false, false, 0, false, false, 4, "magical ", "Give HEAL to myself by 4 "},
        {20, false, false, 12, true, false, 2, "",
         "Increase to my own attack power by +2 of opponent's max HP"},
        {21, true, true, 0, false, false, 2, "", "Give damage to opponent's weapon by 2 "},
        {24, false, false, 0, false, false, 1, "", "Give repair to my own gear by 1 "},
        {31, true, true, 0, false, false, 2, "", "Give to opponent's wand damage by 2 "},
        {33, true, true, 0, false, false, 2, "", "Give damage to opponent's magic shield by 2 "},
        {40, true, true, 0, false, false, 1, "", "Decrease to opponent's dexterity by 1 "},
        {99, true, true, 0, false, false, 1, "", "by 1 "},
    };
    for (const Case& c : cases) {
        auto pieces = DetailText::mainPieces(c.target, c.minus, c.opponent, c.sample, c.sampleOpponent,
                                             c.factor, c.normal, c.skill);
        // The list keeps its seven places whatever the words are. Target 99 has no words in the
        // table and still returns seven pieces, which join to just "by 1 ".
        EXPECT_EQ(pieces.size(), 7u);
        EXPECT_EQ(joined(pieces), c.text) << c.target;
    }
}

// The number before the turns is the effect's value. Damage and heals word it "per turn", the stat
// changes word it without that, and stun leaves it out: its row passes 9 and the 9 never appears.
TEST(DetailText, EffectSentencesFollowTheWordTables) {
    struct Case {
        int effect;
        bool opponent;
        int value, turns;
        const char* text;
    } cases[] = {
        {15, true, 4, 3, "Give poison damage to opponent by 4 per turn for 3 turns"},
        {14, true, 9, 2, "Give stun to opponent for 2 turns"},
        {10, false, 2, 3, "Give BUFF on my own attack power by 2 for 3 turns"},
        {13, true, 1, 2, "Give DEBUFF on to opponent's defense by 1 for 2 turns"},
        {17, false, 5, 1, "Give heals to myself by 5 per turn for 1 turns"},
        {23, true, 3, 4, "Give DEBUFF on to opponent's magic resistance by 3 for 4 turns"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joined(DetailText::effectPieces(c.effect, c.opponent, c.value, c.turns)), c.text)
            << c.effect;
}

TEST(DetailText, ThrowSentencesUseTheLevelledValuesAndTheIndent) {
    // Poisoning at level 3: 1 + 1 x 2 = 3 of the attack, poison 3 + 2 for 2 + 1 turns.
    Throwable poisoning(THROW_SLASH, 1.0f, STAT_HP, true, STAT_ATK, false, false, true, EFFECT_POISON, 3, 2,
                        true, SKILL_PHYSICAL, 1.0f, 1.0f, 0.5f);
    // These breaks fit a width of 34. The indent, "Give " and "physical " make 27, and "damage "
    // brings the count to 34, so it moves down. The effect sentence starts a fresh line without an
    // indent.
    EXPECT_EQ(DetailText::throwSentences(poisoning, 3, true),
              kIndent + "Give physical \ndamage to opponent by +3 of my \nown attack power\n" +
                  "Give poison damage to opponent \nby 5 per turn for 3 turns");
    // With nothing before it, the effect sentence takes the indent itself.
    Throwable stun(THROW_NORMAL, 0.0f, STAT_HP, true, STAT_NONE, false, false, true, EFFECT_STUN, 0, 1, true,
                   SKILL_PHYSICAL, 0.0f, 0.0f, 0.0f);
    // The indent decides the break: 13 and "Give stun to " make 26, and "opponent " would pass 34.
    // Without the indent the whole sentence is 33 characters and stays on one line.
    EXPECT_EQ(DetailText::throwSentences(stun, 1, true), kIndent + "Give stun to \nopponent for 1 turns");
    EXPECT_EQ(DetailText::throwSentences(stun, 1, false), "Give stun to opponent for 1 turns");
}

Gear plainGear(int id, int stat) {
    return Gear(id, 0, "Test", stat, GEAR_ARTIFACT, 5, 0, "ring1", 0, false);
}

TEST(DetailText, GearTextListsSkillTriggerDefenceAndBonuses) {
    Gear offered = plainGear(-1, 0);
    EXPECT_EQ(DetailText::composeGear(offered), "???");  // an item on offer: bonuses not rolled yet

    Gear owned = plainGear(42, 2);
    owned.setTurnSkill(SkillActive::create(1, 2, "Heal", 10, 0, 15, ACTIVE_HEAL));
    // The text reads "Attack + 4" although the stat is created with "ATTACK + ", so the name given
    // here is not copied as it stands.
    owned.setPassiveStat(PassiveStatStatic::create(1, "ATTACK + ", 4, SELECT_ATK));
    // Of the numbers 7, 5 and 9, the text shows the 7.
    owned.addPassiveStat(PassiveStat::create(42, 3, 5, SELECT_HP, 7, 5, 9));
    owned.addPassiveStat(PassiveStat::create(42, 4, 5, SELECT_ALL, 1, 1, 2));
    EXPECT_EQ(DetailText::composeGear(owned),
              "Heal - \nRecover my own HP by 10.\nDefense + 2\nAttack + 4\nMax HP + 7\nAll stats + 1\n");

    Gear digger = plainGear(-1, 0);
    digger.setTurnSkill(PassivePass::create(1, 0, "DIGG KIT", 0, 0, 3));
    EXPECT_EQ(DetailText::composeGear(digger), "DIGG KIT - \nFix the blocked road without \npenalty.\n???");
}

TEST(DetailText, TriggerSentencesWrapByWholePieces) {
    // Both halves are worded: the 2 is the damage to the weapon, then 3 per turn for 2 turns is
    // the bleeding. The line about being attacked comes last, from the trigger kind.
    auto trigger =
        PassiveTrigger::create(1, "weapon break", TRIGGER_ATTACKED, 2, STAT_BREAK_WEAPON, true, STAT_NONE,
                               false, false, true, EFFECT_BLEEDING, 3, 2, true, STAT_NONE, false, false);
    EXPECT_EQ(DetailText::triggerText(*trigger),
              "weapon break - \nGive damage to opponent's weapon \nby 2 \n"
              "Give bleeding damage to opponent \nby 3 per turn for 2 turns\n"
              "everytime you are attacked\n");
    // A trigger value without words shows only the name.
    trigger->setTrigger(static_cast<Trigger>(5));
    EXPECT_EQ(DetailText::triggerText(*trigger), "weapon break - \n");
}

}  // namespace
