/*
 * Loads gear by dictionary id through loadGear, has it build a panel or a worn picture, and reads
 * the resulting nodes back through their children, textures, tags and labels. Loaded gear starts
 * with the id -1 of a piece nobody owns, and tests that need an owned one call setID first.
 * selfConstruct dresses the same node for the chosen panel, so label checks come after it. The
 * copy test then changes one gear and checks that the other did not move.
 */
#include "cards/CardsGameFixture.h"

#include "gear/PassivePass.h"
#include "gear/SkillActive.h"

#include "engine/Label.h"
#include "engine/ResourceStats.h"

#include <algorithm>

// Gear built from the seed dictionary: its picture paths, panels, worn
// picture, copies and turn overlay.

namespace {

class GearTest : public CardsGameTest {
protected:
    // Looks at direct children only and keeps their order, so front() is the first label among
    // them whatever sprites stand before it. The panel tests rely on that label being the gear's
    // name.
    static std::vector<std::string> texts(eng::Node* root) {
        std::vector<std::string> out;
        for (auto& child : root->getOwnChildren())
            if (auto* l = dynamic_cast<eng::Label*>(child.get())) out.push_back(l->getString());
        return out;
    }
};

TEST_F(GearTest, EveryDictionaryGearBuildsItsPanelsAndWornPicture) {
    std::vector<int> gear = ids("TB_GEAR");
    // Pins the size of the list before the loop, because an empty or shortened query result would
    // otherwise let the loop pass while checking little or nothing.
    ASSERT_EQ(gear.size(), 56u);
    for (int id : gear) {
        auto g = loadGear(id);
        ASSERT_TRUE(g) << id;
        EXPECT_EQ(g->getID(), -1);
        EXPECT_EQ(g->getDetailType(), 2);
        EXPECT_TRUE(g->getPassiveStats().empty()) << id;  // nothing rolled before it is owned
        EXPECT_TRUE(g->selfConstruct(GEAR_PANEL_CARD)) << id;
        EXPECT_TRUE(g->selfConstruct(GEAR_PANEL_SLOT)) << id;
        auto suit = g->getSuitSprite(eng::Rect());
        ASSERT_TRUE(suit) << id;
        // With the gear type as its tag, a worn picture can be looked up on its parent by type,
        // and its z-order comes from the gear itself.
        EXPECT_EQ(suit->getTag(), g->getGearType());
        EXPECT_EQ(suit->getLocalZOrder(), g->getSpriteZOrder());
    }
    // One check after the loop covers the resource loads of every gear built above. It cannot say
    // which id failed, unlike the checks inside the loop.
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(GearTest, PicturesComeFromTheTypeFolder) {
    struct Case {
        int id;
        const char* path;
    } cases[] = {{0, "suit/head/baba1/"},
                 {1, "suit/shoulder/baba1/"},
                 {2, "suit/body/baba1/"},
                 {18, "suit/artifact/charm_digg/"},
                 {25, "suit/body/mon1/"}};
    // The path is a folder ending in a slash, ready for a file name: "suit/head/baba1/" plus
    // "slot.png" gives the texture path checked below.
    for (const Case& c : cases) EXPECT_EQ(loadGear(c.id)->getImagePath(), c.path);

    Gear plain(-1, 0, "none", 0, GEAR_NONE, 5, 0, "baba1", 0, false);
    EXPECT_EQ(plain.getImagePath(), "suit/baba1/");
    // The type folder is worked out when the path is asked for, not fixed at construction:
    // GEAR_NONE adds no folder, and changing the type afterwards turns "suit/baba1/" into
    // "suit/body/baba1/".
    plain.setGearType(GEAR_BODY);
    EXPECT_EQ(plain.getImagePath(), "suit/body/baba1/");

    auto helm = loadGear(0);
    auto* picture = dynamic_cast<eng::Sprite*>(helm->getOwnChildren().front().get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getTexture()->getPath(), "suit/head/baba1/slot.png");
    EXPECT_EQ(picture->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(helm->getTexture()->getPath(), "suit/ui/panel_slot_5.png");
}

TEST_F(GearTest, TheCardPanelListsTheGearsParts) {
    struct Case {
        int id;
        std::vector<std::string> lines;
    } cases[] = {
        {9, {"ATTACK + 4", "???"}},                    // Berserker's Ring: a fixed bonus
        {8, {"DEFENCE + 2", "???"}},                   // Slayer's Armor: its defence
        {13, {"Heal", "???"}},                         // Sanctuary Ring: a turn skill
        {17, {"powerful initiative", "???"}},          // Slayer's Ring: a trigger
        {24, {"weapon break", "DEFENCE + 3", "???"}},  // Stone Heart
        {100, {"DEFENCE + 2", "DEFENCE + 1", "???"}},  // a monster artifact
        {18, {"DIGG KIT", "???"}},                     // Digg Charm: a pass
    };
    for (const Case& c : cases) EXPECT_EQ(loadGear(c.id)->getCardPanelLines(), c.lines) << c.id;

    // An owned gear has its bonuses rolled: no question marks.
    auto owned = loadGear(9);
    owned->setID(12);
    EXPECT_EQ(owned->getCardPanelLines(), std::vector<std::string>{"ATTACK + 4"});

    // On the panel: the name on top (of two lines, "Sanctuary" and "Ring",
    // hung from the top edge: it stays on the card), then the lines from y
    // 89 down by 30.
    auto ring = loadGear(13);
    ASSERT_TRUE(ring->selfConstruct(GEAR_PANEL_CARD));
    EXPECT_EQ(ring->getTexture()->getPath(), "suit/ui/panel_cardtype_3.png");
    std::vector<std::string> shown = texts(ring.get());
    ASSERT_EQ(shown.size(), 3u);
    std::vector<float> ys;
    for (auto& child : ring->getOwnChildren())
        if (dynamic_cast<eng::Label*>(child.get())) ys.push_back(child->getPositionY());
    EXPECT_EQ(ys, (std::vector<float>{341, 89, 59}));
    // The first child is only a starting value and need not be a label. The loop replaces it with
    // the label above 300, a bound that lies between the name at 341 and the first line at 89.
    eng::Node* name = ring->getOwnChildren().front().get();
    for (auto& child : ring->getOwnChildren())
        if (dynamic_cast<eng::Label*>(child.get()) && child->getPositionY() > 300) name = child.get();
    EXPECT_LE(name->getBoundingBox().getMaxY(), ring->getContentSize().height);
}

TEST_F(GearTest, ANameTooWideForThePanelGoesOneWordALine) {
    auto wide = loadGear(38);  // "Luxury felt Pendant"
    ASSERT_TRUE(wide->selfConstruct(GEAR_PANEL_CARD));
    // Each space becomes a line break once the name is too wide. "Luxury felt" is not kept
    // together on one line.
    EXPECT_EQ(texts(wide.get()).front(), "Luxury\nfelt\nPendant");
    auto narrow = loadGear(23);  // "Bag"
    ASSERT_TRUE(narrow->selfConstruct(GEAR_PANEL_CARD));
    EXPECT_EQ(texts(narrow.get()).front(), "Bag");
}

TEST_F(GearTest, TheWornPictureIsTheWholeImageOrAPart) {
    auto body = loadGear(2);
    // An empty Rect asks for the whole image, anchored at its lower left corner.
    auto whole = body->getSuitSprite(eng::Rect());
    EXPECT_EQ(whole->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(whole->getContentSize(), eng::Size(743, 1000));
    EXPECT_EQ(whole->getTag(), GEAR_BODY);
    EXPECT_EQ(whole->getLocalZOrder(), 2);
    // A given Rect cuts out that part, and the sprite takes the Rect's size. Its anchor moves to
    // the centre, so a caller has to position a part differently from a whole picture.
    auto part = body->getSuitSprite(eng::Rect(0, 45, 743, 325));
    EXPECT_EQ(part->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(part->getContentSize(), eng::Size(743, 325));
}

TEST_F(GearTest, ACopySharesNothingWithItsSource) {
    auto bag = loadGear(23);
    bag->setID(77);
    bag->addPassiveStat(PassiveStat::create(77, 0, 5, SELECT_HP, 3, 1, 5));
    auto copy = Gear::createGear(bag.get());
    ASSERT_TRUE(copy);
    // The copy keeps the source's id as well, so it stands for the same owned piece and not for a
    // new one.
    EXPECT_EQ(copy->getID(), 77);
    EXPECT_EQ(copy->getGearName(), "Bag");
    ASSERT_EQ(copy->getPassiveStats().size(), 1u);
    // A different pointer with the same value shows that the stat object itself was duplicated,
    // not just the list holding it.
    EXPECT_NE(copy->getPassiveStats()[0], bag->getPassiveStats()[0]);
    EXPECT_EQ(copy->getPassiveStats()[0]->getStat(), 3);
    ASSERT_NE(copy->getTurnSkill(), nullptr);
    EXPECT_EQ(copy->getTurnSkill()->getSkillType(), SKILL_ACTIVE);
    // getSkillType tells which class the turn skill really is, and the static_cast depends on that
    // answer.
    EXPECT_EQ(static_cast<SkillActive*>(copy->getTurnSkill())->getType(), ACTIVE_SHUFFLE);
    // Moves only the copy's counter. If both gears held one skill object, the source would no
    // longer read its initial -1.
    copy->getTurnSkill()->setTurn(0);
    copy->getTurnSkill()->addTurn();
    EXPECT_EQ(bag->getTurnSkill()->getTurn(), -1);  // the source keeps counting on its own

    auto charm = loadGear(22);  // Key Charm: a pass
    auto charmCopy = Gear::createGear(charm.get());
    ASSERT_NE(charmCopy->getTurnSkill(), nullptr);
    EXPECT_EQ(charmCopy->getTurnSkill()->getSkillType(), SKILL_PASS);
    EXPECT_EQ(static_cast<PassivePass*>(charmCopy->getTurnSkill())->getTargetID(), 4);

    auto ring = loadGear(10);  // a fixed bonus and nothing else
    auto ringCopy = Gear::createGear(ring.get());
    // getPassiveStat is the fixed bonus that comes with the dictionary gear. It is separate from
    // the getPassiveStats list of rolled bonuses, so the copy has to duplicate it on its own.
    ASSERT_NE(ringCopy->getPassiveStat(), nullptr);
    EXPECT_NE(ringCopy->getPassiveStat(), ring->getPassiveStat());
    EXPECT_EQ(ringCopy->getBonus(SELECT_MGC), 4);
    EXPECT_EQ(ringCopy->getTurnSkill(), nullptr);
}

TEST_F(GearTest, TheTurnOverlayCountsDownAndHidesOnceRunnable) {
    auto ring = loadGear(13);  // Heal, 15 turns
    ring->getTurnSkill()->setTurn(3);
    ring->updateTurn();
    eng::Node* mark = ring->getChildByTag(GEAR_TAG_TURN_MARK);
    auto* label = dynamic_cast<eng::Label*>(ring->getChildByTag(GEAR_TAG_TURN_LABEL));
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(label, nullptr);
    // The label shows the turns still to wait: 15 needed less 3 counted gives 12.
    EXPECT_EQ(label->getString(), "12");
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->getOpacity(), 60);
    EXPECT_EQ(label->getFontSize(), ring->getContentSize().width / 2);

    // 15 of 15 leaves nothing to wait for, so the mark and its label are hidden but stay children
    // of the gear.
    ring->getTurnSkill()->setTurn(15);
    ring->updateTurn();
    EXPECT_FALSE(mark->isVisible());
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(ring->getChildByTag(GEAR_TAG_TURN_MARK), mark);  // refreshed, not rebuilt

    auto plain = loadGear(0);  // no turn skill: no overlay
    plain->initTurn();
    EXPECT_EQ(plain->getChildByTag(GEAR_TAG_TURN_MARK), nullptr);
}

TEST_F(GearTest, OnlyClassesInTheMaskMayWearIt) {
    EXPECT_TRUE(loadGear(0)->isUsableBy(CLASS_BARBARIAN));
    EXPECT_FALSE(loadGear(0)->isUsableBy(CLASS_MAGE));
    EXPECT_TRUE(loadGear(9)->isUsableBy(CLASS_MAGE));  // no restriction
    EXPECT_FALSE(loadGear(24)->isUsableBy(CLASS_ASSASSIN));
}

TEST_F(GearTest, AGearWithoutItsPanelIsNotMade) {
    // The two calls differ in the 7 against 5 and in the picture folder. Either one is enough for
    // createGear to return an empty pointer instead of a half-built gear.
    EXPECT_FALSE(Gear::createGear(-1, 0, "odd", 0, GEAR_HEAD, 7, 0, "baba1", 0, false));
    EXPECT_FALSE(Gear::createGear(-1, 0, "odd", 0, GEAR_HEAD, 5, 0, "nowhere", 0, false));
    auto helm = loadGear(0);
    // The card and slot selectors both succeed for gear 0 in the first test, so 2 is neither of
    // them, and selfConstruct reports that by returning false.
    EXPECT_FALSE(helm->selfConstruct(static_cast<GearPanelSelector>(2)));
}

}  // namespace
