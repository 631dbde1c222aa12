/*
 * Drives the pub's character chooser with simulated taps and drags, and checks the row of three
 * adventurers, the labels beside it and what a choice writes. A test opens the layer with openPub,
 * moves the row, steps time until the slide has ended, then reads the layer, the account and the
 * save. The figures in the row are the account's own RegionClass objects, so region(i) reaches the
 * very nodes the layer lays out. Swiping alters only the layer's index; the account and TB_ACCOUNT
 * follow when the choice button is tapped.
 */
#include "town/TownFixture.h"

#include "battle/RegionClass.h"
#include "town/CharacterLayer.h"
#include "town/DeckSettingPage.h"
#include "town/PubPage.h"

#include "engine/Label.h"
#include "engine/ResourceStats.h"
#include "engine/Texture.h"

namespace {

class CharacterPub : public TownFixture {
protected:
    // The town on the pub with the character pub open.
    CharacterLayer* openPub(int selected) {
        // The selection is set before the town opens because the layer starts on it: openPub(2)
        // shows index 2 in the middle.
        account()->setSelectedCharacter(selected);
        MainFrame* town = openTown();
        if (!town) return nullptr;
        eng::Node* pub = town->getPage(MainFrame::TAG_PUB_PAGE);
        eng::Node* entrance = pub ? pub->getChildByTag(PubPage::TAG_CHARACTER_ENTRANCE) : nullptr;
        if (!entrance) return nullptr;
        tap(entrance->getPositionX(), entrance->getPositionY());
        // Time for the layer to open before anyone reads positions. A missing page or entrance has
        // already returned null, which the callers' ASSERT_NE turns into a stopped test.
        step(0.4);
        return town->getPubPage()->getCharacterPub();
    }
    RegionClass* region(int i) { return account()->getRegions()[static_cast<size_t>(i)].get(); }
    // A missing layer or label gives an empty string, so the comparison fails with a readable
    // message instead of a crash.
    std::string text(CharacterLayer* layer, int tag) {
        auto* label = layer ? layer->getChildByTag<eng::Label>(tag) : nullptr;
        return label ? label->getString() : "";
    }
    // Checks the resting layout around the middle index. Neighbours stand 440 apart, so with
    // middle 2 figure 0 is at 540 - 880 = -340, off the screen. Call it only after the slide has
    // ended, since positions in between match nothing here.
    void expectRow(int middle, const std::string& when) {
        for (int i = 0; i < 3; ++i) {
            RegionClass* r = region(i);
            bool isMiddle = i == middle;
            EXPECT_FLOAT_EQ(r->getPositionX(), 540.0f + 440.0f * static_cast<float>(i - middle))
                << when << " " << i;
            EXPECT_FLOAT_EQ(r->getPositionY(), 505.0f) << when << " " << i;
            EXPECT_FLOAT_EQ(r->getScale(), isMiddle ? 1.0f : 0.9f) << when << " " << i;
            eng::Color3B colour = r->getColor();
            EXPECT_EQ(colour.r, isMiddle ? 255 : 51) << when << " " << i;
            EXPECT_EQ(colour.g, isMiddle ? 255 : 51) << when << " " << i;
            // The middle figure is drawn above its neighbours.
            EXPECT_EQ(r->getLocalZOrder(), isMiddle ? 1 : 0) << when << " " << i;
        }
    }
};

}  // namespace

