/*
 * Turns the numbers of a card or gear into the text of its detail face. composeCard and
 * composeGear go through the parts the item has and append them in a fixed order. Their sentences
 * come from mainPieces and effectPieces, which return word groups in reading order, so that card
 * throws can join them and gear passives can hand them to wrapPieces. Small tables translate the
 * stat, effect and sample codes and give an empty string for an unknown code, so a missing word
 * drops out of the sentence instead of stopping it.
 */
#include "town/DetailText.h"

#include "cards/Card.h"
#include "cards/Handable.h"
#include "cards/Throwable.h"
#include "gear/Gear.h"
#include "gear/PassivePass.h"
#include "gear/PassiveStat.h"
#include "gear/PassiveTrigger.h"
#include "gear/SkillActive.h"
#include "town/TextWrap.h"

#include <algorithm>

namespace {

// The two limits belong to different wrappers: 34 goes to automaticNewLineString with finished
// text, 35 to wrapPieces with a sentence still in pieces.
constexpr int kWrapWidth = 34;
constexpr int kPieceLimit = 35;

// "%d" of the pattern filled with the value.
std::string format(const std::string& pattern, int value) {
    // Plain replacement, not printf: only the first "%d" is filled and other percent signs stay.
    // That is why "by %d% " with 50 gives "by 50% ". A pattern without "%d" comes back unchanged.
    const std::string::size_type at = pattern.find("%d");
    if (at == std::string::npos) return pattern;
    return pattern.substr(0, at) + std::to_string(value) + pattern.substr(at + 2);
}

// Adds no separator, so each piece has to bring its own trailing blank; empty pieces leave no gap.
std::string join(const std::vector<std::string>& pieces) {
    std::string text;
    for (const std::string& piece : pieces) text += piece;
    return text;
}

// These targets are worded as "Increase" or "Decrease", those of isBreakStat as "damage" or
// "repair". mainPieces asks this function first, so a code listed in both would be treated as a
// change.
bool isChangeStat(int target) {
    switch (target) {
        case 20:
        case 22:
        case 30:
        case 32:
        case 40:
            return true;
        default:
            return false;
    }
}

bool isBreakStat(int target) {
    return target == 21 || target == 23 || target == 24 || target == 33;
}

// Covers the codes of isChangeStat and isBreakStat; a code added there needs its word here, or the
// sentence loses its object. The words end in a blank because the amount follows. Targets 10 and
// 31 are worded in mainPieces itself.
const char* targetWord(int target) {
    switch (target) {
        case 20:
            return "attack power ";
        case 21:
            return "weapon ";
        case 22:
            return "defense ";
        case 23:
            return "shield ";
        case 24:
            return "gear ";
        case 30:
            return "magic power ";
        case 32:
            return "magic resistance ";
        case 33:
            return "magic shield ";
        case 40:
            return "dexterity ";
        default:
            return "";
    }
}

// For the stat effects an even code is the buff and the next odd one the debuff of the same stat:
// 12 and 13 both get "defense " from effectStatWord. Codes 14 to 17 say everything here and have
// no stat word.
const char* effectWord(int effect) {
    switch (effect) {
        case 10:
        case 12:
        case 20:
        case 22:
            return "BUFF on ";
        case 11:
        case 13:
        case 21:
        case 23:
            return "DEBUFF on ";
        case 14:
            return "stun ";
        case 15:
            return "poison damage ";
        case 16:
            return "bleeding damage ";
        case 17:
            return "heals ";
        default:
            return "";
    }
}

const char* effectStatWord(int effect) {
    switch (effect) {
        case 10:
        case 11:
            return "attack power ";
        case 12:
        case 13:
            return "defense ";
        case 20:
        case 21:
            return "magic power ";
        case 22:
        case 23:
            return "magic resistance ";
        default:
            return "";
    }
}

}  // namespace

const std::string& DetailText::indent() {
    // Built on the first call and kept from then on, so the returned reference stays valid between
    // calls.
    static const std::string spaces(13, ' ');
    return spaces;
}

std::string DetailText::skillTypeWord(int skillType) {
    switch (skillType) {
        case 20:
            return "physical ";
        case 30:
            return "magical ";
        case 40:
            return "combinded ";
        default:
            return "";
    }
}

// These words have no trailing blank because they end the sentence. mainPieces also takes an empty
// result as the sign that the amount is a plain number with no owner.
std::string DetailText::sampleWord(int sample) {
    switch (sample) {
        case 10:
            return "HP";
        case 11:
            return "damaged HP";
        case 12:
            return "max HP";
        case 20:
            return "attack power";
        case 21:
            return "weapon";
        case 22:
            return "defense";
        case 23:
            return "shield";
        case 24:
            return "armor";
        case 30:
            return "magic power";
        case 31:
            return "wand";
        case 32:
            return "magic resistance";
        case 33:
            return "magic shield";
        default:
            return "";
    }
}

std::string DetailText::toolText(int refID) {
    switch (refID) {
        case 3000:
            return "Use to go through blocked road without penalty.";
        case 3001:
            return "Use to go through spider web without penalty.";
        case 3002:
            return "Use to gain additional reward from a locked box.";
        case 3003:
            return "Restore of all consumed HP when used on Holy Grail.";
        default:
            return "";
    }
}

