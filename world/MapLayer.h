#pragma once

#include "db/AccountNotice.h"
#include "town/MainFrame.h"
#include "world/DungeonStageHost.h"

#include "engine/Button.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Vec2.h"

#include <string>

class Dungeon;
class FieldMap;
class RegionClass;
class Stage;

// Tags of the map screen's children.
enum MapLayerTag {
    MAP_TAG_TOWER_BUTTON = 875739,   // the infinity tower on the map
    MAP_TAG_PANEL = 141367,          // the stage panel's background
    MAP_TAG_TITLE = 673421,          // the dungeon's title picture
    MAP_TAG_STAGE_PICTURE = 913571,  // the selected stage's picture
    MAP_TAG_STAGE_DETAIL = 676854,   // monsters, floors and the enter button of the selected stage
    MAP_TAG_BACK_BUTTON = 372167,    // closes the stage panel
    MAP_TAG_INFINITY_PANEL = 388264,
};

// Tags of the detail's children.
enum MapDetailTag {
    MAP_DETAIL_TAG_ENTER = 1,
    MAP_DETAIL_TAG_FLOOR = 2,
    MAP_DETAIL_TAG_BOSS_COVER = 3,
    MAP_DETAIL_TAG_LOCK_REASON = 4,  // why a locked stage has no enter button
    MAP_DETAIL_TAG_THUMBNAIL = 10,   // 10 + i for the i-th thumbnail, the boss last
};

// The town's map page: one field map with the dungeon buttons placed on it
// and the infinity tower. A tap on a dungeon opens its stage panel (the list
// of stages that unfolds under the chosen one, with its monsters, its boss,
// its floors and, when the stage is unlocked, the enter button); a tap on the
// tower opens the tower panel. While a panel is open the map is dimmed and
// its buttons are off. Entering a stage or the tower hands over to the
// loading scene. The page sits in the town hub, which forwards the touches
// that begin on it (touchBegan) and shows the talk guide, the tutorial
// highlight and the pop-ups the map respects; on a scene of its own the
// parent plays the hub's part. The dungeon buttons and pictures belong to the
// field map and are only lent to the page while it shows them.
class MapLayer : public eng::Layer, public DungeonStageHost {
public:
    // The town hub's children the map looks at or adds.
    static constexpr int HUB_TAG_TALK_GUIDE = MainFrame::TAG_TALK_GUIDE;
    static constexpr int HUB_TAG_HIGHLIGHT = 61000;  // the town tour's highlight
    static constexpr int HUB_TAG_POPUP = MainFrame::TAG_QUEST_POPUP;
    static constexpr int HUB_POPUP_Z = 30;
    static constexpr int DEFAULT_DECK_MINIMUM = 12;
    static constexpr int MAIN_TUTORIAL_DUNGEON = 19721121;

    // The infinity tower's button on every map.
    static constexpr float TOWER_X = 920.0f;
    static constexpr float TOWER_Y = 540.0f;
    static constexpr const char* TOWER_PICTURE = "dungeon/tower_infinity/default.png";

    static constexpr int BLUR_Z = 98;
    static constexpr int PANEL_Z = 100;

    static eng::RefPtr<MapLayer> create(FieldMap* fieldMap);
    ~MapLayer() override;

    // Shows another field map, or the same one after its dungeon list
    // changed. An open panel and the selection are always closed first.
    void changeFieldMap(FieldMap* fieldMap);
    void settingDungeonStage(Dungeon* dungeon) override;
    void selectActionDungeonStage();
    // Closes the stage panel or the tower panel (refused while the hub
    // shows a talk guide or a tutorial highlight).
    void removeDungeonStage();
    void switchDungeonEnabled(bool enabled, bool fade);
    void settingInfinityTower();
    // A touch that began on the page, in world coordinates: chooses another
    // stage of the open panel. True when it changed the selected stage.
    bool touchBegan(const eng::Vec2& point);
    void createInfinityTower();

    // The enter button and "Try!": start a run, or show the deck pop-up.
    // False when the run was refused.
    bool enterDungeon();
    bool enterInfinityTower();

    FieldMap* getFieldMap() const { return fieldMap_.get(); }
    Dungeon* getSelectedDungeon() const { return selectedDungeon_.get(); }

    // The rules the two run starts share. The adventurer the account has
    // chosen, none when the index points nowhere.
    static RegionClass* getSelectedRegion();
    // Cards in the adventurer's four deck lists (gear, skill, tool, food).
    static int getDeckCardCount(const RegionClass* region);
    static bool hasPlayableDeck(const RegionClass* region) {
        return getDeckCardCount(region) >= DEFAULT_DECK_MINIMUM;
    }
    // Where stage i of n goes when stage `selected` is open (its centre y),
    // for a stage plate of height h and a detail of height d; and where the
    // detail's top edge goes.
    static float stageY(float screenHeight, float revision, int index, int selected, float h, float d);
    static float detailY(float stageCentreY, float h) { return stageCentreY - (h / 2 - 24); }
    // What a locked stage (index from 0) says in place of the enter button:
    // the stage before it unlocks it when cleared.
    static std::string lockReason(int stageIndex);

    void cleanup() override;

private:
    MapLayer() = default;
    bool initWithFieldMap(FieldMap* fieldMap);
    void initUI();
    // The hub: the node that holds the page.
    eng::Node* getHub() const { return getParent(); }
    bool hubShows(int tag) const;
    void showDeckPopup(const std::string& message);
    // Takes the stage panel down without asking the hub.
    void closeStagePanel();
    // Gives the field map's nodes back without stopping them for good.
    void releaseFieldMapNodes();
    // Stops the music, lets go of the hub's touches and opens the scene.
    void leaveTown(const eng::RefPtr<eng::Scene>& loadingScene);
    float getTop() const;
    void keepNameOnScreen(Dungeon* dungeon);

    eng::RefPtr<FieldMap> fieldMap_;
    // Rebuilds the page when the dungeons of field map 0 change.
    AccountNotice::Subscription accountChanges_;
    eng::RefPtr<Dungeon> selectedDungeon_;
};
