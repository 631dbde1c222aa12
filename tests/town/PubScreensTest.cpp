/*
 * Walks through the skill screen, the gear screen and the detail view by tapping their own
 * buttons, in the town and in a battle. The town tests open a screen from its entrance on the pub
 * page, while the detail view and the disassembly question are found on the town frame above it.
 * Each layer on top has to keep taps from the one beneath until it closes. The battle test opens
 * the same detail view on the game scene and follows a gear's skill from charging to spent.
 */
#include "town/TownFixture.h"

#include "battle/GameSceneFixture.h"
#include "gear/SkillActive.h"
#include "town/DetailLayer.h"
#include "town/DetailSprite.h"
#include "town/DisassemblyLayer.h"
#include "town/GearLayer.h"
#include "town/PubPage.h"
#include "town/SkillLayer.h"

#include "engine/Button.h"
#include "engine/ResourceStats.h"

#include <algorithm>

// The gear and skill screens and the detail view as the town and the battle
// open them.

namespace {

class PubScreens : public TownFixture {};

TEST_F(PubScreens, TheSkillEntranceOpensTheSkillScreenAndItsBackButtonUncoversThePub) {
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    eng::Node* pub = town->getPage(MainFrame::TAG_PUB_PAGE);
    // The entrance and the screen belong to the pub page, whereas the detail view is looked up on
    // the town frame.
    eng::Node* entrance = pub->getChildByTag(PubPage::TAG_SKILL_ENTRANCE);
    ASSERT_NE(entrance, nullptr);
    tap(entrance->getPositionX(), entrance->getPositionY());
    step(0.4);
    auto* skill = pub->getChildByTag<SkillLayer>(PubPage::TAG_SKILL_SCREEN);
    ASSERT_NE(skill, nullptr);
    EXPECT_TRUE(town->getPubPage()->isBlurred());
    // With nothing chosen yet, the screen shows the account's first character.
    EXPECT_EQ(skill->getRegionClass(), account()->getRegions()[0].get());
    EXPECT_EQ(skill->getCards().size(), 6u);
    screenshot("town_skill_screen_in_pub");

    // A tap on a card opens its detail view on the frame; the frame then hears nothing.
    tapNode(skill->getShownCard(2000));
    step(0.4);
    auto* detail = town->getChildByTag<DetailLayer>(MainFrame::TAG_DETAIL_VIEW);
    ASSERT_NE(detail, nullptr);
    // The back button lies under the open detail view, so this tap must not reach it and the skill
    // screen has to stay.
    tapNode(skill->getBackButton());
    step(0.4);
    EXPECT_NE(pub->getChildByTag(PubPage::TAG_SKILL_SCREEN), nullptr);
    tapNode(detail->getCloseButton());
    step(0.4);

    tapNode(skill->getBackButton());
    // The skill screen is removed from the pub when it closes, not just hidden, so the pointer to
    // it isn't used after this.
    step(0.7);
    EXPECT_EQ(pub->getChildByTag(PubPage::TAG_SKILL_SCREEN), nullptr);
    EXPECT_FALSE(town->getPubPage()->isBlurred());
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(PubScreens, AWornHelmIsDisassembledFromTheGearScreenInTown) {
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    eng::Node* pub = town->getPage(MainFrame::TAG_PUB_PAGE);
    eng::Node* entrance = pub->getChildByTag(PubPage::TAG_GEAR_ENTRANCE);
    tap(entrance->getPositionX(), entrance->getPositionY());
    step(0.4);
    GearLayer* gear = town->getPubPage()->getGearScreen();
    ASSERT_TRUE(gear && gear->isVisible());
    RegionClass* hero = account()->getRegions()[0].get();
    // A counted reference keeps the helm object alive while the screens take it off the hero.
    eng::RefPtr<Gear> helm = eng::refOf(hero->getGearHead());
    ASSERT_TRUE(helm);
    // Noted now, because the row is looked up by this ID once the gear is gone.
    const int id = helm->getID();

    tapNode(helm.get());
    step(0.4);
    auto* detail = town->getChildByTag<DetailLayer>(MainFrame::TAG_DETAIL_VIEW);
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->getActionButton(), nullptr);
    // For worn gear in the town, the action button leads to the disassembly question, which opens
    // on the frame as a layer of its own.
    tapNode(detail->getActionButton());
    step(0.4);
    auto* confirm = town->getChildByTag<DisassemblyLayer>(DisassemblyLayer::TAG);
    ASSERT_NE(confirm, nullptr);
    tapNode(gear->getBackButton());  // refused while the confirmation is open
    step(0.5);
    EXPECT_TRUE(gear->isVisible());
    tapNode(confirm->getChildByTag(DisassemblyLayer::CONFIRM_TAG));
    step(3.0);
    EXPECT_EQ(town->getChildByTag(DisassemblyLayer::TAG), nullptr);
    EXPECT_EQ(hero->getGearHead(), nullptr);
    EXPECT_EQ(account()->getDust(), 10);

    // Reading the account anew proves that the dust and the empty head slot were saved. The old
    // hero pointer belongs to the discarded account and isn't used from here on.
    Account::destroyInstance();
    db()->selectAccount(Account::getInstance());
    EXPECT_EQ(Account::getInstance()->getDust(), 10);
    EXPECT_EQ(Account::getInstance()->getRegions()[0]->getGearHead(), nullptr);
    EXPECT_EQ(queryInt("select count(*) from TB_GEAR_INVENTORY where ID=" + std::to_string(id)), 0);
}

class BattleDetail : public GameSceneFixture {
protected:
    // Aims at the middle of the node's box on the screen, so it also works for buttons nested in
    // other nodes. A failed ASSERT leaves only this helper, not the test.
    void tapNode(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        eng::Rect box = node->getWorldBoundingBox();
        tap(box.getMidX(), box.getMidY());
    }
};

TEST_F(BattleDetail, TheBattleOpensTheDetailViewAndUseRunsACharge) {
    giveDeck({1000, 2000, 3000, 4000, 1001, 2002});
    // The adventurer wears a helm with an active skill.
    eng::RefPtr<Gear> worn = gear(0);
    ASSERT_TRUE(worn && hero());
    worn->setID(41);
    // The 10 is the healing checked at the end, and 15 is the turn count at which the skill can
    // run.
    worn->setTurnSkill(SkillActive::create(7, 2, "Heal", 10, 14, 15, ACTIVE_HEAL));
    // Put on before the battle opens; the character in the battle then wears this very object, as
    // the pointer check below confirms.
    hero()->setGearHead(worn);
    eng::RefPtr<Dungeon> moreno = dungeon(12);
    GameScene* g = openBattle(moreno.get(), 0);
    ASSERT_NE(g, nullptr);
    Card* card = g->getCurrentCharacter()->getDeck().front().get();
    ASSERT_TRUE(g->openDetailView(card));
    step(0.4);
    auto* detail = g->getChildByTag<DetailLayer>(GAMESCENE_TAG_DETAIL);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getItem(), card);
    EXPECT_EQ(detail->getActionButton(), nullptr);  // no repair in a dungeon
    screenshot("battle_detail_card");
    tapNode(detail->getCloseButton());
    step(0.4);
    EXPECT_EQ(g->getChildByTag(GAMESCENE_TAG_DETAIL), nullptr);