std::string DetailText::handLines(const Handable& hand, int count, int& lines) {
    // Reset first, so an unlisted hand type or values of zero report no lines. From then on it
    // grows with each line break added, because the icon positions depend on the exact number.
    lines = 0;
    std::string text;
    const int phy = hand.getPhy();
    const int mgc = hand.getMgc();
    switch (hand.getType()) {
        case HAND_WEAPON:
        case HAND_SHIELD: {
            const bool weapon = hand.getType() == HAND_WEAPON;
            // Damage wears the physical value first, then the magic value.
            if (phy >= 1) {
                text += format(weapon ? "Attack +%d" : "Defense +%d", phy);
                // With physical 5, magic 3 and count 7, this line shows min(7, 5) = 5 as "Attack
                // +5(-5)" and the magic line shows the rest, 7 - 5 = 2, as "M.Attack +3(-2)". With
                // count 4 the first line shows (-4) and the second has no bracket, as 4 is not
                // above 5.
                if (count > 0) text += format("(-%d)", std::min(count, phy));
                text += "\n";
                ++lines;
            }
            if (mgc >= 1) {
                text += format(weapon ? "M.Attack +%d" : "M.Defense +%d", mgc);
                if (count > phy) text += format("(-%d)", count - phy);
                text += "\n";
                ++lines;
            }
            break;
        }
        // Heals and tools show their bare values; count plays no part in them.
        case HAND_HEAL:
            if (phy > 0) {
                text += format("HP +%d\n", phy);
                ++lines;
            }
            break;
        case HAND_TOOL:
            if (phy >= 1) {
                text += format("Attack +%d\n", phy);
                ++lines;
            }
            if (mgc >= 1) {
                text += format("M.Attack +%d\n", mgc);
                ++lines;
            }
            break;
    }
    return text;
}

// Target 10 with minus set, opponent as target, sample 20 of one's own, factor set, normal 0.5 and
// "physical " gives "Give physical damage to opponent by 50% of my own attack power". A target
// that no branch knows leaves the first four pieces empty, and only the amount part remains.
std::vector<std::string> DetailText::mainPieces(int target, bool minus, bool targetSelector, int sample,
                                                bool sampleSelector, bool factor, float normal,
                                                const std::string& skillTypeWord) {
    std::string verb, damage, direction, stat;
    if (target == 10) {
        verb = "Give ";
        damage = minus ? skillTypeWord + "damage " : "HEAL ";
        direction = targetSelector ? "to opponent " : "to myself ";
    } else if (isChangeStat(target)) {
        verb = minus ? "Decrease " : "Increase ";
        direction = targetSelector ? "to opponent's " : "to my own ";
        stat = targetWord(target);
    } else if (isBreakStat(target)) {
        verb = "Give ";
        damage = minus ? "damage " : "repair ";
        direction = targetSelector ? "to opponent's " : "to my own ";
        stat = targetWord(target);
    } else if (target == 31) {
        verb = "Give ";
        direction = targetSelector ? "to opponent's " : "to my own ";
        // For the wand the word "damage " or "repair " comes after the stat, so it is put into the
        // stat piece and the damage piece stays empty.
        stat = std::string("wand ") + (minus ? "damage " : "repair ");
    }
    std::string amount, owner;
    const std::string word = sampleWord(sample);
    if (!word.empty()) {
        owner = sampleSelector ? "of opponent's " : "of my own ";
        // A factor is a share of the sample, so 0.5 is shown as 50%; otherwise the value is a
        // fixed extra, and 3 is shown as "by +3 ". Both casts cut off the fraction.
        amount = factor ? format("by %d% ", static_cast<int>(normal * 100.0f))
                        : format("by +%d ", static_cast<int>(normal));
    } else {
        // Without a sample there is nothing to take a share of, so factor is ignored here.
        amount = format("by %d ", static_cast<int>(normal));
    }
    return {verb, damage, direction, stat, amount, owner, word};
}

// Effect 15 on the opponent with value 4 and 3 turns gives "Give poison damage to opponent by 4
// per turn for 3 turns". Effect 10 on oneself with value 2 gives "Give BUFF on my own attack power
// by 2 for 3 turns".
std::vector<std::string> DetailText::effectPieces(int effect, bool selector, int value, int turns) {
    const bool onStat = effect == 10 || effect == 11 || effect == 12 || effect == 13 || effect == 20 ||
                        effect == 21 || effect == 22 || effect == 23;
    const bool onCharacter = effect >= 14 && effect <= 17;
    std::string direction;
    if (onStat) direction = selector ? "to opponent's " : "my own ";
    if (onCharacter) direction = selector ? "to opponent " : "to myself ";
    // Stun (14) is the one known effect without an amount: it reads "Give stun to opponent for 2
    // turns".
    const bool withAmount = onStat || effect == 15 || effect == 16 || effect == 17;
    const std::string amount = withAmount ? format("by %d ", value) : "";
    const std::string perTurn = (effect == 15 || effect == 16 || effect == 17) ? "per turn " : "";
    return {"Give ", effectWord(effect),           direction, effectStatWord(effect), amount,
            perTurn, format("for %d turns", turns)};
}

