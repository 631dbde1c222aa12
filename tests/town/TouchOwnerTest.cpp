// Who gets a touch in the town: an open pop-up or talk takes every touch
// until it closes, the end of a touch whose beginning was refused reaches no
// one, a screen that opens or closes takes none, and where two things
// overlap the one drawn on top takes it.
#include "town/TownFixture.h"

#include "app/PopupLayer.h"
#include "app/SettingLayer.h"
#include "gear/Gear.h"
#include "quests/QuestLayer.h"
#include "quests/TalkLayer.h"
#include "town/CharacterLayer.h"
#include "town/GearLayer.h"
#include "town/PubPage.h"
#include "world/DailyDungeonSlot.h"
#include "world/FieldMap.h"
#include "world/InfinityLayer.h"
#include "world/MapLayer.h"

#include "engine/EventDispatcher.h"
#include "engine/Label.h"

namespace {

class TouchOwner : public TownFixture {
protected:
    eng::EventDispatcher* events() { return eng::Director::getInstance()->getEventDispatcher(); }
    void press(const eng::Vec2& at) { events()->touchBegan(0, at); }
    void release(const eng::Vec2& at) { events()->touchEnded(0, at); }
    eng::Node* pubEntrance(MainFrame* town, int tag) {
        return town->getPage(MainFrame::TAG_PUB_PAGE)->getChildByTag(tag);
    }
    static eng::Vec2 middleOf(const eng::Node* node) {
        eng::Rect box = node->getWorldBoundingBox();
        return eng::Vec2(box.getMidX(), box.getMidY());
    }
};

}  // namespace

TEST_F(TouchOwner, APopUpOnTheMapTakesEveryTouchUntilItCloses) {
    ASSERT_TRUE(DailyDungeonSlot::getInstance()->changeOnNewDay());
    MainFrame* town = openTown(MainFrame::TAG_MENU_MAP);
    ASSERT_NE(town, nullptr);
    auto* map = dynamic_cast<MapLayer*>(town->getPage(MainFrame::TAG_MAP_PAGE));
    ASSERT_NE(map, nullptr);
    Dungeon* daily = account()->getFieldMaps().front()->findDungeon(5001);
    ASSERT_NE(daily, nullptr);
    map->settingDungeonStage(daily);
    step(0.5);
    // A fresh adventurer has no deck: entering asks for one.
    EXPECT_FALSE(map->enterDungeon());
    auto* popup = town->getChildByTag<PopupLayer>(MainFrame::TAG_QUEST_POPUP);
    ASSERT_NE(popup, nullptr);
    step(0.4);

    tapNode(map->getChildByTag(MAP_TAG_BACK_BUTTON));
    step(0.4);
    EXPECT_EQ(map->getSelectedDungeon(), daily) << "the stage panel closed under the pop-up";
    tapNode(map->getChildByTag(MAP_TAG_TOWER_BUTTON));
    step(0.4);
    EXPECT_EQ(map->getChildByTag(MAP_TAG_INFINITY_PANEL), nullptr)
        << "the tower panel opened under the pop-up";
    tapNode(town->getSettingButton());
    step(0.4);
    EXPECT_FALSE(town->isOpen(MainFrame::TAG_SETTINGS));
    tapNode(town->getChildByTag(MainFrame::TAG_MENU_PUB));
    step(0.4);
    EXPECT_EQ(town->getCurrentPage(), MainFrame::TAG_MAP_PAGE);

    // Closed, everything answers again.
    tapNode(popup->getOkButton());
    step(0.5);
    ASSERT_EQ(town->getChildByTag(MainFrame::TAG_QUEST_POPUP), nullptr);
    tapNode(map->getChildByTag(MAP_TAG_BACK_BUTTON));
    step(0.4);
    EXPECT_EQ(map->getSelectedDungeon(), nullptr);
}

TEST_F(TouchOwner, AStoryTalkTakesEveryTouchAndTheSettingsOverItKeepThemFromIt) {
    MainFrame* town = openTown(MainFrame::TAG_MENU_QUEST);
    ASSERT_NE(town, nullptr);
    auto* page = town->getChildByTag<QuestLayer>(MainFrame::TAG_QUEST_PAGE);
    ASSERT_NE(page, nullptr);
    eng::Node* story = page->getChildByTag(QuestLayer::TAG_STORY_PANEL);
    ASSERT_NE(story, nullptr);
    tapNode(story->getChildByTag(QuestLayer::TAG_ENTRY));
    step(1.5);
    auto* talk = town->getChildByTag<TalkLayer>(MainFrame::TAG_STORY_TALK);
    ASSERT_NE(talk, nullptr);
    ASSERT_GT(talk->getLineCount(), 1);
    step(5.0);  // the first line typed out
    ASSERT_EQ(talk->getIndex(), 0);

    // The settings button under the talk: the touch is the talk's.
    tapNode(town->getSettingButton());
    step(0.4);
    EXPECT_FALSE(town->isOpen(MainFrame::TAG_SETTINGS));
    EXPECT_EQ(talk->getIndex(), 1);

    // Settings opened over the talk (by whatever way): a tap beside the
    // panel is the panel's, and the talk waits.
    SettingLayer* settings = SettingLayer::showOn(town);
    ASSERT_NE(settings, nullptr);
    step(0.4);
    step(5.0);
    tap(540, 100);
    tap(540, 1850);
    step(0.4);
    EXPECT_EQ(talk->getIndex(), 1);
    tapNode(settings->getCloseButton());
    step(0.5);
    EXPECT_FALSE(town->isOpen(MainFrame::TAG_SETTINGS));
    tap(540, 900);
    step(0.2);
    EXPECT_EQ(talk->getIndex(), 2);
}

