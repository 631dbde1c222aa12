#include <gtest/gtest.h>

#include "cards/Card.h"
#include "cards/CardFace.h"

#include <string>

// The icon choices of the card faces, without drawing: what each kind of
// row shows for a value, and what gets no icon.

namespace {

TEST(CardFaceIconsTest, EachChoiceGivesItsIcon) {
    struct Case {
        FaceIcon kind;
        int value;
        const char* file;  // nullptr: no icon
        int arrow;
    } cases[] = {
        {FaceIcon::Tool, 3002, "chest.png", 0},
        {FaceIcon::Tool, 3004, nullptr, 0},
        {FaceIcon::Sample, STAT_HP_LOST, "hp_decrease.png", 0},
        {FaceIcon::Sample, STAT_SPD, nullptr, 0},
        {FaceIcon::CardEffect, EFFECT_ATK_DOWN, "break_weapon.png", 0},
        {FaceIcon::CardEffect, EFFECT_ATK_UP, nullptr, 0},  // the full face shows no stat rises
        {FaceIcon::SkillEffect, EFFECT_ATK_UP, "effect_atk.png", 1},
        {FaceIcon::SkillEffect, EFFECT_MRG_DOWN, "effect_mrg.png", -1},
        {FaceIcon::SkillEffect, EFFECT_POISON, "poison.png", 0},
        {FaceIcon::HandPhysical, HAND_SHIELD, "def.png", 0},
        {FaceIcon::HandPhysical, HAND_HEAL, "heal.png", 0},
        {FaceIcon::HandMagic, HAND_SHIELD, "mrg.png", 0},
        {FaceIcon::HandMagic, HAND_HEAL, nullptr, 0},  // logged as an unknown type
        {FaceIcon::ThrowTarget, STAT_HP, "throw.png", 0},
        {FaceIcon::SkillTargetLoss, STAT_HP, "throw.png", 0},
        {FaceIcon::SkillTargetGain, STAT_HP, "healing.png", 0},
        {FaceIcon::SkillTargetGain, STAT_BREAK_SHIELD, "break_shield.png", 0},
        {FaceIcon::SkillTargetLoss, STAT_ATK, nullptr, 0},
    };
    for (const Case& c : cases) {
        CardFace::Icon icon = CardFace::iconFor(c.kind, c.value);
        EXPECT_EQ(icon.file ? std::string(icon.file) : std::string("none"), c.file ? c.file : "none")
            << static_cast<int>(c.kind) << " " << c.value;
        EXPECT_EQ(icon.arrow, c.arrow) << static_cast<int>(c.kind) << " " << c.value;
    }
}

}  // namespace
