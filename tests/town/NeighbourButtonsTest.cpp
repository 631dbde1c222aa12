// Buttons that stand side by side on the town's screens: a clear gap between
// neighbours, and titles that stand out from their buttons.
#include "town/TownScreenFixture.h"

#include "cards/Card.h"
#include "town/DetailLayer.h"
#include "town/DetailSprite.h"
#include "town/DisassemblyLayer.h"
#include "town/GearLayer.h"
#include "town/LevelUpLayer.h"
#include "town/SkillLayer.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// The smallest gap allowed between neighbours, in the units of the nodes' world boxes.
constexpr float kGap = 8.0f;

// Relative luminance of a colour, as the contrast of text is judged.
double luminance(int r, int g, int b) {
    auto channel = [](int c) {
        double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

// Holds the two measures, gap and contrast, and a record of which picture each button wears, which
// the contrast check needs.
class NeighbourButtons : public TownScreenTest {
protected:
    struct Pair {
        std::string where;
        eng::Node* left;
        eng::Node* right;
    };
    // The left one ends at least a gap before the right one begins.
    void expectApart(const Pair& p) {
        ASSERT_TRUE(p.left && p.right) << p.where;
        const eng::Rect a = p.left->getWorldBoundingBox();
        const eng::Rect b = p.right->getWorldBoundingBox();
        // A left box ending at 500 needs a right box beginning at 508 or later. Overlapping boxes,
        // or two passed in the wrong order, give a negative difference and fail as well.
        EXPECT_GE(b.getMinX() - a.getMaxX(), kGap) << p.where;
    }
    // The title against the colour of its button's middle: a contrast of 3 or more.
    void expectReadable(const std::string& where, eng::Button* button) {
        ASSERT_NE(button, nullptr) << where;
        eng::Label* title = button->getTitleLabel();
        ASSERT_NE(title, nullptr) << where;
        eng::RefPtr<eng::Texture> picture =
            eng::Director::getInstance()->getTextureCache()->addImage(pictureOf(button));
        ASSERT_TRUE(picture) << where;
        // The pixel carries red in bits 16 to 23, green in 8 to 15 and blue in the lowest eight:
        // 0xFF8000 reads as 255, 128, 0. Its alpha plays no part.
        const uint32_t pixel = picture->getPixel(picture->getPixelsWide() / 2, picture->getPixelsHigh() / 2);
        const double back = luminance((pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255);
        const eng::Color3B ink = button->getTitleColor();
        const double front = luminance(ink.r, ink.g, ink.b);
        // The lighter luminance goes on top, so dark ink on a light button and the reverse are
        // judged alike. White on black gives 1.05 / 0.05 = 21; white ink reaches 3 only on a
        // background of luminance 0.30 or less.
        const double contrast = (std::max(back, front) + 0.05) / (std::min(back, front) + 0.05);
        EXPECT_GE(contrast, 3.0) << where << " \"" << button->getTitleText() << "\"";
    }
    std::string pictureOf(eng::Button* button) {
        auto found = pictures_.find(button);
        return found == pictures_.end() ? "" : found->second;
    }
    // Assigns rather than inserts: once a layer is gone, a later button may be created at the same
    // address, and its picture must replace the old entry.
    eng::Button* known(eng::Button* button, const std::string& picture) {
        pictures_[button] = picture;
        return button;
    }
    std::map<eng::Button*, std::string> pictures_;

    // A function that returns a value can't use ASSERT, so a failed query is recorded with EXPECT
    // and answered with null.
    eng::RefPtr<Card> weaponCard() {
        auto found = db()->selectAs<Card>("select * from TB_CARD where ID=1000", CARD_DEFINE);
        EXPECT_TRUE(found);
        eng::RefPtr<Card> card = found ? found->front() : nullptr;
        if (card) card->setID(77);
        return card;
    }
};

}  // namespace

TEST_F(NeighbourButtons, StandApartWithReadableTitles) {
    // The adventurer's own head gear serves both the detail view and the disassembly question.
    Gear* helm = adventurer()->getGearHead();
    ASSERT_NE(helm, nullptr);

    DetailLayer* gearDetail = DetailLayer::showOn(scene, helm, DetailSprite::KIND_GEAR);
    ASSERT_NE(gearDetail, nullptr);
    expectApart({"gear detail", gearDetail->getCloseButton(), gearDetail->getActionButton()});
    expectReadable("gear detail close", known(gearDetail->getCloseButton(), "ui/cancel.png"));
    expectReadable("gear detail action", known(gearDetail->getActionButton(), "ui/middle_button.png"));
    // Each layer leaves the scene before the next is opened, so its buttons are measured first and
    // not touched afterwards.
    gearDetail->removeFromParent();

    // This reference keeps the card alive while the detail layer, which is given a plain pointer,
    // is on show.
    eng::RefPtr<Card> weapon = weaponCard();
    DetailLayer* cardDetail = DetailLayer::showOn(scene, weapon.get(), DetailSprite::KIND_CARD);
    ASSERT_NE(cardDetail, nullptr);
    expectApart({"card detail", cardDetail->getCloseButton(), cardDetail->getActionButton()});
    expectReadable("card detail action", known(cardDetail->getActionButton(), "ui/short_button.png"));
    cardDetail->removeFromParent();

    DisassemblyLayer* confirm = DisassemblyLayer::showOn(scene, helm);
    ASSERT_NE(confirm, nullptr);
    auto* cancel = confirm->getChildByTag<eng::Button>(DisassemblyLayer::CANCEL_TAG);
    auto* disassemble = confirm->getChildByTag<eng::Button>(DisassemblyLayer::CONFIRM_TAG);
    expectApart({"disassembly", cancel, disassemble});
    expectReadable("disassembly cancel", known(cancel, "ui/cancel.png"));
    expectReadable("disassembly confirm", known(disassemble, "ui/middle_button.png"));
    confirm->removeFromParent();

    // The loop does not stop at a match, so the last skill card in the inventory is the one used.
    Card* skill = nullptr;
    for (auto& card : account()->getInventoryCards())
        if (card->getCardType() == CARD_SKILL) skill = card.get();
    ASSERT_NE(skill, nullptr);
    eng::RefPtr<LevelUpLayer> levelUp = LevelUpLayer::create(skill, 0);
    ASSERT_TRUE(levelUp);
    scene->addChild(levelUp);
    expectApart({"level-up view", levelUp->getCloseButton(), levelUp->getUpgradeButton()});
    expectReadable("level-up close", known(levelUp->getCloseButton(), "ui/cancel.png"));
    expectReadable("level-up upgrade", known(levelUp->getUpgradeButton(), "ui/short_button.png"));
    levelUp->removeFromParent();

    eng::RefPtr<SkillLayer> skills = SkillLayer::create(adventurer());
    ASSERT_TRUE(skills);
    scene->addChild(skills);
    const auto& cards = skills->getCards();
    ASSERT_GE(cards.size(), 2u);
    // Writing i + 1 < size rather than i < size - 1 avoids wrapping below zero on an empty list.
    // With rows of three, five cards give the pairs 0-1, 1-2 and 3-4.
    for (size_t i = 0; i + 1 < cards.size(); ++i) {
        if (i % 3 == 2) continue;  // the last of a row has no neighbour on its right
        // Buttons are looked up by the card's reference ID, not by its place in the list.
        expectApart({"skill buttons " + std::to_string(i), skills->getLevelUpButton(cards[i]->getRefID()),
                     skills->getLevelUpButton(cards[i + 1]->getRefID())});
    }
    skills->removeFromParent();

    eng::RefPtr<GearLayer> gear = GearLayer::create();
    ASSERT_TRUE(gear);
    scene->addChild(gear);
    gear->setRegionClass(adventurer());
    // Only the gap is checked for the arrows; no title or picture of theirs is judged.
    expectApart({"gear page arrows", gear->getPreviousButton(), gear->getNextButton()});
}
