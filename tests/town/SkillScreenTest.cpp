/*
 * Pins the pure rules first, then drives the real screen through taps and frame steps over a
 * seeded save. The fixture edits rows and reloads the account. Each screen test then opens a
 * SkillLayer on the bare scene, taps through to the LevelUpLayer or detail view, and compares
 * three places: what the screen shows, the card in memory, and the row in the save. Changes made
 * by setCount or setLevel live only in memory, so a later reload brings back the saved values.
 * Waits follow the taps because views open and close over time.
 */
#include "town/TownScreenFixture.h"

#include "town/DetailLayer.h"
#include "town/DetailSprite.h"
#include "town/LevelUpLayer.h"
#include "town/SkillLayer.h"
#include "town/SkillLevelUp.h"

#include "engine/ResourceStats.h"

#include <string>
#include <vector>

// The skill screen and its level-up view: the list, the buttons' costs, and
// the level-up written to the save.

namespace {

// The price is 10 at level 1 and doubles per level, so level 5 costs 10 * 16 = 160. At level 40
// the doubling would pass the int range, and the cost stops at the largest int instead of wrapping
// to a small or negative price.
TEST(SkillScreenRules, CostsDoubleWithEachLevelAndCardsFillRowsOfThree) {
    struct Cost {
        int level, cost;
    } costs[] = {{1, 10}, {2, 20}, {3, 40}, {4, 80}, {5, 160}, {40, 2147483647}};
    for (const Cost& c : costs) EXPECT_EQ(SkillLevelUp::cost(c.level), c.cost) << c.level;

    // The text is copies held over the cost of the next level. Holding exactly the cost is enough:
    // 10 at level 1 enables the button, 9 does not.
    struct Button {
        int count, level;
        const char* text;
        bool enabled;
    } buttons[] = {{9, 1, "9 / 10", false},
                   {10, 1, "10 / 10", true},
                   {0, 2, "0 / 20", false},
                   {5, 4, "5 / 80", false},
                   {80, 4, "80 / 80", true}};
    for (const Button& b : buttons) {
        EXPECT_EQ(SkillLayer::buttonText(b.count, b.level), b.text);
        EXPECT_EQ(SkillLayer::canLevelUp(b.count, b.level), b.enabled) << b.text;
    }
    // Columns stand 257 apart and rows 354 apart, going down. Index 7 is column 7 % 3 = 1 and row
    // 7 / 3 = 2, giving x = 181 + 257 = 438 and y = 1129 - 2 * 354 = 421.
    EXPECT_EQ(SkillLayer::cardPosition(0), eng::Vec2(181, 1129));
    EXPECT_EQ(SkillLayer::cardPosition(2), eng::Vec2(695, 1129));
    EXPECT_EQ(SkillLayer::cardPosition(3), eng::Vec2(181, 775));
    EXPECT_EQ(SkillLayer::cardPosition(7), eng::Vec2(438, 421));

    EXPECT_STREQ(LevelUpLayer::titleWord(CARD_GEAR), "Weapon ");
    EXPECT_STREQ(LevelUpLayer::titleWord(CARD_FOOD), "");
}

// Puts two skill cards at known distances from their next level: 2000 one copy short in the
// inventory, 2003 with five to spare in a deck.
class SkillScreenTest : public TownScreenTest {
protected:
    void SetUp() override {
        // The base set-up must run first, since it creates the save whose rows are changed below.
        TownScreenTest::SetUp();
        // Bone break (2003) lies in the barbarian's deck at level 3 rather than in the inventory.
        exec("delete from TB_INVENTORY where CARD_ID=2003");
        // Level 3 costs 40, so 45 copies pay for one level and leave 5, which is short of the 80
        // asked at level 4.
        exec(
            "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) "
            "values(900, 45, 3, 0, 2003, 0, 0)");
        exec("update TB_INVENTORY set COUNT=9 where CARD_ID=2000");
        // The base set-up has already loaded the account, so the row edits reach the cards only
        // through another load.
        reload();
    }
    // Returns a plain pointer that is good while the scene holds the layer. Callers that open a
    // second screen remove the first, so that a lookup by SkillLayer::TAG has one answer.
    SkillLayer* openScreen() {
        auto layer = SkillLayer::create(adventurer());
        EXPECT_TRUE(layer);
        if (!layer) return nullptr;
        scene->addChild(layer, 3, SkillLayer::TAG);
        stepFrames(2);
        return layer.get();
    }
    // The account's inventory card of the ref id (a blank one, and a failure, when there is none).
    Card* inventoryCard(int refID) {
        for (auto& card : account()->getInventoryCards())
            if (card && card->getRefID() == refID) return card.get();
        ADD_FAILURE() << "no inventory card " << refID;
        // Every failed lookup shares this one card, so values set on it last into later calls.
        static Card none;
        return &none;
    }
    // A missing button yields a text no real title has, so the comparison fails readably rather
    // than through a null pointer.
    std::string buttonTitle(SkillLayer* layer, int refID) {
        eng::Button* button = layer->getLevelUpButton(refID);
        return button ? button->getTitleText() : "<none>";
    }
    // Needs a button that is enabled on screen. It does not check whether the level was gained,
    // which lets the refused cases use it too. A failed assertion leaves only this helper, and the
    // calling test carries on.
    void upgrade(SkillLayer* layer, int refID) {
        tapNode(layer->getLevelUpButton(refID));
        step(0.35);
        auto* view = layer->getChildByTag<LevelUpLayer>(LevelUpLayer::TAG);
        ASSERT_NE(view, nullptr);
        tapNode(view->getUpgradeButton());
        step(0.35);
    }
};

TEST_F(SkillScreenTest, ListsTheUsableSkillCardsOfInventoryAndDeckInIdOrder) {
    SkillLayer* layer = openScreen();
    ASSERT_NE(layer, nullptr);
    std::vector<int> ids;
    for (auto& card : layer->getCards()) ids.push_back(card->getRefID());
    EXPECT_EQ(ids, (std::vector<int>{2000, 2001, 2002, 2003, 2004, 2005}));  // no assassin or mage skills
    Card* fourth = layer->getShownCard(2003);
    ASSERT_NE(fourth, nullptr);
    // Card 2003 is fourth in the list, index 3, so it starts the second row even though it comes
    // from the deck.
    EXPECT_EQ(fourth->getPosition(), eng::Vec2(181, 775));
    EXPECT_EQ(fourth->getSelector(), PANEL_SLOT);
    eng::Button* button = layer->getLevelUpButton(2003);
    EXPECT_EQ(button->getPosition(), eng::Vec2(181, 775 - 50 - fourth->getContentSize().height / 2));
    EXPECT_EQ(buttonTitle(layer, 2003), "45 / 40");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->getChildByTag(SkillLayer::ARROW_TAG)->isVisible());
    screenshot("town_skill_screen");
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(SkillScreenTest, NineCopiesAreNotEnoughAndTenMakeLevelTwo) {
    SkillLayer* layer = openScreen();
    eng::Button* button = layer->getLevelUpButton(2000);
    EXPECT_EQ(buttonTitle(layer, 2000), "9 / 10");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->getChildByTag(SkillLayer::ARROW_TAG)->isVisible());
    layer->removeFromParent();

