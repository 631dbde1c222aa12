/*
 * Drives the gear screen with simulated taps and drags and checks where the gear ends up: in the
 * screen's bag, on the figure, in the account and in the save. A test usually writes gear with
 * giveBagGear, calls reload so that the account reads it, and then opens the screen, which fills
 * its bag when it is handed the figure. A later reload reads the account back from the save, so
 * expectations after it test what was stored and not what was left in memory. SQL triggers make
 * the save refuse a write where a failed move is tested. The static rules for grid, pages and
 * timing are checked first, without a scene.
 */
#include "town/TownScreenFixture.h"

#include "town/DetailLayer.h"
#include "town/DisassemblyLayer.h"
#include "town/GearDisassembly.h"
#include "town/GearLayer.h"

#include "engine/ResourceStats.h"

#include <string>
#include <vector>

// The gear screen: its layout rules, paging, equipping and taking off by
// dragging, disassembly, and the save behind each move.

namespace {

TEST(GearScreenRules, BagGridPagesAndReturnTimes) {
    // The grid has four columns 180 apart, starting at x 179, and two rows at y 499 and 319, and
    // it repeats every eight gear. Index 13 is place 5 of its page: second row, second column, so
    // 179 + 180 = 359 and 319.
    struct Place {
        int index;
        float x, y;
    } places[] = {{0, 179, 499}, {3, 719, 499}, {4, 179, 319}, {7, 719, 319}, {8, 179, 499}, {13, 359, 319}};
    for (const Place& p : places) EXPECT_EQ(GearLayer::bagPosition(p.index), eng::Vec2(p.x, p.y)) << p.index;

    // Eight gear fill a page and an empty bag still counts as one, so 8 gives 1 page and 9 gives
    // 2. Both functions agree on every count in the table.
    struct Pages {
        int count, last, limit;
    } pages[] = {{0, 1, 1}, {1, 1, 1}, {8, 1, 1}, {9, 2, 2}, {16, 2, 2}, {17, 3, 3}};
    for (const Pages& p : pages) {
        EXPECT_EQ(GearLayer::lastPageFor(p.count), p.last) << p.count;
        EXPECT_EQ(GearLayer::pageLimitFor(p.count), p.limit) << p.count;
    }
    // The arguments are index, number of gear and page. Index 8 is the ninth gear and thus the
    // first of page 2.
    EXPECT_TRUE(GearLayer::isOnPage(8, 9, 2));
    EXPECT_FALSE(GearLayer::isOnPage(7, 9, 2));
    EXPECT_FALSE(GearLayer::isOnPage(8, 8, 2));  // the ninth gear has gone: page 2 is empty
    EXPECT_TRUE(GearLayer::isOnPage(7, 9, 1));

    // The time is 0.05 seconds plus 0.05 for every full 100 units: 250 gives 0.05 + 2 * 0.05 =
    // 0.15, and 99.9 is still 0.05.
    struct Back {
        float distance, seconds;
    } backs[] = {{250, 0.15f}, {30, 0.05f}, {0, 0.05f}, {99.9f, 0.05f}, {100, 0.10f}, {1000, 0.55f}};
    for (const Back& b : backs)
        EXPECT_FLOAT_EQ(GearLayer::returnSeconds(b.distance), b.seconds) << b.distance;

    // The flags tell which of the three artifact slots are taken. With -1, no placeholder was hit:
    // the first free slot is chosen, or slot 2, the last, when none is free.
    const bool none[3] = {false, false, false};
    const bool first[3] = {true, false, false};
    const bool all[3] = {true, true, true};
    EXPECT_EQ(GearLayer::artifactSlotFor(-1, none), 0);
    EXPECT_EQ(GearLayer::artifactSlotFor(-1, first), 1);
    EXPECT_EQ(GearLayer::artifactSlotFor(-1, all), 2);
    EXPECT_EQ(GearLayer::artifactSlotFor(1, none), 1);  // placeholder 1101 always means slot 1
    EXPECT_EQ(GearLayer::slotPosition(GearLayer::SELECT_ARTIFACT_2), eng::Vec2(705, 1559));
    // A page beyond the last is a valid text: it shows when the only gear of page 2 has been put
    // on.
    EXPECT_EQ(GearLayer::pageText(2, 1), "2 / 1");
}

class GearScreenTest : public TownScreenTest {
protected:
    GearLayer* openScreen() {
        auto layer = GearLayer::create();
        EXPECT_TRUE(layer);
        if (!layer) return nullptr;
        // The scene holds the layer from here on, so the raw pointer returned outlives the local
        // reference.
        scene->addChild(layer, 3, GearLayer::TAG);
        // Handing over the figure is what fills the bag, so the account must have been reloaded
        // before this point.
        layer->setRegionClass(adventurer());
        stepFrames(2);
        return layer.get();
    }
    // A drag of a gear from where it lies to a point, and time for its animations.
    void dragGear(const Gear* gear, float x, float y) {
        ASSERT_NE(gear, nullptr);
        // The drag starts where the gear lies, so the gear has to be on the page being shown. The
        // position is copied because the gear moves along with the touch.
        const eng::Vec2 from = gear->getPosition();
        drag(from.x, from.y, x, y, 0.2);
        step(0.4);
    }
    // The index runs over the whole bag and not over the page, so 8 is the first gear of page 2.
    // at() throws if the bag is shorter than expected.
    Gear* bagGear(GearLayer* layer, int index) { return layer->getBag().at(index).get(); }
    // The wearers as the file tells them after a reload: "id:wearer".
    std::vector<std::string> reopenedRows() {
        reload();
        return gearRows();
    }
    static std::vector<int> ids(const std::vector<eng::RefPtr<Gear>>& gear) {
        std::vector<int> out;
        for (auto& g : gear) out.push_back(g->getID());
        return out;
    }
};

TEST_F(GearScreenTest, AnEmptyBagShowsOnePageAndItsButtonsDoNothing) {
    GearLayer* layer = openScreen();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getPageLabel()->getString(), "1 / 1");
    // With nothing to page through, both buttons stay visible and a tap changes nothing. Once
    // there are two pages, the button that leads nowhere is hidden instead.
    EXPECT_TRUE(layer->getPreviousButton()->isVisible());
    EXPECT_TRUE(layer->getNextButton()->isVisible());
    tapNode(layer->getNextButton());
    tapNode(layer->getPreviousButton());
    stepFrames(2);
    EXPECT_EQ(layer->getPage(), 1);
    EXPECT_EQ(layer->getPageLabel()->getString(), "1 / 1");
    EXPECT_TRUE(layer->getPreviousButton()->isVisible());
    EXPECT_TRUE(layer->getNextButton()->isVisible());
    // The height that parts the bag from the figure. The drags in this file that end above 620 put
    // gear on, and those from the figure to y 400 take it off.
    EXPECT_FLOAT_EQ(layer->getDropLine(), 620);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(GearScreenTest, NineBagGearMakeTwoPagesAndEquippingTheNinthLeavesTwoOfOne) {
    giveBagGear({3, 4, 5, 6, 7, 8, 9, 10, 11, 26});  // the Assassin's mask (26) is not for a barbarian
    reload();
    GearLayer* layer = openScreen();
    ASSERT_EQ(layer->getBag().size(), 9u);
    EXPECT_EQ(layer->getPageLabel()->getString(), "1 / 2");

    tapNode(layer->getNextButton());
    stepFrames(1);
    EXPECT_EQ(layer->getPage(), 2);
    // Index 8 takes place 0 of the grid on page 2, which is why it lies at (179, 499) like the
    // first gear of page 1.
    Gear* ninth = bagGear(layer, 8);
    EXPECT_TRUE(ninth->isVisible());
    EXPECT_EQ(ninth->getPosition(), eng::Vec2(179, 499));
    // Gear of another page stays in the bag and is merely hidden.
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(bagGear(layer, i)->isVisible()) << i;
    EXPECT_FALSE(layer->getNextButton()->isVisible());
    EXPECT_TRUE(layer->getPreviousButton()->isVisible());

    tapNode(layer->getPreviousButton());
    stepFrames(1);
    EXPECT_EQ(layer->getPage(), 1);
    EXPECT_FALSE(layer->getPreviousButton()->isVisible());
    EXPECT_TRUE(layer->getNextButton()->isVisible());

    // The ninth (Magic Ring) goes onto the figure from page 2.
    tapNode(layer->getNextButton());
    stepFrames(1);
    dragGear(ninth, 540, 1300);
    // No artifact is worn yet, so a drop away from the placeholders picks slot 0.
    EXPECT_EQ(adventurer()->getArtifact(0), ninth);
    // Eight gear are left, which is one page, but the screen stays on page 2: the label reads "2 /
    // 1" and nothing is visible until the player pages back.
    EXPECT_EQ(layer->getPageLabel()->getString(), "2 / 1");
    for (auto& gear : layer->getBag()) EXPECT_FALSE(gear->isVisible());
    tapNode(layer->getPreviousButton());
    stepFrames(1);
    EXPECT_EQ(layer->getPageLabel()->getString(), "1 / 1");
    EXPECT_FALSE(layer->getPreviousButton()->isVisible());
    EXPECT_FALSE(layer->getNextButton()->isVisible());

    std::vector<std::string> file = reopenedRows();
    // A worn gear's row carries its wearer, here 0. The row is searched for because the gear the
    // figure already wore is listed too.
    EXPECT_NE(std::find(file.begin(), file.end(), std::to_string(ninth->getID()) + ":0"), file.end());
    EXPECT_EQ(account()->getInventoryGears().size(), 9u);  // eight for the barbarian and the mask
}

TEST_F(GearScreenTest, ArtifactsGoToTheirPlaceholderOrReplaceTheLastSlot) {
    giveBagGear({9, 10, 11, 12, 13});
    reload();
    GearLayer* layer = openScreen();
    // Three artifacts onto the figure, away from the placeholders: slots 0, 1, 2.
    dragGear(bagGear(layer, 0), 540, 1000);
    // Index 0 again: the gear put on has left the bag and the rest have moved up one place.
    dragGear(bagGear(layer, 0), 540, 1000);
    dragGear(bagGear(layer, 0), 540, 1000);
    ASSERT_NE(adventurer()->getArtifact(2), nullptr);
    // IDs are noted before each swap, as the slot holds another gear afterwards.
    const int slotTwo = adventurer()->getArtifact(2)->getID();
    ASSERT_EQ(layer->getBag().size(), 2u);
    Gear* fourth = bagGear(layer, 0);
    const int fourthID = fourth->getID();
    dragGear(fourth, 540, 1000);
    EXPECT_EQ(adventurer()->getArtifact(2)->getID(), fourthID);
    // One gear went out and one came in, so the size stays at 2.
    ASSERT_EQ(layer->getBag().size(), 2u);
    EXPECT_EQ(layer->getBag().back()->getID(), slotTwo);  // back at the end of the bag
    EXPECT_EQ(account()->getInventoryGears().back()->getID(), slotTwo);
    // The replaced gear is given a further 0.4 seconds, after which it must lie in its place at
    // full opacity.
    step(0.4);
    EXPECT_EQ(layer->getBag().back()->getPosition(), GearLayer::bagPosition(1));
    EXPECT_EQ(layer->getBag().back()->getOpacity(), 255);

    // Onto placeholder 1101: slot 1, whatever is free.
    const int slotOne = adventurer()->getArtifact(1)->getID();
    adventurer()->setArtifact(nullptr, 0);  // slot 0 free on screen and in memory
    Gear* fifth = bagGear(layer, 0);
    const int fifthID = fifth->getID();
    // The drop is on the middle placeholder itself, so slot 1 is used and its gear replaced
    // although slot 0 is free.
    dragGear(fifth, 525, 1559);
    EXPECT_EQ(adventurer()->getArtifact(1)->getID(), fifthID);
    EXPECT_EQ(adventurer()->getArtifact(1)->getPosition(), eng::Vec2(525, 1559));
    EXPECT_EQ(adventurer()->getArtifact(0), nullptr);
    EXPECT_EQ(layer->getBag().back()->getID(), slotOne);

    // The gear cleared from slot 0 is not looked for here: it was taken off in memory, without a
    // move on the screen that would have stored it.
    std::vector<std::string> file = reopenedRows();
    EXPECT_NE(std::find(file.begin(), file.end(), std::to_string(fifthID) + ":0"), file.end());
    EXPECT_NE(std::find(file.begin(), file.end(), std::to_string(fourthID) + ":0"), file.end());
    EXPECT_NE(std::find(file.begin(), file.end(), std::to_string(slotOne) + ":bag"), file.end());
    EXPECT_NE(std::find(file.begin(), file.end(), std::to_string(slotTwo) + ":bag"), file.end());
}

TEST_F(GearScreenTest, AHeadPieceTakenOffGoesToTheBagAndTheBareBodyReturns) {
    GearLayer* layer = openScreen();
    RegionClass* figure = adventurer();
    Gear* helm = figure->getGearHead();
    ASSERT_NE(helm, nullptr);
    const int helmID = helm->getID();
    // The head piece is drawn as the figure's child with tag 0. With the head bare that child is
    // gone and the one tagged REGION_TAG_DEFAULT is there.
    EXPECT_NE(figure->getChildByTag(0), nullptr);
    screenshot("town_gear_screen_dressed");
    dragGear(helm, 540, 400);
    EXPECT_EQ(figure->getGearHead(), nullptr);
    EXPECT_EQ(figure->getChildByTag(0), nullptr);  // the piece is off the figure
    EXPECT_NE(figure->getChildByTag(REGION_TAG_DEFAULT), nullptr);
    ASSERT_EQ(layer->getBag().size(), 1u);
    EXPECT_EQ(layer->getBag().back()->getID(), helmID);
    EXPECT_EQ(bagIDs(), std::vector<int>{helmID});
    step(0.3);
    EXPECT_EQ(layer->getBag().back()->getPosition(), GearLayer::bagPosition(0));

    // And back on: the head slot, the piece on the figure again.
    dragGear(layer->getBag().back().get(), 540, 1200);
    // The same object comes back, so pointers can be compared here. After the reload below the
    // comparison is by ID.
    EXPECT_EQ(figure->getGearHead(), helm);
    EXPECT_NE(figure->getChildByTag(0), nullptr);
    EXPECT_TRUE(layer->getBag().empty());

    reload();
    EXPECT_EQ(adventurer()->getGearHead()->getID(), helmID);
    EXPECT_TRUE(bagIDs().empty());
}

TEST_F(GearScreenTest, AHeadPieceSwappedStoresBothWearersAtOnce) {
    giveBagGear({3});
    reload();
    GearLayer* layer = openScreen();
    const int oldHelm = adventurer()->getGearHead()->getID();
    const int newHelm = bagGear(layer, 0)->getID();
    dragGear(bagGear(layer, 0), 540, 1200);
    EXPECT_EQ(adventurer()->getGearHead()->getID(), newHelm);
    // The same two expectations stand before and after the reload: first for the move itself, then
    // for what was stored.
    EXPECT_EQ(bagIDs(), std::vector<int>{oldHelm});
    reload();
    EXPECT_EQ(adventurer()->getGearHead()->getID(), newHelm);
    EXPECT_EQ(bagIDs(), std::vector<int>{oldHelm});
}

TEST_F(GearScreenTest, AMoveTheSaveRefusesIsNotMade) {
    giveBagGear({3});
    reload();
    GearLayer* layer = openScreen();
    const std::vector<std::string> before = gearRows();
    Gear* helm = adventurer()->getGearHead();
    Gear* offered = bagGear(layer, 0);
    const eng::Vec2 origin = offered->getPosition();
    // The second write of the swap (the old helm back to the bag) fails.
    exec(
        "create trigger refuse_bag before update on TB_GEAR_INVENTORY when new.EQUIP_CHARACTER is null "
        "begin select raise(abort, 'refused'); end");
    // The trigger fires when a row loses its wearer. The first write gives the new helm a wearer
    // and passes, so the refusal comes with half of the swap already written.
    dragGear(offered, 540, 1200);
    // Leaves time for the shake and the way back before the position is compared.
    step(1.0);
    EXPECT_EQ(adventurer()->getGearHead(), helm);
    EXPECT_EQ(layer->getBag().size(), 1u);
    EXPECT_EQ(offered->getPosition(), origin);  // shaken back
    EXPECT_EQ(gearRows(), before);              // the first write was undone too

    // Taking off is refused the same way.
    dragGear(helm, 540, 400);
    // Taking off is one write, and it clears the wearer, so the same trigger refuses it.
    step(1.0);
    EXPECT_EQ(adventurer()->getGearHead(), helm);
    EXPECT_EQ(helm->getPosition(), GearLayer::slotPosition(GearLayer::SELECT_HEAD));
    EXPECT_EQ(gearRows(), before);
}

TEST_F(GearScreenTest, RefusedDropsShakeBackInTimeByDistance) {
    giveBagGear({3, 4});
    reload();
    GearLayer* layer = openScreen();
    Gear* far = bagGear(layer, 0);
    const eng::Vec2 origin = far->getPosition();
    // The way back is about 255 long, from 250 across and 50 down, which is two full hundreds and
    // so 0.15 seconds. The end point is still below the drop line.
    drag(origin.x, origin.y, origin.x + 250, origin.y - 50, 0.2);  // into the bag area: refused
    // The shake takes 0.5 seconds and the return 0.15. Stopping 0.05 before the end finds the gear
    // still under way, and the next 0.1 carries it past the end.
    step(0.5 + 0.15 - 0.05);
    EXPECT_NE(far->getPosition(), origin);
    step(0.1);
    EXPECT_EQ(far->getPosition(), origin);
    EXPECT_FLOAT_EQ(far->getRotation(), 0);

    Gear* near = bagGear(layer, 1);
    const eng::Vec2 at = near->getPosition();
    // About 32 units away, so the return takes the shortest time, 0.05 seconds. One frame of 1/60
    // is added below so that the last step has run.
    drag(at.x, at.y, at.x + 30, at.y + 10, 0.2);
    step(0.5 + 0.05 + 1.0 / 60);
    EXPECT_EQ(near->getPosition(), at);
    EXPECT_EQ(account()->getInventoryGears().size(), 2u);
}

TEST_F(GearScreenTest, ATapOpensTheDetailViewAndTheBackButtonWaitsForIt) {
    GearLayer* layer = openScreen();
    Gear* helm = adventurer()->getGearHead();
    tapNode(helm);
    step(0.35);
    auto* detail = scene->getChildByTag<DetailLayer>(DetailLayer::TOWN_TAG);
    ASSERT_NE(detail, nullptr);
    // The pop-up works on the worn helm itself, which lets its action button reach the gear on the
    // figure.
    EXPECT_EQ(detail->getItem(), helm);
    EXPECT_EQ(layer->getSelection(), GearLayer::SELECT_NOTHING);

    // Half a second is as long as the closing test waits for a real close, so a close that had
    // started would show by the checks below.
    layer->closeScreen();  // refused under the detail view
    step(0.5);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->getRegionClass(), adventurer());