std::string DetailText::throwSentences(const Throwable& t, int level, bool bodyEmpty) {
    std::string text;
    const float normal = t.getLevelledStat(level);
    const int effect = static_cast<int>(t.getLevelledEffectStat(level));
    const float turns = t.getLevelledTurn(level);
    // A value of zero or less at this level drops the main sentence; the turns below decide on the
    // effect sentence in the same way.
    if (normal > 0) {
        const auto pieces =
            mainPieces(t.getTarget(), t.getMinus(), t.getTargetSelector(), t.getSample(),
                       t.getSampleSelector(), t.getStatType(), normal, skillTypeWord(t.getSkillType()));
        // Indented even when hand lines stand above it, because the throw icon sits beside the
        // first line of this sentence.
        text += automaticNewLineString(" ", indent() + join(pieces), kWrapWidth) + "\n";
    }
    if (turns > 0) {
        // The effect sentence needs room for the icon only when it opens the body, that is, with
        // neither hand lines nor a main sentence before it.
        const bool empty = bodyEmpty && text.empty();
        const auto pieces =
            effectPieces(t.getEffectType(), t.getEffectSelector(), effect, static_cast<int>(turns));
        text += automaticNewLineString(" ", (empty ? indent() : std::string()) + join(pieces), kWrapWidth);
    }
    return text;
}

DetailText::CardBody DetailText::composeCard(const Card& card) {
    CardBody body;
    if (const Handable* hand = card.getHandable()) {
        // The count goes straight into body.handLines, which DetailSprite uses to place the icons.
        // Only the first hand line is indented below, since the hand icon stands beside that one.
        std::string lines = handLines(*hand, card.getCount(), body.handLines);
        if (body.handLines > 0) body.text = indent() + lines;
    }
    if (const Throwable* thrown = card.getThrowable())
        body.text += throwSentences(*thrown, card.getLevel(), body.text.empty());
    // One skill card gets a fixed sentence after its throw text; it is indented only if nothing
    // was written before it.
    if (card.getCardType() == CARD_SKILL && card.getRefID() == 2001)
        body.text += (body.text.empty() ? indent() : std::string()) + "Defense Ignore Attack";
    if (card.getCardType() == CARD_TOOL) {
        const std::string use = toolText(card.getRefID());
        if (!use.empty()) body.text += automaticNewLineString(" ", use, kWrapWidth);
    }
    return body;
}

std::string DetailText::triggerText(const PassiveTrigger& t) {
    std::string text = t.getPassiveName() + " - \n";
    const std::string label = PassiveTrigger::getTriggerWords(t.getTrigger());
    // Without words for the trigger the passive is cut down to its name line, and the sentences
    // below are skipped.
    if (label.empty()) return text;
    if (t.getNormalStat() > 0) {
        // The empty last argument makes target 10 read plainly as "damage ", with no kind in front
        // of it.
        text +=
            wrapPieces(mainPieces(t.getTargetStat(), t.getMinus(), t.getTargetSelector(), t.getSampleStat(),
                                  t.getSampleSelector(), t.getStatType(), t.getNormalStat(), ""),
                       kPieceLimit) +
            "\n";
    }
    if (t.getTurn() > 0) {
        text += wrapPieces(effectPieces(t.getEffectType(), t.getEffectSelector(),
                                        static_cast<int>(t.getEffectStat()), t.getTurn()),
                           kPieceLimit) +
                "\n";
    }
    return text + label + "\n";
}

std::string DetailText::composeGear(const Gear& gear) {
    std::string text;
    if (const SkillTurnBase* skill = gear.getTurnSkill()) {
        // Stays empty for a skill that is neither passive nor active; its name line is written all
        // the same. The cast to SkillActive relies on the type test just before it.
        std::string description;
        if (skill->getSkillType() == SKILL_PASS)
            description = PassivePass::getDetailText(skill->getRefID());
        else if (skill->getSkillType() == SKILL_ACTIVE)
            description = static_cast<const SkillActive*>(skill)->getDetailText();
        text += skill->getSkillName() + " - \n" + automaticNewLineString(" ", description, kWrapWidth);
    }
    if (const PassiveTrigger* trigger = gear.getPassiveTrigger()) text += triggerText(*trigger);
    if (gear.getStat() > 0) text += format("Defense + %d\n", gear.getStat());
    if (const PassiveStatStatic* fixed = gear.getPassiveStat())
        text += PassiveStat::getSelectorWords(fixed->getSelector()) + format("%d\n", fixed->getStat());
    for (const eng::RefPtr<PassiveStat>& rolled : gear.getPassiveStats())
        text += PassiveStat::getSelectorWords(rolled->getSelector()) + format("%d\n", rolled->getStat());
    // The bonuses of a gear on offer are rolled only when it is acquired.
    if (gear.getPassiveStats().empty() && gear.getID() < 0) text += "???";
    return text;
}
