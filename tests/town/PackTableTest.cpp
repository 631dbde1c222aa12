/*
 * Drives the pub's pack table by taps, drags and direct touch calls, and compares what lies on the
 * screen, what the account holds in memory and what the save database keeps. Most tests write pack
 * rows by SQL, reload the account from them and then open the table, in that order. A pack
 * released high enough is stored first, then its items pass through the phases of PackRewardLayer:
 * face up, in flight, and a list that waits for a tap. Where items lie, how the list reads and how
 * one reward is paid are also tested by calling those functions directly.
 */
#include "town/TownFixture.h"

#include "town/PackRewardLayer.h"

#include "battle/Gold.h"
#include "cards/Card.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"
#include "town/DeckSettingPage.h"
#include "town/PackOpening.h"
#include "town/PackTableLayer.h"
#include "town/PubPage.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/ResourceStats.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <functional>

namespace {

// Keeps no state of its own: the helpers look up the town and the reward show anew on each call,
// so a test sees the show vanish as a null pointer. Rows inserted by the helpers reach the account
// in memory through reload().
class PackTable : public TownFixture {
protected:
    // id becomes the key of the owned row and packId names the kind of pack, so a player can hold
    // several packs of one kind. The account in memory doesn't change here.
    void ownCardPack(int id, int packId) {
        exec("insert into TB_INVEN_CARDPACK(ID, CARDPACK_ID, ACCOUNT_ID) values (" + std::to_string(id) +
             ", " + std::to_string(packId) + ", 'guest')");
    }
    void ownGearPack(int id, int packId) {
        exec("insert into TB_INVEN_GEARPACK(ID, GEARPACK_ID, ACCOUNT_ID) values (" + std::to_string(id) +
             ", " + std::to_string(packId) + ", 'guest')");
    }
    // Drops the account singleton and fills a new one from the database. Pointers to packs or
    // cards have to be taken after this call, since the old ones belong to the discarded account.
    void reload() {
        Account::destroyInstance();
        db()->selectAccount(Account::getInstance());
    }
    // The town with the pack table open.
    MainFrame* openTable() {
        // Returns null when the town or the entrance is missing, so callers assert on the result
        // first. It doesn't check that the table came up; the tests do that through the packs'
        // parent or the table's visibility.
        MainFrame* town = openTown();
        if (!town) return nullptr;
        eng::Node* pub = town->getPage(MainFrame::TAG_PUB_PAGE);
        eng::Node* entrance = pub ? pub->getChildByTag(PubPage::TAG_CARDPACK_ENTRANCE) : nullptr;
        if (!entrance) return nullptr;
        // The entrance's position is relative to the pub page but is used as a screen point, which
        // holds while the page sits at the screen's origin.
        tap(entrance->getPositionX(), entrance->getPositionY());
        step(0.4);
        return town;
    }
    // A node's position is relative to its parent, while drags start at screen points, hence the
    // conversion. The node must be attached, as the parent is used unchecked.
    eng::Vec2 placeOf(const eng::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // Loads a card by its dictionary ID without making the player own it. The result is null when
    // the query gives nothing, so tests assert on it before use.
    eng::RefPtr<Card> dictionaryCard(int id) {
        auto found = db()->selectAs<Card>(
            "select ID, NAME, PATH_IMG, TYPE, USING_CLASS from TB_CARD where ID=" + std::to_string(id),
            CARD_DEFINE);
        if (!found) return nullptr;
        eng::RefPtr<Card> card = found->front();
        card->setCount(1);  // as a pack deals it
        return card;
    }
    PackRewardLayer* rewardShow() {
        MainFrame* town = frame();
        return town ? town->getChildByTag<PackRewardLayer>(PackRewardLayer::TAG) : nullptr;
    }
    // The opened pack's items over the frame.
    std::vector<CustomSprite*> flyingItems() {
        // The cast keeps just the direct children that are items and passes over whatever else the
        // show holds. The result is empty both when no show is open and when its items have gone.
        std::vector<CustomSprite*> out;
        PackRewardLayer* show = rewardShow();
        if (!show) return out;
        for (auto& child : show->getChildren())
            if (auto* item = dynamic_cast<CustomSprite*>(child.get())) out.push_back(item);
        return out;
    }
    // A tap sends the face-up items away; a second, on the list, closes it.
    void sendAwayAndDismiss() {
        // Expects the items to be face up already. A failed ASSERT leaves this helper only, and
        // the calling test runs on.
        ASSERT_NE(rewardShow(), nullptr);
        tap(540, 1000);
        step(PackRewardLayer::kFlightSeconds + 0.3);
        // Looked up again after the flight, so a show that closed too early fails the next check
        // instead of being used through an old pointer.
        PackRewardLayer* show = rewardShow();
        ASSERT_NE(show, nullptr);
        ASSERT_EQ(show->getPhase(), PackRewardLayer::Phase::LIST);
        tap(540, 1000);
        stepFrames(2);
        EXPECT_EQ(rewardShow(), nullptr);
    }
};

}  // namespace

TEST_F(PackTable, RewardPositionsOfTheTable) {
    // i counts from one and n is the number of items in the pack; x and y are the expected place
    // on a screen 1080 wide.
    struct Case {
        int i, n;
        float x, y;
    };
    // A row of k items splits the width into k + 1 equal parts: 1 of 3 lies at 1080 * 1 / 4 = 270
    // and 4 of 4 at 1080 * 4 / 5 = 864. Five items take two rows, three above and two below, so 4
    // of 5 is the first of the lower pair at 1080 * 1 / 3 = 360.
    for (const Case& c : {Case{1, 1, 540, 1400}, Case{1, 3, 270, 1400}, Case{3, 3, 810, 1400},
                          Case{1, 5, 270, 1570}, Case{3, 5, 810, 1570}, Case{4, 5, 360, 1230},
                          Case{5, 5, 720, 1230}, Case{1, 4, 216, 1400}, Case{4, 4, 864, 1400}}) {
        eng::Vec2 at = PackTableLayer::rewardPosition(c.i, c.n, 1080);
        EXPECT_FLOAT_EQ(at.x, c.x) << c.i << " of " << c.n;
        EXPECT_FLOAT_EQ(at.y, c.y) << c.i << " of " << c.n;
    }
    // The limit itself doesn't open: of 1920, half is 960 and goes back, while 961 opens.
    EXPECT_FALSE(PackTableLayer::opensPackAt(960, 1920));
    EXPECT_TRUE(PackTableLayer::opensPackAt(961, 1920));
}

TEST_F(PackTable, APackReleasedAtHalfTheHeightGoesBackToTheTable) {
    ownCardPack(900, 5000);
    reload();
    MainFrame* town = openTable();
    ASSERT_NE(town, nullptr);
    // Also relies on the fixture's account starting without card packs.
    ASSERT_EQ(account()->getCardPacks().size(), 1u);
    CardPack* pack = account()->getCardPacks()[0].get();
    // The pack the account owns is itself the node lying on the table, so its parent tells whether
    // it's laid out.
    ASSERT_EQ(pack->getParent(), town->getPubPage()->getPackTable());
    eng::Vec2 home = placeOf(pack);
    // Releases at the greatest height that still doesn't open a pack.
    drag(home.x, home.y, 540, 960, 0.3);
    step(0.3);
    ASSERT_EQ(account()->getCardPacks().size(), 1u);
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_CARDPACK"), 1);
    EXPECT_FLOAT_EQ(placeOf(pack).x, home.x);
    EXPECT_FLOAT_EQ(placeOf(pack).y, home.y);
    // A pack put back may lie tilted by up to five degrees to either side, so a range is checked
    // instead of a value.
    EXPECT_GE(pack->getRotation(), -5.0f);
    EXPECT_LE(pack->getRotation(), 5.0f);
    EXPECT_EQ(town->getPubPage()->getPackTable()->getSelected(), nullptr);
    screenshot("town_pack_table");
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(PackTable, OpeningStoresEveryItemWithThePacksDeletionBeforeTheFlight) {
    ownCardPack(901, 5000);  // three weapon cards
    reload();
    MainFrame* town = openTable();
    ASSERT_NE(town, nullptr);
    // The account already owns cards, so the gain is measured against this number.
    size_t owned = account()->getInventoryCards().size();
    CardPack* pack = account()->getCardPacks()[0].get();
    eng::Vec2 home = placeOf(pack);
    // One unit above half the height, the lowest whole value that opens.
    drag(home.x, home.y, 540, 961, 0.3);
    // A single frame is enough, because storing must not wait for the items to turn or fly.
    stepFrames(1);
    // Stored already: a game closed now keeps the three cards and not the pack.
    EXPECT_TRUE(account()->getCardPacks().empty());
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_CARDPACK"), 0);
    EXPECT_EQ(account()->getInventoryCards().size(), owned + 3);
    expectSaveMatchesScreen("right after the opening");
    step(0.6);
    std::vector<CustomSprite*> items = flyingItems();
    ASSERT_EQ(items.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Three items share one row, so x is 270, 540 and 810, in the order in which the show
        // holds its children.
        EXPECT_FLOAT_EQ(items[static_cast<size_t>(i)]->getPositionX(), 1080.0f * (i + 1) / 4) << i;
        EXPECT_NEAR(items[static_cast<size_t>(i)]->getPositionY(), 1400.0f, 0.01f) << i;
    }
    screenshot("town_pack_opened");
    // Face up they stay: three seconds on they are still over the table.
    step(2.5);
    ASSERT_EQ(flyingItems().size(), 3u);
    // The same layer lives through the phases, so this pointer stays good until the tap that
    // closes the list.
    PackRewardLayer* show = rewardShow();
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->getPhase(), PackRewardLayer::Phase::FACE_UP);
    tap(540, 1000);
    step(PackRewardLayer::kFlightSeconds + 0.3);
    ASSERT_EQ(show->getPhase(), PackRewardLayer::Phase::LIST);
    screenshot("town_pack_list_on_table");
    tap(540, 1000);
    stepFrames(2);
    EXPECT_EQ(rewardShow(), nullptr);
    EXPECT_EQ(account()->getInventoryCards().size(), owned + 3);  // the flight adds nothing
    int usable = 0;
    // Works out how many cards the weapon tab should list: gear cards whose class bits include the
    // Barbarian's. The using class is a bit mask, so it's tested with & and not for equality.
    // Cards for other classes are stored too but don't count here.
    for (auto& card : account()->getInventoryCards())
        usable += card->getCardType() == CARD_GEAR && (card->getUsingClass() & CLASS_BARBARIAN) != 0;
    EXPECT_EQ(town->getDeckPage()->listOf(DeckSettingPage::TAB_WEAPON)->size(), static_cast<size_t>(usable));
    expectSaveMatchesScreen("after the flight");
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

// Card and gear packs lie mixed on the table: a touch takes the pack drawn on
// top where it lands, and a pack put back is drawn, and taken, over the rest.
TEST_F(PackTable, ATouchTakesThePackDrawnOnTop) {
    ownCardPack(903, 5000);
    ownGearPack(904, 2);
    reload();
    MainFrame* town = openTable();
    ASSERT_NE(town, nullptr);
    CardPack* cardPack = account()->getCardPacks()[0].get();
    GearPack* gearPack = account()->getGearPacks()[0].get();
    ASSERT_EQ(cardPack->getParent(), town->getPubPage()->getPackTable());
    ASSERT_EQ(gearPack->getParent(), town->getPubPage()->getPackTable());
    // The narrower width is used so that the overlap point falls on both packs. With both 200
    // wide, the centres are 400 and 500: x = 450 lies on both, while 350 lies left of the gear
    // pack's edge at 400.
    const float width = std::min(cardPack->getContentSize().width, gearPack->getContentSize().width);
    for (CustomSprite* pack : {static_cast<CustomSprite*>(cardPack), static_cast<CustomSprite*>(gearPack)}) {
        // A running action could still move or turn a pack, and a tilted pack would no longer
        // cover the area worked out from its width.
        pack->stopAllActions();
        pack->setRotation(0);
    }
    cardPack->setPosition(400, 640);
    gearPack->setPosition(400 + width / 2, 640);  // over the card pack's right half
    // Packs are placed in the table's own space, but the touch handlers take points on the screen.
    const eng::Vec2 overlap =
        town->getPubPage()->getPackTable()->convertToWorldSpace(eng::Vec2(400 + width / 4, 640));
    const eng::Vec2 cardOnly =
        town->getPubPage()->getPackTable()->convertToWorldSpace(eng::Vec2(400 - width / 4, 640));

    // Calls the table's handlers directly, so the test covers only which pack the table picks,
    // without the event dispatcher in between.
    town->getPubPage()->getPackTable()->touchBegan(overlap);
    EXPECT_EQ(town->getPubPage()->getPackTable()->getSelected(), gearPack);  // laid after, drawn over
    // A height of 500 is below half the screen, so the pack goes back to the table unopened.
    town->getPubPage()->getPackTable()->touchEnded(eng::Vec2(540, 500));
    step(0.3);

    town->getPubPage()->getPackTable()->touchBegan(cardOnly);
    ASSERT_EQ(town->getPubPage()->getPackTable()->getSelected(), cardPack);
    town->getPubPage()->getPackTable()->touchEnded(eng::Vec2(540, 500));  // put back
    step(0.3);
    // The same point as in the first touch now gives the other pack, since putting the card pack
    // back raised it.
    town->getPubPage()->getPackTable()->touchBegan(overlap);
    EXPECT_EQ(town->getPubPage()->getPackTable()->getSelected(), cardPack);
    town->getPubPage()->getPackTable()->touchEnded(eng::Vec2(540, 500));
    step(0.3);
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_CARDPACK"), 1);
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_GEARPACK"), 1);
}

// However many packs the player holds, the table lays the top of the pile
// (the last packs of the lists, the very last drawn on top) and counts the
// rest under it; opening the top pack brings the next one up.
TEST_F(PackTable, TheTableLaysTheTopOfThePileAndCountsTheRest) {
    // Twenty card packs and five gear packs make 25 in all, spread over three kinds each, so packs
    // of one kind have to be told apart by object.
    for (int i = 0; i < 20; ++i) ownCardPack(950 + i, 5000 + i % 3);
    for (int i = 0; i < 5; ++i) ownGearPack(980 + i, i % 3);
    reload();
    MainFrame* town = openTable();
    ASSERT_NE(town, nullptr);
    eng::Node* table = town->getPubPage()->getPackTable();
    // Reads the packs from bottom to top, so back() is the topmost one. Children of other detail
    // types, such as the count label, are left out.
    auto laid = [&] {
        std::vector<CustomSprite*> out;
        for (eng::Node* child : table->getChildrenInDrawOrder())
            if (auto* pack = dynamic_cast<CustomSprite*>(child))
                if (pack->getDetailType() == 1 || pack->getDetailType() == 3) out.push_back(pack);
        return out;
    };
    // A missing or hidden label reads as an empty string, so it can't match an expected count.
    auto countShown = [&] {
        auto* count = dynamic_cast<eng::Label*>(table->getChildByTag(PackTableLayer::TAG_COUNT));
        return count && count->isVisible() ? count->getString() : std::string();
    };
    std::vector<CustomSprite*> expected;
    auto& cards = account()->getCardPacks();
    auto& gears = account()->getGearPacks();
    // Gear packs lie above card packs, so all five are shown and the last card packs fill the
    // places left. If PACKS_SHOWN were 12, cards 13 to 19 would lie under the gear and the label
    // would read "+13". The limit must stay between 5 and 25, or the unsigned subtraction wraps
    // around.
    for (size_t i = cards.size() - (PackTableLayer::PACKS_SHOWN - gears.size()); i < cards.size(); ++i)
        expected.push_back(cards[i].get());
    for (auto& pack : gears) expected.push_back(pack.get());
    EXPECT_EQ(laid(), expected);
    EXPECT_EQ(countShown(), "+" + std::to_string(25 - PackTableLayer::PACKS_SHOWN));

    // The top pack is the one a touch takes; opened, the next card pack comes up.
    GearPack* top = gears.back().get();
    // Has to be taken before the opening: cards and gears are references to the account's live
    // lists, and with one gear pack fewer the same sum would give the card one place earlier.
    CardPack* next = cards[cards.size() - (PackTableLayer::PACKS_SHOWN - gears.size()) - 1].get();
    eng::Vec2 at = placeOf(top);
    town->getPubPage()->getPackTable()->touchBegan(at);
    ASSERT_EQ(town->getPubPage()->getPackTable()->getSelected(), top);
    town->getPubPage()->getPackTable()->touchEnded(eng::Vec2(540, 1500));
    // Checked without stepping a frame, so the refill has to happen within touchEnded. The
    // newcomer is drawn above the packs that were already there.
    EXPECT_EQ(next->getParent(), table);
    EXPECT_EQ(laid().back(), next);
    EXPECT_EQ(countShown(), "+" + std::to_string(24 - PackTableLayer::PACKS_SHOWN));
    // Long enough for the reward show to move on, to prove that the pile keeps its size meanwhile.
    step(3.0);
    EXPECT_EQ(laid().size(), static_cast<size_t>(PackTableLayer::PACKS_SHOWN));
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_GEARPACK"), 4);
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_CARDPACK"), 20);
}

TEST_F(PackTable, AGearPackStoresWhatItShows) {
    ownGearPack(902, 2);
    reload();
    MainFrame* town = openTable();
    ASSERT_NE(town, nullptr);
    // Counts the gear before the opening, because the number a gear pack yields isn't fixed.
    size_t bag = account()->getInventoryGears().size();
    GearPack* pack = account()->getGearPacks()[0].get();
    eng::Vec2 home = placeOf(pack);
    drag(home.x, home.y, 540, 1500, 0.3);
    stepFrames(1);
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_GEARPACK"), 0);
    size_t gained = account()->getInventoryGears().size() - bag;
    EXPECT_GE(gained, 1u);  // draws of a kind the dictionary lacks find nothing
    // A row without a wearer is gear in the bag, so this compares the save with the gear list in
    // memory.
    EXPECT_EQ(queryInt("select count(*) from TB_GEAR_INVENTORY where EQUIP_CHARACTER is null"),
              static_cast<int>(bag + gained));
    step(0.6);
    // One item flies for each gear stored, so a draw that found nothing shows nothing.
    EXPECT_EQ(flyingItems().size(), gained);
    screenshot("town_gear_pack_opened");
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(PackTable, AFiveGearPackShowsThreeAboveAndTwoBelow) {
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    // Holds counted references, so the gears outlive their flight and can be read again for the
    // expected list.
    std::vector<eng::RefPtr<CustomSprite>> five;
    for (int id : {0, 1, 2, 3, 4}) {
        auto found =
            db()->selectAs<Gear>("select * from TB_GEAR where ID=" + std::to_string(id), GEAR_DEFINE);
        ASSERT_TRUE(found) << id;
        five.push_back(found->front());
    }
    // Hands the items straight to the show, so the test gets exactly five of them without owning
    // or opening a pack.
    town->getPubPage()->getPackTable()->createReward(five);
    step(0.8);
    std::vector<CustomSprite*> items = flyingItems();
    ASSERT_EQ(items.size(), 5u);
    int upper = 0, lower = 0;
    for (CustomSprite* item : items) {
        EXPECT_EQ(item->getDetailType(), 2);
        // Exact comparison is meant: an item still on its way counts in neither row, and the
        // totals of 3 and 2 would fail.
        upper += item->getPositionY() == 1570.0f;
        lower += item->getPositionY() == 1230.0f;
    }
    EXPECT_EQ(upper, 3);
    EXPECT_EQ(lower, 2);
    screenshot("town_five_gear");
    // Untouched, they go by themselves three seconds after turning face up,
    // and the list of what came stays until a tap.
    PackRewardLayer* show = rewardShow();
    ASSERT_NE(show, nullptr);
    // Together with the 0.8 seconds above this is 3.7 seconds after the start, and the items are
    // still face up, so their time runs from the turn and not from createReward.
    step(PackRewardLayer::kFaceUpSeconds - 0.1);
    EXPECT_EQ(show->getPhase(), PackRewardLayer::Phase::FACE_UP);
    step(0.2 + PackRewardLayer::kFlightSeconds + 0.1);
    EXPECT_TRUE(flyingItems().empty());
    ASSERT_EQ(show->getPhase(), PackRewardLayer::Phase::LIST);
    // The list has no short timer of its own; ten idle seconds leave the same layer open.
    step(10.0);
    ASSERT_EQ(rewardShow(), show);
    eng::Sprite* list = show->getList();
    ASSERT_NE(list, nullptr);
    auto* lines = list->getChildByTag<eng::Label>(PackRewardLayer::TAG_LIST_TEXT);
    ASSERT_NE(lines, nullptr);
    std::string expected;
    // One line per gear in the pack's order, with a line break before each but the first. The
    // downcast holds because these items were loaded as Gear above.
    for (const eng::RefPtr<CustomSprite>& item : five)
        expected += (expected.empty() ? "" : "\n") + std::string("Gear - ") +
                    static_cast<Gear*>(item.get())->getGearName() + " (" +
                    Gear::classWords(static_cast<Gear*>(item.get())->getUsingClass()) + ")";
    EXPECT_EQ(lines->getString(), expected);
    screenshot("town_pack_reward_list");
    EXPECT_GT(town->getPubPage()->getPackTable()->getCardPackNumberOfAction(),
              0);  // the table takes no pack under the list
    tap(540, 1000);
    stepFrames(2);
    EXPECT_EQ(rewardShow(), nullptr);
    EXPECT_EQ(town->getPubPage()->getPackTable()->getCardPackNumberOfAction(), 0);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

// The list's lines: each kind once in the pack's order with its number, a
// tool's uses and gold summed, gear with who may wear it, and a long list
// summed up in its last line.
TEST_F(PackTable, TheRewardListNamesEachKindOnce) {
    eng::RefPtr<Card> torch = dictionaryCard(3000);
    ASSERT_TRUE(torch);
    torch->setCount(5);
    eng::RefPtr<Card> torch2 = dictionaryCard(3000);
    torch2->setCount(5);
    eng::RefPtr<Card> weapon = dictionaryCard(1000);
    eng::RefPtr<Card> weapon2 = dictionaryCard(1000);
    eng::RefPtr<Card> skill = dictionaryCard(2003);
    ASSERT_TRUE(weapon && weapon2 && skill);
    auto found = db()->selectAs<Gear>("select * from TB_GEAR where ID=6", GEAR_DEFINE);
    ASSERT_TRUE(found);
    eng::RefPtr<Gear> helm = found->front();
    eng::RefPtr<Gold> coin = Gold::create(30);
    eng::RefPtr<Gold> coin2 = Gold::create(20);
    // Equal kinds are kept apart on purpose, so merging can't rely on neighbours. Weapons 1 and 4
    // give x2, torches 2 and 6 give 5 + 5 = 10, and coins 3 and 7 give 30 + 20 = 50. A kind's line
    // stands where it first appears, and a single skill gets no number.
    const std::vector<eng::RefPtr<CustomSprite>> items = {weapon, torch,  coin,  weapon2,
                                                          helm,   torch2, coin2, skill};
    const std::vector<std::string> lines = PackRewardLayer::rewardLines(items);
    const std::vector<std::string> expected = {
        "Weapon - " + weapon->getCardName() + " x2", "Tool - " + torch->getCardName() + " +10", "Gold +50",
        "Gear - Slayer's Helm (Barbarian)", "Skill - " + skill->getCardName()};
    EXPECT_EQ(lines, expected);

    // Eight different gears overflow the list: five are named and the last line stands for the
    // other three. That line counts toward MAX_LINES.
    std::vector<eng::RefPtr<CustomSprite>> many;
    for (int id = 0; id < 8; ++id) {
        auto gear = db()->selectAs<Gear>("select * from TB_GEAR where ID=" + std::to_string(id), GEAR_DEFINE);
        ASSERT_TRUE(gear) << id;
        many.push_back(gear->front());
    }
    const std::vector<std::string> long_ = PackRewardLayer::rewardLines(many);
    ASSERT_EQ(long_.size(), static_cast<size_t>(PackRewardLayer::MAX_LINES));
    EXPECT_EQ(long_.back(), "and 3 more");
}

TEST_F(PackTable, ItemsGoWhereTheyBelongOrAreDroppedWithoutARow) {
    // Deleted before the reload, so that neither the save nor the account in memory knows the
    // card.
    exec("delete from TB_INVENTORY where CARD_ID=2003");  // nobody owns Bone break now
    reload();
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    // grant() takes this list of callbacks, but the test never runs them, so whatever is granted
    // stays.
    std::vector<std::function<void()>> undo;

    eng::RefPtr<Gold> coin = Gold::create(1);
    ASSERT_TRUE(coin);
    // The account starts with 1000 gold, and the coin must reach memory and save alike.
    EXPECT_TRUE(PackOpening(db(), account()).grant(coin.get(), undo));
    EXPECT_EQ(account()->getGold(), 1001);
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT"), 1001);

    eng::RefPtr<Card> skill = dictionaryCard(2003);
    ASSERT_TRUE(skill);
    // This row count serves for all three grants below: the refused skill adds no row, and the
    // accepted cards only change counts in rows that exist.
    int rows = queryInt("select count(*) from TB_INVENTORY");
    // Emptied first, so that the message found below comes from this grant.
    clearLog();
    EXPECT_FALSE(PackOpening(db(), account()).grant(skill.get(), undo));
    EXPECT_TRUE(logContains("사생아가 발생했습니다. 고아원을 증설하세요."));
    EXPECT_EQ(queryInt("select count(*) from TB_INVENTORY"), rows);
    EXPECT_EQ(queryInt("select count(*) from TB_INVENTORY where CARD_ID=2003"), 0);

    // A skill owned adds its charge to the owned card; a tool to its stock.
    eng::RefPtr<Card> owned = dictionaryCard(2001);
    ASSERT_TRUE(owned);
    EXPECT_TRUE(PackOpening(db(), account()).grant(owned.get(), undo));
    // The card was owned with no charge left, so 0 + 1 = 1. The tool below goes from 5 to 5 + 5 =
    // 10.
    EXPECT_EQ(queryInt("select COUNT from TB_INVENTORY where CARD_ID=2001"), 1);
    eng::RefPtr<Card> tool = dictionaryCard(3002);
    ASSERT_TRUE(tool);
    tool->setCount(5);
    EXPECT_TRUE(PackOpening(db(), account()).grant(tool.get(), undo));
    EXPECT_EQ(queryInt("select COUNT from TB_INVENTORY where CARD_ID=3002"), 10);
    EXPECT_EQ(rows, queryInt("select count(*) from TB_INVENTORY"));
    expectSaveMatchesScreen("after the rewards");
}

TEST_F(PackTable, AnOpeningTheSaveRefusesLeavesThePackAndPaysNothing) {
    ownCardPack(903, 5000);
    reload();
    MainFrame* town = openTable();
    ASSERT_NE(town, nullptr);
    // Makes the database abort each insert of a card, so the opening fails partway through its
    // writes. It's set after the table opens, leaving the loading untouched.
    exec("create trigger refuse before insert on TB_INVENTORY begin select raise(abort, 'refused'); end");
    size_t owned = account()->getInventoryCards().size();
    CardPack* pack = account()->getCardPacks()[0].get();
    eng::Vec2 home = placeOf(pack);
    // Released far above half the height, so only the refused write can keep the pack closed.
    drag(home.x, home.y, 540, 1500, 0.3);
    step(0.5);
    // Removing the pack and adding its cards succeed or fail together. After the failure both the
    // list in memory and the row are as before, and the pack lies in its old place.
    EXPECT_EQ(account()->getCardPacks().size(), 1u);
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_CARDPACK"), 1);
    EXPECT_EQ(account()->getInventoryCards().size(), owned);
    EXPECT_TRUE(flyingItems().empty());
    EXPECT_FLOAT_EQ(placeOf(pack).y, home.y);
    expectSaveMatchesScreen("after the refused opening");
}

TEST_F(PackTable, TheBackButtonClosesTheTableAndUncoversThePub) {
    MainFrame* town = openTable();
    ASSERT_NE(town, nullptr);
    // Closing hides the table and doesn't remove it, so this pointer is still good for the check
    // after the tap.
    eng::Node* table = town->getPubPage()->getPackTable();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    EXPECT_TRUE(town->getPubPage()->isBlurred());
    eng::Node* back = table->getChildByTag(PackTableLayer::TAG_BACK);
    ASSERT_NE(back, nullptr);
    tap(back->getPositionX(), back->getPositionY());
    step(0.4);
    EXPECT_FALSE(table->isVisible());
    EXPECT_FALSE(town->getPubPage()->isBlurred());
}

TEST_F(PackTable, ACancelledTouchPutsTheHeldPackBackUnopened) {
    ownCardPack(904, 5000);
    reload();
    MainFrame* town = openTable();
    ASSERT_NE(town, nullptr);
    CardPack* pack = account()->getCardPacks()[0].get();
    eng::Vec2 home = placeOf(pack);
    // Goes through the dispatcher because a drag ends with a release, and this test needs a
    // cancel. The three calls share touch 0, so they form one gesture.
    eng::EventDispatcher* input = eng::Director::getInstance()->getEventDispatcher();
    input->touchBegan(0, home);
    input->touchMoved(0, eng::Vec2(540, 1500));
    stepFrames(1);
    ASSERT_EQ(town->getPubPage()->getPackTable()->getSelected(), pack);
    // Cancelled at a height where a release would open the pack, so only the way the touch ends
    // makes the difference.
    input->touchCancelled(0, eng::Vec2(540, 1500));
    step(0.3);
    EXPECT_EQ(town->getPubPage()->getPackTable()->getSelected(), nullptr);
    EXPECT_EQ(account()->getCardPacks().size(), 1u);
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_CARDPACK"), 1);
    EXPECT_FLOAT_EQ(placeOf(pack).y, home.y);
    EXPECT_TRUE(flyingItems().empty());
}

TEST_F(PackTable, NoPackIsPickedUpWhileAnOpenedOnesItemsAreStillFlying) {
    ownCardPack(905, 5000);
    ownCardPack(906, 5001);
    reload();
    MainFrame* town = openTable();
    ASSERT_NE(town, nullptr);
    ASSERT_EQ(account()->getCardPacks().size(), 2u);
    // Counted references keep both packs alive after the account lets go of the opened one.
    eng::RefPtr<CardPack> first = account()->getCardPacks()[0];
    eng::RefPtr<CardPack> second = account()->getCardPacks()[1];
    // Apart, so that each drag starts on its own pack.
    first->setPosition(300, 640);
    second->setPosition(800, 640);
    drag(300, 640, 300, 1500, 0.3);
    step(0.8);
    ASSERT_FALSE(flyingItems().empty());
    // While this count is above zero the table takes no pack, so the drag that follows must change
    // nothing.
    EXPECT_GT(town->getPubPage()->getPackTable()->getCardPackNumberOfAction(), 0);
    drag(800, 640, 800, 1500, 0.3);
    step(0.3);
    ASSERT_EQ(account()->getCardPacks().size(), 1u);
    EXPECT_EQ(account()->getCardPacks()[0], second);
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_CARDPACK where ID=906"), 1);
    // Brings the time since the first release to about 2.4 seconds, so the items are still face up
    // and the tap below is what sends them away.
    step(1.0);
    sendAwayAndDismiss();
    EXPECT_EQ(town->getPubPage()->getPackTable()->getCardPackNumberOfAction(), 0);
    // The very drag that was refused before now opens the pack, which shows that the block ended
    // with the list.
    drag(800, 640, 800, 1500, 0.3);
    stepFrames(1);
    EXPECT_TRUE(account()->getCardPacks().empty());
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_CARDPACK"), 0);
}