    // The detail view gives way to the confirmation: the first is gone when the second is there.
    tapNode(detail->getActionButton());  // Disassembling
    step(0.35);
    EXPECT_EQ(scene->getChildByTag(DetailLayer::TOWN_TAG), nullptr);
    ASSERT_NE(scene->getChildByTag(DisassemblyLayer::TAG), nullptr);
    layer->closeScreen();  // refused under the confirmation
    step(0.5);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->getRegionClass(), adventurer());
}

TEST_F(GearScreenTest, DisassemblingAWornGearEmptiesItsSlotAndPaysTenWhateverItsTier) {
    giveBagGear({13});  // a tier 3 ring
    reload();
    GearLayer* layer = openScreen();
    dragGear(bagGear(layer, 0), 540, 1000);
    ASSERT_NE(adventurer()->getArtifact(0), nullptr);
    // The list is built before the first pass, so both pointers are read while the two gear are
    // still worn.
    for (Gear* worn : {adventurer()->getGearBody(), adventurer()->getArtifact(0)}) {
        eng::RefPtr<Gear> gear(worn);  // kept to look at after the account let go of it
        const int id = gear->getID();
        // Read anew in each pass, so each gear has to pay its own 10, the tier 3 ring no more than
        // the other.
        const int dust = account()->getDust();
        DisassemblyLayer* confirm = DisassemblyLayer::showOn(scene, gear.get());
        ASSERT_NE(confirm, nullptr);
        step(0.35);
        screenshot("town_disassembly");
        tapNode(confirm->getChildByTag(DisassemblyLayer::CONFIRM_TAG));
        step(3.0);
        EXPECT_EQ(scene->getChildByTag(DisassemblyLayer::TAG), nullptr);
        EXPECT_EQ(account()->getDust(), dust + 10);
        // The row is deleted outright, not merely left without a wearer.
        EXPECT_EQ(queryInt("select count(*) from TB_GEAR_INVENTORY where ID=" + std::to_string(id)), 0);
        EXPECT_EQ(gear->getParent(), nullptr);
    }
    EXPECT_EQ(adventurer()->getGearBody(), nullptr);
    EXPECT_EQ(adventurer()->getChildByTag(2), nullptr);
    EXPECT_EQ(adventurer()->getArtifact(0), nullptr);

    reload();
    // Two gear at 10 each, counted from no dust at the start.
    EXPECT_EQ(account()->getDust(), 20);
    EXPECT_EQ(adventurer()->getGearBody(), nullptr);
    EXPECT_EQ(adventurer()->getArtifact(0), nullptr);
    EXPECT_NE(adventurer()->getGearHead(), nullptr);
}