    // A worn gear with an active skill shows "Use"; while it charges, "Use" changes nothing.
    Gear* helm = g->getCurrentCharacter()->getGearHead();
    ASSERT_EQ(helm, worn.get());
    helm->getTurnSkill()->setTurn(14);  // the battle starts every skill at 0
    ASSERT_TRUE(g->openDetailView(helm));
    step(0.4);
    detail = g->getChildByTag<DetailLayer>(GAMESCENE_TAG_DETAIL);
    ASSERT_NE(detail, nullptr);
    eng::Button* use = detail->getFace()->getUseButton();
    ASSERT_NE(use, nullptr);
    // Kept as the reference for both uses: the refused one must leave it alone, and the accepted
    // one is measured from it.
    const int hp = g->getCurrentCharacter()->getHp();
    tapNode(use);
    step(0.4);
    EXPECT_EQ(helm->getTurnSkill()->getTurn(), 14);
    EXPECT_EQ(g->getCurrentCharacter()->getHp(), hp);
    // The same pointer is expected, so the refused use neither closed the view nor opened a new
    // one.
    EXPECT_EQ(g->getChildByTag(GAMESCENE_TAG_DETAIL), detail);

    // Charged: the skill runs on the battle, the charge is spent and the pop-up goes.
    helm->getTurnSkill()->setTurn(15);
    // Lowered by more than the skill heals, so the full 10 shows without reaching the old value:
    // from 50 down to 38 and up to 48.
    g->getCurrentCharacter()->setHp(hp - 12);
    tapNode(use);
    step(0.3);
    EXPECT_EQ(helm->getTurnSkill()->getTurn(), 0);
    EXPECT_EQ(g->getCurrentCharacter()->getHp(), std::min(hp, hp - 12 + 10));
    // A use that succeeds closes the view by itself, so detail and use aren't touched after this.
    EXPECT_EQ(g->getChildByTag(GAMESCENE_TAG_DETAIL), nullptr);

    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

}  // namespace
