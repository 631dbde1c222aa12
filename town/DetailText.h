#pragma once

#include <string>
#include <vector>

class Card;
class Gear;
class Handable;
class PassiveTrigger;
class Throwable;

// The words of the detail views: the body text that a card's or a gear's
// detail face shows, composed from the item's data (hand values with the
// damage they have taken, what a throw does at the card's level, the gear's
// turn skill, triggered passive and bonuses). Plain functions over the
// item's numbers, so that every sentence can be checked without a picture.
class DetailText {
public:
    // The 13 spaces that leave room for the hand and throw icons.
    static const std::string& indent();

    // A card face's body and how many hand lines it starts with (the throw
    // icon sits one line lower for each).
    struct CardBody {
        std::string text;
        int handLines = 0;
    };
    static CardBody composeCard(const Card& card);
    static std::string composeGear(const Gear& gear);

    // The hand lines of a held part with count points of damage ("Attack +5(-5)\n..."), and their number.
    static std::string handLines(const Handable& hand, int count, int& lines);
    // The main sentence of a throw as pieces: verb, damage word, direction,
    // target stat word, amount, sample owner, sample word. skillTypeWord
    // goes before "damage " for target 10 (a card's "physical "; empty for a gear's passive).
    static std::vector<std::string> mainPieces(int target, bool minus, bool targetSelector, int sample,
                                               bool sampleSelector, bool factor, float normal,
                                               const std::string& skillTypeWord);
    // The effect sentence as pieces: "Give ", effect word, direction, stat
    // word, amount, per-turn word, "for %d turns".
    static std::vector<std::string> effectPieces(int effect, bool selector, int value, int turns);
    // The card's throw sentences at its level (main, then effect), each wrapped at 34.
    static std::string throwSentences(const Throwable& throwable, int level, bool bodyEmpty);
    // A gear's triggered passive: name, sentences and the trigger's words.
    static std::string triggerText(const PassiveTrigger& trigger);

    static std::string skillTypeWord(int skillType);  // "physical ", "magical ", "combinded ", else empty
    static std::string sampleWord(int sample);        // "attack power", ...; empty for none
    static std::string toolText(int refID);           // the tool's use, empty for other ids
};