TEST_F(GearScreenTest, ADisassemblyPaysOnlyWithTheDeletion) {
    giveBagGear({3});
    reload();
    GearLayer* layer = openScreen();
    // The reference keeps the gear alive after its deletion, because a second confirmation is
    // opened on it further down.
    eng::RefPtr<Gear> helm = eng::refOf(bagGear(layer, 0));
    const int id = helm->getID();

    // Confirmed after the screen has closed: the gear is found in the account's bag.
    DisassemblyLayer* confirm = DisassemblyLayer::showOn(scene, helm.get());
    // Releasing the data empties the screen's bag, so the gear can no longer be found there.
    layer->releaseData();
    layer->setVisible(false);
    step(0.35);
    tapNode(confirm->getChildByTag(DisassemblyLayer::CONFIRM_TAG));
    step(3.0);
    EXPECT_EQ(account()->getDust(), 10);
    EXPECT_TRUE(bagIDs().empty());

    // Again for the same gear (a second confirmation opened before the first ran): nothing to pay for.
    confirm = DisassemblyLayer::showOn(scene, helm.get());
    step(0.35);
    tapNode(confirm->getChildByTag(DisassemblyLayer::CONFIRM_TAG));
    step(3.0);
    // The dust stays at 10: without a gear to delete the second confirmation pays nothing and
    // writes the error line.
    EXPECT_EQ(account()->getDust(), 10);
    EXPECT_TRUE(logContains("gear disassembly error..."));

    // A deletion the save refuses keeps the gear and pays nothing.
    giveBagGear({4});
    reload();
    exec(
        "create trigger refuse_delete before delete on TB_GEAR_INVENTORY begin select raise(abort, 'no'); "
        "end");
    const int kept = bagIDs().at(0);
    // Run directly, without the confirmation, so that the outcome itself can be read.
    EXPECT_EQ(GearDisassembly(db(), account()).run(kept).outcome, GearDisassembly::NOT_SAVED);
    EXPECT_EQ(account()->getDust(), 10);
    EXPECT_EQ(bagIDs(), std::vector<int>{kept});
    // The refusal is checked twice, in memory above and from the save here, since dust and gear
    // must not drift apart in either.
    reload();
    EXPECT_EQ(account()->getDust(), 10);
    EXPECT_EQ(bagIDs(), std::vector<int>{kept});
    EXPECT_EQ(queryInt("select count(*) from TB_GEAR_INVENTORY where ID=" + std::to_string(id)), 0);
}