    inventoryCard(2000)->setCount(10);
    layer = openScreen();
    EXPECT_EQ(buttonTitle(layer, 2000), "10 / 10");
    EXPECT_TRUE(layer->getLevelUpButton(2000)->isEnabled());
    // The steps of upgrade() are spelled out here because the view is inspected between opening
    // and paying.
    tapNode(layer->getLevelUpButton(2000));
    step(0.35);
    auto* view = layer->getChildByTag<LevelUpLayer>(LevelUpLayer::TAG);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(layer->getShownCard(2000)->isVisible());  // the slots make room for the view
    EXPECT_TRUE(inside(view->getBeforeFace(), view) && inside(view->getAfterFace(), view));
    EXPECT_FALSE(overlap(view->getBeforeFace(), view->getAfterFace()));
    // The after face already shows level 2 before anything is paid. The 0 stands for a face
    // without an item, so that case fails the comparison instead of crashing.
    EXPECT_EQ(
        view->getAfterFace()->getItem() ? static_cast<Card*>(view->getAfterFace()->getItem())->getLevel() : 0,
        2);
    screenshot("town_level_up");
    tapNode(view->getUpgradeButton());
    step(0.35);
    EXPECT_EQ(layer->getChildByTag(LevelUpLayer::TAG), nullptr);
    EXPECT_TRUE(layer->getShownCard(2000)->isVisible());

    Card* owned = inventoryCard(2000);
    EXPECT_EQ(owned->getLevel(), 2);
    EXPECT_EQ(owned->getCount(), 0);
    EXPECT_EQ(buttonTitle(layer, 2000), "0 / 20");
    EXPECT_FALSE(layer->getLevelUpButton(2000)->isEnabled());
    EXPECT_EQ(layer->getShownCard(2000)->getLevel(), 2);

    // Memory alone could satisfy the checks above; after the reload the level and count must come
    // from the save, and the card is looked up afresh.
    reload();
    EXPECT_EQ(inventoryCard(2000)->getLevel(), 2);
    EXPECT_EQ(inventoryCard(2000)->getCount(), 0);
}

TEST_F(SkillScreenTest, ADeckCardAtLevelThreeSpendsFortyAndIsWrittenToTheDeck) {
    SkillLayer* layer = openScreen();
    upgrade(layer, 2003);
    EXPECT_EQ(buttonTitle(layer, 2003), "5 / 80");
    EXPECT_EQ(layer->getShownCard(2003)->getLevel(), 4);
    // 45 - 40 = 5 copies at level 4, in the same row 900 the card came from.
    EXPECT_EQ(rows("select COUNT, LEVEL from TB_DECK where ID=900"), std::vector<std::string>{"5|4"});
    reload();
    ASSERT_FALSE(adventurer()->getDeck().empty());
    EXPECT_EQ(adventurer()->getDeck().front()->getLevel(), 4);
    EXPECT_EQ(adventurer()->getDeck().front()->getCount(), 5);
}