TEST_F(TouchOwner, ATapBegunWhileThePubRowSlidesIsNobodysWhenItEnds) {
    account()->setSelectedCharacter(1);
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    tapNode(pubEntrance(town, PubPage::TAG_CHARACTER_ENTRANCE));
    step(0.4);
    CharacterLayer* pub = town->getPubPage()->getCharacterPub();
    ASSERT_TRUE(pub && pub->isVisible());
    ASSERT_EQ(pub->getIndex(), 1);

    // A swipe to the next adventurer; while the row slides, a finger comes
    // down beside the figures and is lifted after the slide.
    drag(900, 1200, 700, 1200, 0.1);
    ASSERT_EQ(pub->getIndex(), 2);
    ASSERT_FALSE(pub->checkRunningAction());
    press(eng::Vec2(900, 1800));
    step(0.5);
    ASSERT_TRUE(pub->checkRunningAction());
    release(eng::Vec2(900, 1800));
    step(0.5);
    EXPECT_EQ(pub->getIndex(), 2) << "the refused touch's end moved the row";

    // A tap once the row stands still is a tap beside the figures: the next one.
    tap(900, 1800);
    step(0.5);
    EXPECT_EQ(pub->getIndex(), 0);
}

TEST_F(TouchOwner, TheGearScreenTakesNoTouchWhileItOpensOrCloses) {
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    ASSERT_FALSE(account()->getInventoryGears().empty());  // the starting save's spare piece
    Gear* spare = account()->getInventoryGears().front().get();
    const std::string before =
        rows("select ID || ':' || ifnull(EQUIP_CHARACTER, 'bag') from TB_GEAR_INVENTORY order by ID").front();
    GearLayer* screen = town->getPubPage()->getGearScreen();
    ASSERT_NE(screen, nullptr);
    auto dragSpareOn = [&]() {
        eng::Vec2 from = middleOf(spare);
        eng::Vec2 slot = screen->convertToWorldSpace(GearLayer::slotPosition(GearLayer::SELECT_SHOULDER));
        drag(from.x, from.y, slot.x, slot.y, 0.1);
    };

    // Opening: a drag at once finds a screen still fading in.
    tap(400, 415);  // the gear entrance, clear of the character entrance over it
    stepFrames(1);
    ASSERT_TRUE(screen->isVisible());
    dragSpareOn();
    step(0.5);
    ASSERT_NE(screen->getRegionClass(), nullptr);
    EXPECT_NE(screen->getRegionClass()->getGearShoulder(), spare) << "equipped while opening";

    // Closing: back, then a drag at once.
    tapNode(screen->getBackButton());
    dragSpareOn();
    step(1.0);
    EXPECT_FALSE(screen->isVisible());
    RegionClass* region =
        account()->getRegions()[static_cast<size_t>(account()->getSelectedCharacter())].get();
    EXPECT_NE(region->getGearShoulder(), spare) << "equipped while closing";
    const std::vector<eng::RefPtr<Gear>>& bag = account()->getInventoryGears();
    EXPECT_NE(std::find(bag.begin(), bag.end(), eng::refOf(spare)), bag.end());
    EXPECT_EQ(
        rows("select ID || ':' || ifnull(EQUIP_CHARACTER, 'bag') from TB_GEAR_INVENTORY order by ID").front(),
        before);
}

TEST_F(TouchOwner, WhereThePubsEntrancesOverlapTheOneDrawnOnTopOpens) {
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    eng::Rect gear = pubEntrance(town, PubPage::TAG_GEAR_ENTRANCE)->getWorldBoundingBox();
    eng::Rect character = pubEntrance(town, PubPage::TAG_CHARACTER_ENTRANCE)->getWorldBoundingBox();
    ASSERT_TRUE(gear.intersectsRect(character));
    // The strip the two share, at a height both cover.
    float x =
        (std::max(gear.getMinX(), character.getMinX()) + std::min(gear.getMaxX(), character.getMaxX())) / 2;
    float y =
        (std::max(gear.getMinY(), character.getMinY()) + std::min(gear.getMaxY(), character.getMaxY())) / 2;
    ASSERT_TRUE(gear.containsPoint(eng::Vec2(x, y)) && character.containsPoint(eng::Vec2(x, y)));
    tap(x, y);
    step(0.5);
    EXPECT_TRUE(town->getPubPage()->getCharacterPub()->isVisible());
    EXPECT_FALSE(town->getPubPage()->getGearScreen()->isVisible());
}