TEST_F(GearScreenTest, ClosingHandsTheGearBackAndKeepsThePage) {
    giveBagGear({3, 4, 5, 6, 7, 8, 9, 10, 11});
    reload();
    GearLayer* layer = openScreen();
    int closed = 0;
    // A counter and not a flag, so that a handler called twice would fail the test.
    layer->setCloseHandler([&closed] { ++closed; });
    tapNode(layer->getNextButton());
    stepFrames(1);
    tapNode(layer->getBackButton());
    step(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(layer->isVisible());
    // A closed screen lets go of the figure and empties its own bag, while the account keeps its
    // nine gear and the figure is free to be shown elsewhere.
    EXPECT_EQ(layer->getRegionClass(), nullptr);
    EXPECT_TRUE(layer->getBag().empty());
    EXPECT_EQ(account()->getInventoryGears().size(), 9u);
    EXPECT_EQ(adventurer()->getParent(), nullptr);

    layer->setVisible(true);
    // The same layer is opened again: the bag is rebuilt from the account, and the page chosen
    // before closing is still 2.
    layer->setRegionClass(adventurer());
    EXPECT_EQ(layer->getPage(), 2);
    EXPECT_EQ(layer->getPageLabel()->getString(), "2 / 2");
    EXPECT_TRUE(bagGear(layer, 8)->isVisible());
}

}  // namespace