TEST_F(SkillScreenTest, ALevelUpTheSaveRefusesOrCannotPayChangesNothing) {
    // Set in memory only: the save keeps 9 copies, which the last check relies on.
    inventoryCard(2000)->setCount(10);
    SkillLayer* layer = openScreen();
    // Makes every update of the inventory table fail, so the level-up meets a write error after
    // its cost is covered.
    exec("create trigger refuse_level before update on TB_INVENTORY begin select raise(abort, 'no'); end");
    upgrade(layer, 2000);
    EXPECT_EQ(inventoryCard(2000)->getLevel(), 1);
    EXPECT_EQ(inventoryCard(2000)->getCount(), 10);
    EXPECT_EQ(buttonTitle(layer, 2000), "10 / 10");
    // With the trigger gone the save would accept a write, so only the check of the owned count
    // can stop the next attempt.
    exec("drop trigger refuse_level");

    // The owned card has lost copies since the screen was built: no level for nothing.
    inventoryCard(2000)->setCount(3);
    upgrade(layer, 2000);
    EXPECT_EQ(inventoryCard(2000)->getLevel(), 1);
    EXPECT_EQ(inventoryCard(2000)->getCount(), 3);
    reload();
    EXPECT_EQ(inventoryCard(2000)->getLevel(), 1);
    // The saved 9, rather than 10 or 3, shows that neither attempt wrote to the row.
    EXPECT_EQ(inventoryCard(2000)->getCount(), 9);
}

TEST_F(SkillScreenTest, ATapOpensTheDetailViewAndTheBackButtonWaitsForIt) {
    SkillLayer* layer = openScreen();
    // Counts calls instead of setting a flag, so a handler run twice would fail the final check
    // for 1.
    int closed = 0;
    layer->setCloseHandler([&closed] { ++closed; });
    tapNode(layer->getShownCard(2001));
    step(0.35);
    // The detail view hangs on the scene, not on the skill layer, so it is looked up there.
    auto* detail = scene->getChildByTag<DetailLayer>(DetailLayer::TOWN_TAG);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getKind(), 0);
    tapNode(layer->getBackButton());
    step(0.4);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(scene->getChildByTag(SkillLayer::TAG), layer);

    tapNode(detail->getCloseButton());
    step(0.35);
    tapNode(layer->getBackButton());
    step(0.4);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(scene->getChildByTag(SkillLayer::TAG), nullptr);
}

TEST_F(SkillScreenTest, GearHasNoLevelUpView) {
    // Both calls must give an empty result, so callers have to test it before using the view.
    EXPECT_FALSE(LevelUpLayer::create(adventurer()->getGearHead(), 1));
    EXPECT_FALSE(LevelUpLayer::create(inventoryCard(4000), 0));
}

}  // namespace

TEST_F(SkillScreenTest, TheCountOfAButtonStandsClearOfItsArrow) {
    // Counts that enable the button, from short to long; the count shrinks
    // only as far as the room beside the arrow needs.
    struct Case {
        int count, level;
        float smallest;
    } cases[] = {{10, 1, 1.0f}, {45, 3, 1.0f}, {99, 4, 0.9f}, {160, 5, 0.7f}, {1280, 8, 0.5f}};
    for (const Case& c : cases) {
        Card* card = inventoryCard(2000);
        // Each count covers its level's cost, or the arrow would be hidden: level 8 costs 10 * 128
        // = 1280, the longest text here.
        card->setCount(c.count);
        card->setLevel(c.level);
        SkillLayer* layer = openScreen();
        ASSERT_NE(layer, nullptr);
        eng::Button* button = layer->getLevelUpButton(2000);
        ASSERT_NE(button, nullptr);
        eng::Node* arrow = button->getChildByTag(SkillLayer::ARROW_TAG);
        ASSERT_TRUE(arrow && arrow->isVisible()) << c.count;
        eng::Label* title = button->getTitleLabel();
        ASSERT_NE(title, nullptr);
        const std::string what = title->getString();
        // World boxes include the title's scale, so the shrunken text is what gets measured.
        EXPECT_FALSE(title->getWorldBoundingBox().intersectsRect(arrow->getWorldBoundingBox())) << what;
        EXPECT_TRUE(inside(title, button)) << what;
        EXPECT_GE(title->getScale(), c.smallest) << what;
        layer->removeFromParent();
    }
    // Without the arrow the count keeps the middle of the button.
    inventoryCard(2000)->setCount(9);
    // The loop left the card at level 8; back at level 1 with 9 of 10 copies, the button is
    // disabled and its arrow hidden.
    inventoryCard(2000)->setLevel(1);
    SkillLayer* layer = openScreen();
    eng::Button* button = layer->getLevelUpButton(2000);
    EXPECT_NEAR(button->getTitleLabel()->getWorldBoundingBox().getMidX(),
                button->getWorldBoundingBox().getMidX(), 1.0f);
}
