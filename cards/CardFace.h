#pragma once

#include "engine/Color.h"
#include "engine/Vec2.h"

#include <string>

class Card;
class Character;
namespace eng {
class Node;
}

// The kinds of icon choice the card faces make (see CardFace::iconFor).
enum class FaceIcon {
    Tool,             // a tool card's tool, by card id
    Sample,           // the stat a skill samples, by TargetStat
    CardEffect,       // the full face's effect row, by EffectType
    SkillEffect,      // the skill face's effect row, by EffectType (with an arrow)
    HandPhysical,     // the hand area's physical part, by HandableType
    HandMagic,        // the hand area's magic part, by HandableType
    ThrowTarget,      // the full face's target row, by TargetStat
    SkillTargetLoss,  // the skill face's target row when it takes away, by TargetStat
    SkillTargetGain,  // ... when it gives
};

// Draws the faces of a card onto the card's own sprite: the full panel of
// the deck row (gear, tools, food: the hand area with its icons and numbers,
// the throw area, the damage badge), the skill face (the sample pill, the
// target row, the effect row), and the small slot face of a hand. Every icon
// it chooses comes from one table (iconFor). The card's face operations
// (Card::selfConstruct and the others) hand their work to it; it reads the
// card through its getters and decides nothing of the rules.
class CardFace {
public:
    struct Icon {
        const char* file = nullptr;  // under the card type's folder; none for no icon
        int arrow = 0;               // skill effects: 1 up, -1 down, 0 none
    };
    // The icon of a choice for a value; none when the table has no entry.
    static Icon iconFor(FaceIcon kind, int value);

    // Card::selfConstruct: the full face (a skill card gets the skill face).
    static void buildFull(Card* card);
    // Card::selfConstructForSkill: the skill face; nothing for other cards.
    static void buildSkill(Card* card);
    // Card::selfConvertSlotSprite: the slot face.
    static void buildSlot(Card* card);
    // Card::updateSkillThrowStat: the sampled amount under the target icon,
    // or no number while the character it is sampled on is missing.
    static void showSkillAmount(Card* card, const Character* user, const Character* opponent);

private:
    // The full panel with the card's art and the fade panel; false (logged)
    // when the panel picture is missing.
    static bool beginFullPanel(Card* card);
    static void addFadePanel(Card* card);
    static void addHandArea(Card* card, const std::string& folder, const eng::Color4B& colour);
    static void addThrowArea(Card* card, const std::string& folder, const eng::Color4B& colour);
    // The skill face's parts.
    static void addSamplePill(Card* card);
    // The target and effect rows; the amount under the target icon is left
    // out while it is kAmountUnknown (a sampled amount outside a battle).
    static constexpr int kAmountUnknown = -1000000;
    static void addSkillRows(Card* card, int amount);
    static void addSkillEffect(Card* card, eng::Node* area, const Icon& effectIcon, const eng::Vec2& iconAt,
                               const eng::Vec2& numberAt);
};