namespace {

TEST_F(GearScreenTest, GearAcquiredElsewhereJoinsTheOpenBagOnlyWhenItFits) {
    giveBagGear({3, 6, 26});  // two helms for the barbarian, a mask for the assassin
    reload();
    // A reference to the account's own list, so the changes below are what the screen finds at its
    // next refresh.
    auto& bag = account()->getInventoryGears();
    ASSERT_EQ(bag.size(), 3u);
    // The second helm and the mask arrive while the screen is open (a pack opened meanwhile).
    std::vector<eng::RefPtr<Gear>> later(bag.begin() + 1, bag.end());
    // The copies in later hold references, so the two gear survive being erased here and can be
    // put back.
    bag.erase(bag.begin() + 1, bag.end());
    GearLayer* layer = openScreen();
    ASSERT_EQ(layer->getBag().size(), 1u);
    const std::string label = layer->getPageLabel()->getString();
    bag.insert(bag.end(), later.begin(), later.end());
    layer->refreshInventory();
    ASSERT_EQ(layer->getBag().size(), 2u);
    // Just the second helm joins. The mask, which the barbarian cannot wear, stays in the account,
    // which therefore has 3 gear to the screen's 2.
    EXPECT_EQ(layer->getBag().back(), later.front());
    EXPECT_EQ(layer->getBag().back()->getPosition(), GearLayer::bagPosition(1));
    EXPECT_TRUE(layer->getBag().back()->isVisible());
    EXPECT_EQ(layer->getPageLabel()->getString(), label);  // the label waits for the next move

    // A closed screen is left alone: it builds its bag when it opens.
    layer->releaseData();
    layer->setVisible(false);
    layer->refreshInventory();
    EXPECT_TRUE(layer->getBag().empty());
    EXPECT_EQ(account()->getInventoryGears().size(), 3u);
}

TEST_F(GearScreenTest, GearBoughtWhileTheScreenIsOpenThatStartsAPageCanBePagedTo) {
    giveBagGear({3, 4, 5, 6, 7, 8, 9, 10, 11});
    reload();
    auto& bag = account()->getInventoryGears();
    ASSERT_EQ(bag.size(), 9u);
    // Taken as a reference before pop_back, which would otherwise drop the list's hold on the
    // gear.
    eng::RefPtr<Gear> ninth = bag.back();
    bag.pop_back();
    GearLayer* layer = openScreen();
    ASSERT_EQ(layer->getBag().size(), 8u);
    EXPECT_EQ(layer->getPageLabel()->getString(), "1 / 1");

    bag.push_back(ninth);  // bought in the shop meanwhile
    layer->refreshInventory();
    // A ninth gear opens a second page, so here the refresh has to update the label and bring up
    // the next button, or the new gear could not be reached.
    EXPECT_EQ(layer->getPageLabel()->getString(), "1 / 2");
    EXPECT_TRUE(layer->getNextButton()->isVisible());
    EXPECT_TRUE(layer->getNextButton()->isEnabled());
    // It belongs to page 2 and stays hidden while page 1 is shown.
    EXPECT_FALSE(ninth->isVisible());
    tapNode(layer->getNextButton());
    stepFrames(2);
    EXPECT_EQ(layer->getPage(), 2);
    EXPECT_EQ(layer->getPageLabel()->getString(), "2 / 2");
    EXPECT_TRUE(ninth->isVisible());
    EXPECT_EQ(ninth->getPosition(), GearLayer::bagPosition(0));
}

}  // namespace