TEST_F(CharacterPub, RulesOfTheRow) {
    // The middle is half the width, 1080 / 2 = 540, and each step away adds or takes 440: index 0
    // with middle 1 gives 100.
    EXPECT_FLOAT_EQ(CharacterLayer::rowX(0, 1, 1080), 100);
    EXPECT_FLOAT_EQ(CharacterLayer::rowX(1, 1, 1080), 540);
    EXPECT_FLOAT_EQ(CharacterLayer::rowX(2, 1, 1080), 980);
    EXPECT_FLOAT_EQ(CharacterLayer::rowX(0, 2, 1080), -340);
    struct Step {
        int index, n;
        bool next;
        int after;
    };
    // The index wraps at both ends, so 2 of 3 goes on to 0 and 0 goes back to 2. With a single
    // adventurer both directions stay on 0.
    for (const Step& s : {Step{2, 3, true, 0}, Step{0, 3, false, 2}, Step{1, 3, true, 2},
                          Step{1, 3, false, 0}, Step{0, 1, true, 0}, Step{0, 1, false, 0}})
        EXPECT_EQ(CharacterLayer::stepIndex(s.index, s.n, s.next), s.after) << s.index << " " << s.next;
    EXPECT_EQ(CharacterLayer::statText(0), "-");
    EXPECT_EQ(CharacterLayer::statText(-3), "-");
    EXPECT_EQ(CharacterLayer::statText(1), "1");
    EXPECT_EQ(CharacterLayer::statText(27), "27");
}

TEST_F(CharacterPub, TheSecondOfThreeStandsWhiteInTheMiddleAndTheOthersDark) {
    CharacterLayer* layer = openPub(1);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->getIndex(), 1);
    expectRow(1, "opened");
    EXPECT_EQ(text(layer, CharacterLayer::TAG_NAME), region(1)->getCharacterName());
    // The title tells whether the shown figure is the one already selected; any other reads
    // "Character Choice".
    EXPECT_EQ(layer->getChoiceButton()->getTitleText(), "Selected Character");
    screenshot("town_character_pub");
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(CharacterPub, AFortyPixelSwipeChangesNothingAndSixtyMovesByOne) {
    CharacterLayer* layer = openPub(1);
    ASSERT_NE(layer, nullptr);
    // Begun on the middle figure near its right edge (it ends at 911), ended beside it.
    drag(900, 1000, 940, 1000, 0.2);
    step(0.4);
    EXPECT_EQ(layer->getIndex(), 1);
    expectRow(1, "after 40 px");
    // The same start with 20 more pixels is enough, so the swipe threshold lies above 40 and at
    // most at 60.
    drag(900, 1000, 960, 1000, 0.2);
    step(0.4);
    EXPECT_EQ(layer->getIndex(), 0);  // a swipe to the right shows the previous one
    expectRow(0, "after 60 px");
    EXPECT_EQ(text(layer, CharacterLayer::TAG_NAME), region(0)->getCharacterName());
    EXPECT_EQ(layer->getChoiceButton()->getTitleText(), "Character Choice");
}

TEST_F(CharacterPub, SwipingLeftOnTheLastShowsTheFirstWithTheWholeRowSlidingBack) {
    CharacterLayer* layer = openPub(2);
    ASSERT_NE(layer, nullptr);
    expectRow(2, "opened");
    drag(700, 1000, 400, 1000, 0.2);
    step(0.1);
    // Figure 0 must still be moving 0.1 s after the release: the wrap is animated rather than a
    // jump. The further 0.3 s lets it finish before the layout is checked.
    EXPECT_GT(region(0)->getNumberOfRunningActions(), 0);
    step(0.3);
    EXPECT_EQ(layer->getIndex(), 0);
    expectRow(0, "after the wrap");
    EXPECT_EQ(text(layer, CharacterLayer::TAG_NAME), region(0)->getCharacterName());
    EXPECT_EQ(layer->getChoiceButton()->getTitleText(), "Character Choice");
    // A tap beside the figures shows the next one.
    tap(540, 1800);
    step(0.4);
    EXPECT_EQ(layer->getIndex(), 1);
}

TEST_F(CharacterPub, StatsShowADashForNothingButAlwaysTheHitPoints) {
    // Zeroed before the layer opens, so that the stats label is built from these values.
    region(0)->setAtk(0);
    region(0)->setMgc(0);
    CharacterLayer* layer = openPub(0);
    ASSERT_NE(layer, nullptr);
    RegionClass* r = region(0);
    std::string expected =
        CharacterLayer::statText(r->getTotalAtk()) + "\n" + CharacterLayer::statText(r->getTotalMgc()) +
        "\n" + CharacterLayer::statText(r->getTotalDef()) + "\n" +
        CharacterLayer::statText(r->getTotalMrg()) + "\n" + std::to_string(r->getTotalHp());
    EXPECT_EQ(text(layer, CharacterLayer::TAG_STATS), expected);
    // The first four characters are dash, newline, dash, newline: attack and magic both show as
    // nothing, whatever the formula above yields.
    EXPECT_EQ(text(layer, CharacterLayer::TAG_STATS).substr(0, 4), "-\n-\n");
    EXPECT_GT(r->getTotalHp(), 0);
    // The Babarian's worn pieces stand on their placeholders.
    for (int part = 0; part < 3; ++part) {
        bool worn = (part == 0   ? r->getGearHead()
                     : part == 1 ? r->getGearShoulder()
                                 : r->getGearBody()) != nullptr;
        EXPECT_EQ(layer->getChildByTag(CharacterLayer::TAG_ARMOUR_SHOWN + part) != nullptr, worn) << part;
    }
}

TEST_F(CharacterPub, ChoosingAnotherAdventurerChangesThePubFigureAndTheDeckPage) {
    CharacterLayer* layer = openPub(0);
    ASSERT_NE(layer, nullptr);
    MainFrame* town = frame();
    ASSERT_NE(town, nullptr);
    drag(700, 1000, 400, 1000, 0.2);  // to the next one
    step(0.4);
    ASSERT_EQ(layer->getIndex(), 1);
    tapNode(layer->getChoiceButton());
    EXPECT_EQ(account()->getSelectedCharacter(), 1);
    // Read before the wait below, so the choice is in the save already while the layer is still
    // closing.
    EXPECT_EQ(queryInt("select SELECTOR from TB_ACCOUNT"), 1);
    step(0.4);
    EXPECT_FALSE(layer->isVisible());
    EXPECT_FALSE(town->getPubPage()->isBlurred());
    // The adventurers are free again and look plain.
    for (int i = 0; i < 3; ++i) {
        // The layer only borrows the adventurers. They must leave it without a parent and at full
        // scale, or the next screen to use them would inherit the row's look.
        EXPECT_EQ(region(i)->getParent(), nullptr) << i;
        EXPECT_FLOAT_EQ(region(i)->getScale(), 1.0f) << i;
    }
    auto* figure = town->getPage(MainFrame::TAG_PUB_PAGE)->getChildByTag<eng::Sprite>(PubPage::TAG_FIGURE);
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(figure->getTexture(), nullptr);
    EXPECT_EQ(figure->getTexture()->getPath(), region(1)->getImagePath() + "0.png");
    // The weapon list is rebuilt for the new adventurer: each card's class mask has to share a bit
    // with that adventurer's type.
    for (auto& card : *town->getDeckPage()->listOf(DeckSettingPage::TAB_WEAPON))
        EXPECT_NE(card->getUsingClass() & region(1)->getType(), 0) << card->getRefID();
    EXPECT_FALSE(town->getDeckPage()->listOf(DeckSettingPage::TAB_WEAPON)->empty());
    EXPECT_EQ((*town->getDeckPage()->listOf(DeckSettingPage::TAB_WEAPON))[0]->getRefID(), 1050);
    screenshot("town_pub_after_choice");
}

TEST_F(CharacterPub, TheBackButtonChangesNothing) {
    CharacterLayer* layer = openPub(0);
    ASSERT_NE(layer, nullptr);
    // The row moves to the next adventurer first, so going back has a different index on show that
    // it must not save.
    drag(700, 1000, 400, 1000, 0.2);
    step(0.4);
    tapNode(layer->getBackButton());
    step(0.4);
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(account()->getSelectedCharacter(), 0);
    EXPECT_EQ(queryInt("select SELECTOR from TB_ACCOUNT"), 0);
}
