/*
 * Shows a field map as a page of the town and opens one panel at a time over it: a dungeon's
 * stages or the infinity tower. The map's pictures, dungeon buttons and stages are borrowed, so
 * they must be handed back before the page is cleaned up or emptied. A tap on a dungeon leads to
 * settingDungeonStage, which builds the panel; selectActionDungeonStage lays it out again whenever
 * touchBegan picks another stage, and enterDungeon leaves for the loading scene. selectedDungeon_
 * is set while a stage panel is open; the tower panel is known by its child tag.
 */
#include "world/MapLayer.h"

#include "app/GameManager.h"
#include "app/LoadingScene.h"
#include "app/PopupLayer.h"
#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "db/Account.h"
#include "quests/Quest.h"
#include "quests/TutorialHost.h"
#include "world/Dungeon.h"
#include "world/FieldMap.h"
#include "world/InfinityLayer.h"
#include "world/Stage.h"

#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "db/SettingsKeys.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"

namespace {

const float kFade = 0.3f;
const float kFloorBesideEnterX = 559;
// The reason text, 320 wide and centred on 800, spans 640 to 960 and so begins to the right of the
// floor badge's centre at 559.
const float kLockReasonX = 800;
const float kLockReasonWidth = 320;
const char* const kMainTutorial = SettingsKeys::MAIN_TUTORIAL;
const char* const kDeckMessage = "The deck must\ncontain at least 12 cards.";

}  // namespace

eng::RefPtr<MapLayer> MapLayer::create(FieldMap* fieldMap) {
    eng::RefPtr<MapLayer> layer(new MapLayer());
    if (!layer->initWithFieldMap(fieldMap)) return nullptr;
    return layer;
}

MapLayer::~MapLayer() = default;

bool MapLayer::initWithFieldMap(FieldMap* fieldMap) {
    if (!Layer::init() || !fieldMap) return false;
    // Must be set before initUI, which takes the pictures and dungeons from it.
    fieldMap_ = eng::refOf(fieldMap);
    initUI();
    // A notice rebuilds the page from the account's first field map even when that map is already
    // the one shown: this is how added and removed dungeons reach the screen.
    accountChanges_ = AccountNotice::subscribe([this](AccountChange change) {
        if (change != AccountChange::FIELD_MAP) return;
        std::vector<eng::RefPtr<FieldMap>>& maps = Account::getInstance()->getFieldMaps();
        if (!maps.empty() && maps.front()) changeFieldMap(maps.front().get());
    });
    return true;
}

float MapLayer::getTop() const {
    return eng::Director::getInstance()->getWinSize().height -
           static_cast<float>(GameManager::getInstance()->getRivisionHeight());
}

// Without a hub nothing counts as shown, so the guide and highlight checks that use this let the
// action through.
bool MapLayer::hubShows(int tag) const {
    eng::Node* hub = getHub();
    return hub && hub->getChildByTag(tag) != nullptr;
}

void MapLayer::initUI() {
    // A node has one parent at a time, so it is first taken from wherever it was shown last.
    // `held` keeps it alive between the old parent and this one, and a fade still running from
    // there is stopped.
    auto lend = [this](eng::Node* node, int z, int tag) {
        if (!node) return;
        eng::RefPtr<eng::Node> held = eng::refOf(node);
        if (node->getParent()) node->detachFromParent();
        node->stopAllActions();
        addChild(held, z, tag);
    };
    lend(fieldMap_->getMapSprite(), 0, eng::Node::INVALID_TAG);
    if (eng::Sprite* blur = fieldMap_->getBlurSprite()) {
        blur->setOpacity(0);
        lend(blur, BLUR_Z, eng::Node::INVALID_TAG);
    }
    const auto& dungeons = fieldMap_->getDungeons();
    for (size_t i = 0; i < dungeons.size(); ++i) {
        Dungeon* dungeon = dungeons[i].get();
        if (!dungeon) continue;
        // The button may come from a page that closed with a panel open, which leaves it disabled
        // and faded out, so both are put back.
        dungeon->setEnabled(true);
        dungeon->setOpacity(255);
        lend(dungeon, static_cast<int>(i) + 1, dungeon->getID());
        keepNameOnScreen(dungeon);
    }
    createInfinityTower();
}

void MapLayer::keepNameOnScreen(Dungeon* dungeon) {
    // A long name on a pin near the edge slides inwards rather than being cut off.
    eng::Node* label = dungeon->getChildByTag(DUNGEON_TAG_NAME_LABEL);
    // The edges are tested in the page's coordinates with the label centred on the button, so
    // `left` comes down to the button's x less half the label's width. On a screen 1080 wide, a
    // label of 300 on a button at 1000 runs from 850 to 1150; it moves left by 1150 - 1080 + 8 =
    // 78 and ends at 1072, the margin of 8 kept.
    if (!label) return;
    const eng::Size& size = dungeon->getContentSize();
    label->setPositionX(size.width / 2);
    float width = label->getContentSize().width;
    float left = dungeon->getPositionX() - size.width / 2 + size.width / 2 - width / 2;
    float screen = eng::Director::getInstance()->getWinSize().width;
    const float margin = 8;
    if (left + width > screen - margin)
        label->setPositionX(label->getPositionX() - (left + width - screen + margin));
    if (left < margin) label->setPositionX(label->getPositionX() + (margin - left));
}

void MapLayer::createInfinityTower() {
    eng::RefPtr<eng::Button> tower = eng::Button::create(TOWER_PICTURE);
    if (!tower) {
        eng::log("why empty infinity tower..?");
        return;
    }
    tower->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    tower->setPosition(TOWER_X, TOWER_Y);
    tower->setCascadeOpacityEnabled(true);
    tower->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED) settingInfinityTower();
    });
    // The dungeons take z-orders from 1 upwards in list order, so the tower lies above them: with
    // three dungeons it gets 4.
    addChild(tower, static_cast<int>(fieldMap_->getDungeons().size()) + 1, MAP_TAG_TOWER_BUTTON);
}

void MapLayer::releaseFieldMapNodes() {
    // The field map keeps its buttons and pictures for the next page that
    // shows it: they leave without clean-up (which would drop a button's
    // touch handler), their animations stopped by hand.
    auto giveBack = [this](eng::Node* node) {
        // A node that another page has borrowed in the meantime has a different parent and must
        // stay there.
        if (!node || node->getParent() != this) return;
        node->stopAllActions();
        node->detachFromParent();
    };
    // The stages of an open panel belong to the selected dungeon and are not in the field map's
    // own list, so they need this separate pass.
    if (selectedDungeon_)
        for (const eng::RefPtr<Stage>& stage : selectedDungeon_->getStages()) giveBack(stage.get());
    if (!fieldMap_) return;
    giveBack(fieldMap_->getMapSprite());
    giveBack(fieldMap_->getBlurSprite());
    for (const eng::RefPtr<Dungeon>& dungeon : fieldMap_->getDungeons()) giveBack(dungeon.get());
}

// Handing back comes first, because the base clean-up would otherwise reach the borrowed nodes as
// well.
void MapLayer::cleanup() {
    releaseFieldMapNodes();
    Layer::cleanup();
}

// Serves both panels: with no dungeon selected, the open one can only be the tower's. Stages are
// detached rather than removed, as the dungeon keeps them for its next opening, while the panel's
// own parts are destroyed for good. selectedDungeon_ is cleared last because the loop above still
// reads its stages.
void MapLayer::closeStagePanel() {
    if (!selectedDungeon_) {
        if (getChildByTag(MAP_TAG_INFINITY_PANEL)) {
            removeChildByTag(MAP_TAG_INFINITY_PANEL);
        } else {
            eng::log("뭐지?");
        }
        return;
    }
    for (const eng::RefPtr<Stage>& stage : selectedDungeon_->getStages()) {
        if (!stage || stage->getParent() != this) continue;
        stage->stopAllActions();
        stage->detachFromParent();
    }
    for (int tag :
         {MAP_TAG_STAGE_DETAIL, MAP_TAG_BACK_BUTTON, MAP_TAG_TITLE, MAP_TAG_STAGE_PICTURE, MAP_TAG_PANEL})
        if (eng::Node* node = getChildByTag(tag)) {
            GameManager::releaseBranchChild(node);
            removeChild(node);
        }
    selectedDungeon_ = nullptr;
}

// The argument may be the map already shown, with its dungeon list changed. A dungeon that has
// left the list is not handed back and goes with removeAllChildren. The old fieldMap_ is replaced
// after its nodes are out, since releaseFieldMapNodes finds them through it.
void MapLayer::changeFieldMap(FieldMap* fieldMap) {
    if (!fieldMap) return;
    if (fieldMap_)
        if (eng::Sprite* blur = fieldMap_->getBlurSprite()) {
            blur->stopAllActions();
            blur->setOpacity(0);
        }
    // Whatever the hub shows, the panel and the selection go with the old
    // map: a dungeon left selected without its panel would never let another
    // one open, and it may be the very dungeon the change removed.
    if (selectedDungeon_ || getChildByTag(MAP_TAG_INFINITY_PANEL)) closeStagePanel();
    releaseFieldMapNodes();
    removeAllChildren();
    fieldMap_ = eng::refOf(fieldMap);
    initUI();
}

// Used when a panel opens (false) and closes (true), so that the buttons beneath it neither show
// nor take taps. Without fade the opacity is set at once. A missing tower is logged after the
// dungeons have been switched, so they are not held up by it.
void MapLayer::switchDungeonEnabled(bool enabled, bool fade) {
    auto apply = [enabled, fade](eng::Node* node) {
        if (fade) {
            // The two fades are different types; both branches are wrapped in the same pointer
            // type because the conditional operator needs a common one.
            node->runAction(enabled ? eng::RefPtr<eng::FiniteTimeAction>(eng::FadeIn::create(kFade))
                                    : eng::RefPtr<eng::FiniteTimeAction>(eng::FadeOut::create(kFade)));
        } else {
            node->setOpacity(enabled ? 255 : 0);
        }
    };
    for (const eng::RefPtr<Dungeon>& dungeon : fieldMap_->getDungeons()) {
        if (!dungeon) continue;
        dungeon->setEnabled(enabled);
        apply(dungeon.get());
    }
    auto* tower = getChildByTag<eng::Button>(MAP_TAG_TOWER_BUTTON);
    if (!tower) {
        eng::log("why empty infinity tower..?");
        return;
    }
    tower->setEnabled(enabled);
    apply(tower);
}

// The refusals stand before the first change, so a refused tap leaves the page as it was. After
// them the map blurs, the buttons fade out and the panel is built in layers, with the stage chosen
// last time still selected. A picture that cannot be loaded is left out and the rest of the panel
// still opens.
void MapLayer::settingDungeonStage(Dungeon* dungeon) {
    if (!dungeon) return;
    if (selectedDungeon_) {
        eng::log("자네는 뭔가 실수를 하고 있군.");
        return;
    }
    if (hubShows(HUB_TAG_TALK_GUIDE)) return;
    if (getChildByTag(MAP_TAG_INFINITY_PANEL)) return;  // the tower panel is open
    // Under the town tour's highlight a panel cannot be closed: only the
    // guide dungeon opens then, or the tour would be stranded.
    if (hubShows(HUB_TAG_HIGHLIGHT) &&
        !eng::SettingsStore::getInstance().getBoolForKey(kMainTutorial, false) &&
        dungeon->getID() != MAIN_TUTORIAL_DUNGEON)
        return;

    if (eng::Sprite* blur = fieldMap_->getBlurSprite()) blur->runAction(eng::FadeIn::create(kFade));
    // The town tour moves on when its guide dungeon is opened.
    if (!eng::SettingsStore::getInstance().getBoolForKey(kMainTutorial, false) &&
        dungeon->getID() == MAIN_TUTORIAL_DUNGEON)
        if (auto* tour = dynamic_cast<TutorialHost*>(getHub())) tour->nextTutorialStep();
    switchDungeonEnabled(false, true);
    // From here the stage panel counts as open: further dungeon and tower taps are refused until
    // closeStagePanel clears this.
    selectedDungeon_ = eng::refOf(dungeon);

    float top = getTop();
    const std::string& path = dungeon->getImagePath();
    auto topLeft = [this, top](const std::string& file, int z, int tag) {
        eng::RefPtr<eng::Sprite> sprite = eng::Sprite::create(file);
        if (!sprite) return;
        sprite->setAnchorPoint(eng::Vec2(0, 1));
        sprite->setPosition(0, top);
        addChild(sprite, z, tag);
    };
    topLeft("map/map_panel.png", PANEL_Z, MAP_TAG_PANEL);
    topLeft(path + "top.png", PANEL_Z + 1, MAP_TAG_TITLE);
    topLeft(path + std::to_string(dungeon->getSelectedStage()) + ".png", PANEL_Z + 2, MAP_TAG_STAGE_PICTURE);

    // Stages are stacked by index above the pictures, then come the detail strip and the back
    // button. With four stages they take PANEL_Z + 3 to + 6, the strip + 7 and the button + 8.
    int count = dungeon->getStageCount();
    for (int i = 0; i < count; ++i) {
        Stage* stage = dungeon->getStage(i);
        if (!stage) continue;
        eng::RefPtr<Stage> held = eng::refOf(stage);
        if (stage->getParent()) stage->detachFromParent();
        stage->stopAllActions();
        // The stages start on one spot and slide apart to their rows in selectActionDungeonStage.
        // They carry no tag, so they are found again through selectedDungeon_.
        stage->setPosition(540, top - 851);
        addChild(held, PANEL_Z + 3 + i);
    }

    if (eng::RefPtr<eng::Sprite> detail = eng::Sprite::create("map/map_stage_detail.png")) {
        detail->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        detail->setPosition(540, top - 851);
        // Folded flat at first; with the anchor on its top edge the strip later unfolds downwards.
        detail->setScaleY(0);
        addChild(detail, PANEL_Z + 3 + count, MAP_TAG_STAGE_DETAIL);
    }

    if (eng::RefPtr<eng::Button> back = eng::Button::create("mainframe/pub_button_back.png")) {
        back->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        back->setPosition(540,
                          286 + static_cast<float>(GameManager::getInstance()->getRivisionHeight()) * 1.7f);
        back->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
            if (type == eng::Button::TouchEventType::ENDED) removeDungeonStage();
        });
        addChild(back, PANEL_Z + 4 + count, MAP_TAG_BACK_BUTTON);
    }
    selectActionDungeonStage();
}

// The rows run downwards, and those below the selected one also make room for the detail strip,
// less an overlap of 24. With screen height 1920, revision 0, h 100, d 200 and stage 1 selected,
// stages 0, 1 and 2 lie at 1100, 1000 and 1920 - 820 - (200 + 176) = 724.
float MapLayer::stageY(float screenHeight, float revision, int index, int selected, float h, float d) {
    float offset = static_cast<float>(index) * h;
    if (index > selected) offset += d - 24;
    return screenHeight - 820 - revision - offset;
}

std::string MapLayer::lockReason(int stageIndex) {
    // Stage i + 1 (from 1) is unlocked by clearing stage i; the first stage
    // is never locked, but says something sound all the same.
    if (stageIndex <= 0) return "Locked";
    // The index counts from 0, so it equals the number of the stage before: index 2, the third
    // stage, gives "Clear stage 2 first".
    return "Clear stage " + std::to_string(stageIndex) + " first";
}

// Fills the detail strip for the selected stage and moves the rows around it. It runs when the
// panel opens and again on each change of stage, so it first empties the strip, stops its
// animation and folds it. It needs the strip and the stages to be children already, which is why
// settingDungeonStage calls it last.
void MapLayer::selectActionDungeonStage() {
    if (!selectedDungeon_) return;
    auto* detail = getChildByTag<eng::Sprite>(MAP_TAG_STAGE_DETAIL);
    if (!detail) return;
    detail->removeAllChildren();
    detail->stopAllActions();
    detail->setScaleY(0);

    int selected = selectedDungeon_->getSelectedStage();
    Stage* stage = selectedDungeon_->getStage(selected);
    if (!stage) return;  // a dungeon without stages shows an empty panel

    if (stage->isPlayable()) {
        if (eng::RefPtr<eng::Button> enter = eng::Button::create("map/map_enter.png")) {
            enter->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            enter->setPosition(769, 99);
            enter->setPressedActionEnabled(false);
            enter->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
                if (type == eng::Button::TouchEventType::ENDED) enterDungeon();
            });
            detail->addChild(enter, 0, MAP_DETAIL_TAG_ENTER);
        }
    }

    // Thumbnails stand 150 apart from x 99, the boss after the last monster: two monsters at 99
    // and 249 put the boss at 399. A monster whose picture is missing still uses up its place and
    // tag, while an empty entry takes neither.
    float x = 99;
    int thumbnail = 0;
    for (const eng::RefPtr<Monster>& monster : stage->getMonsters()) {
        if (!monster) continue;
        if (eng::RefPtr<eng::Sprite> picture = monster->getThumbnailSprite()) {
            picture->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            picture->setPosition(x, 99);
            detail->addChild(picture, 0, MAP_DETAIL_TAG_THUMBNAIL + thumbnail);
        }
        ++thumbnail;
        x += 150;
    }
    if (Monster* boss = stage->getBossMonster()) {
        if (eng::RefPtr<eng::Sprite> picture = boss->getThumbnailSprite()) {
            picture->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            picture->setPosition(x, 99);
            detail->addChild(picture, 0, MAP_DETAIL_TAG_THUMBNAIL + thumbnail);
        }
        // Lies one z-order above the boss picture, and is added even when that picture could not
        // be loaded.
        if (eng::RefPtr<eng::Sprite> cover = eng::Sprite::create("monster/boss_cover.png")) {
            cover->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            cover->setPosition(x, 99);
            detail->addChild(cover, 1, MAP_DETAIL_TAG_BOSS_COVER);
        }
    }

    if (!stage->isPlayable()) {
        // The reason stands where the enter button would be.
        if (eng::RefPtr<eng::Label> reason =
                eng::Label::createWithTTF(lockReason(selected), "fonts/bold.otf", 40,
                                          eng::Size(kLockReasonWidth, 0), eng::TextHAlignment::CENTER)) {
            reason->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            reason->setPosition(kLockReasonX, 99);
            reason->setTextColor(eng::Color4B(240, 220, 170, 255));
            detail->addChild(reason, 0, MAP_DETAIL_TAG_LOCK_REASON);
        }
    }

    if (eng::RefPtr<eng::Sprite> floor = eng::Sprite::create("map/map_floor.png")) {
        floor->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // Beside the enter button (769, 260 wide) or the reason a locked stage
        // gives in its place, the badge keeps clear of it.
        floor->setPosition(kFloorBesideEnterX, 99);
        const eng::Size& size = floor->getContentSize();
        if (eng::RefPtr<eng::Label> label =
                eng::Label::createWithTTF(std::to_string(stage->getLastFloor()) + "F", "fonts/num.otf", 68,
                                          eng::Size(), eng::TextHAlignment::CENTER)) {
            label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            label->setPosition(size.width / 2, size.height / 2);
            label->enableOutline(eng::Color4B(40, 40, 40, 255), 4);  // readable over the stairs
            floor->addChild(label);
        }
        detail->addChild(floor, 0, MAP_DETAIL_TAG_FLOOR);
    }

    float screenHeight = eng::Director::getInstance()->getWinSize().height;
    float revision = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    float d = detail->getContentSize().height;
    for (int i = 0; i < selectedDungeon_->getStageCount(); ++i) {
        Stage* s = selectedDungeon_->getStage(i);
        if (!s) continue;
        float h = s->getContentSize().height;
        float y = stageY(screenHeight, revision, i, selected, h, d);
        // A quick second choice may come while the rows still slide; the old move is stopped so
        // that it does not compete with the new one, which starts from wherever the row is now.
        s->stopAllActions();
        s->runAction(eng::MoveTo::create(kFade, eng::Vec2(540, y)));
        // The strip moves and unfolds at the same time, over the same span as the rows, so that it
        // stays with its stage on the way.
        if (i == selected)
            detail->runAction(eng::Spawn::create(eng::MoveTo::create(kFade, eng::Vec2(540, detailY(y, h))),
                                                 eng::ScaleTo::create(kFade, 1.0f, 1.0f)));
    }

    // The sprite made at opening is reused, which keeps its tag and z-order; just its texture
    // follows the selection.
    if (auto* picture = getChildByTag<eng::Sprite>(MAP_TAG_STAGE_PICTURE)) {
        picture->setTexture(selectedDungeon_->getImagePath() + std::to_string(selected) + ".png");
        picture->setAnchorPoint(eng::Vec2(0, 1));
        picture->setPosition(0, getTop());
    }
}

// True when the touch has changed the selection. A touch on the stage already selected gives false
// and does not restart the animation. Where two stages overlap, the lower index wins, as the
// search ends at the first hit.
bool MapLayer::touchBegan(const eng::Vec2& point) {
    if (!selectedDungeon_) return false;
    // Bounding boxes are in the coordinates of the parent, this page, so the touch point is
    // converted to them first.
    eng::Vec2 local = convertToNodeSpace(point);
    for (int i = 0; i < selectedDungeon_->getStageCount(); ++i) {
        Stage* stage = selectedDungeon_->getStage(i);
        if (!stage || stage->getParent() != this || !stage->getBoundingBox().containsPoint(local)) continue;
        if (i == selectedDungeon_->getSelectedStage()) return false;
        selectedDungeon_->setSelectedStage(i);
        selectActionDungeonStage();
        return true;
    }
    return false;
}

// Closes either panel; the tower's back button and both enter methods come here too. While the
// talk guide or the highlight is up it does nothing, so the panel stays open for the tour.
// closeStagePanel works out which panel there is to remove.
void MapLayer::removeDungeonStage() {
    if (hubShows(HUB_TAG_TALK_GUIDE) || hubShows(HUB_TAG_HIGHLIGHT)) return;
    if (eng::Sprite* blur = fieldMap_->getBlurSprite()) blur->runAction(eng::FadeOut::create(kFade));
    switchDungeonEnabled(true, true);
    closeStagePanel();
}

void MapLayer::settingInfinityTower() {
    if (hubShows(HUB_TAG_TALK_GUIDE) || hubShows(HUB_TAG_HIGHLIGHT)) return;
    // One panel at a time.
    if (selectedDungeon_ || getChildByTag(MAP_TAG_INFINITY_PANEL)) return;
    // Created before the blur and the buttons change, so that a failure leaves the map page
    // usable.
    eng::RefPtr<InfinityLayer> panel = InfinityLayer::create();
    if (!panel) return;
    if (eng::Sprite* blur = fieldMap_->getBlurSprite()) blur->runAction(eng::FadeIn::create(kFade));
    switchDungeonEnabled(false, true);
    panel->setAnchorPoint(eng::Vec2(0, 0));
    panel->setPosition(0, 0);
    // Lets the panel's parts follow its own opacity; without it they would stand at full strength
    // while the panel fades in.
    panel->setCascadeOpacityEnabled(true);
    panel->setOpacity(0);
    addChild(panel, PANEL_Z, MAP_TAG_INFINITY_PANEL);
    panel->runAction(eng::FadeIn::create(kFade));
}

// None when the selected character's index lies outside the list, for example with no regions
// loaded; getDeckCardCount then counts 0 cards.
RegionClass* MapLayer::getSelectedRegion() {
    Account* account = Account::getInstance();
    auto& regions = account->getRegions();
    int index = account->getSelectedCharacter();
    if (index < 0 || index >= static_cast<int>(regions.size())) return nullptr;
    return regions[static_cast<size_t>(index)].get();
}

int MapLayer::getDeckCardCount(const RegionClass* region) {
    if (!region) return 0;
    // The cast is there for the list getters, which are not const; nothing but the sizes is read.
    // A deck of 5 gear, 4 skill, 2 tool and 1 food cards counts 12.
    auto* r = const_cast<RegionClass*>(region);
    return static_cast<int>(r->getGearCards().size() + r->getSkillCards().size() + r->getToolCards().size() +
                            r->getFoodCards().size());
}

// The pop-up goes on the hub rather than on this page, under a tag that shows whether one is
// already up. With no hub the message is dropped.
void MapLayer::showDeckPopup(const std::string& message) {
    eng::Node* hub = getHub();
    if (!hub) return;
    if (hub->getChildByTag(HUB_TAG_POPUP)) return;  // one at a time
    eng::RefPtr<PopupLayer> popup = PopupLayer::create(nullptr, nullptr, POPUP_NOTICE, message);
    if (!popup) return;
    popup->setPosition(0, 0);
    popup->setOpacity(0);
    hub->addChild(popup, HUB_POPUP_Z, HUB_TAG_POPUP);
    popup->runAction(eng::FadeIn::create(PopupLayer::FADE_SECONDS));
}

// The hub's touches are stopped before the scene is replaced, so that no further tap starts
// something in the town being left.
void MapLayer::leaveTown(const eng::RefPtr<eng::Scene>& loadingScene) {
    eng::AudioEngine::stopBackgroundMusic(false);
    if (auto* frame = dynamic_cast<MainFrame*>(getHub())) frame->stopTouches();
    eng::Director::getInstance()->replaceScene(loadingScene);
}

// The deck is checked before the guide and the stage, so a deck too small brings up its message
// whatever stage is selected. The tour's flag is written once these checks have passed. False
// means that the town is still showing.
bool MapLayer::enterDungeon() {
    if (!selectedDungeon_) return false;
    if (!hasPlayableDeck(getSelectedRegion())) {
        showDeckPopup(kDeckMessage);
        return false;
    }
    if (hubShows(HUB_TAG_TALK_GUIDE)) return false;
    Stage* stage = selectedDungeon_->getStage(selectedDungeon_->getSelectedStage());
    if (!stage || !stage->isPlayable()) return false;

    eng::SettingsStore& settings = eng::SettingsStore::getInstance();
    if (!settings.getBoolForKey(kMainTutorial, false) && selectedDungeon_->getID() == MAIN_TUTORIAL_DUNGEON)
        settings.setBoolForKey(kMainTutorial, true);

    // The first uncleared quest in the account's order that leads to this dungeon goes along to
    // the loading scene; it stays null when none does, as may happen with the daily dungeon.
    Quest* quest = nullptr;
    for (const eng::RefPtr<Quest>& q : Account::getInstance()->getQuests()) {
        if (q && !q->isClear() && q->getDungeon() == selectedDungeon_->getID()) {
            quest = q.get();
            break;
        }
    }
    // removeDungeonStage clears selectedDungeon_, so this reference keeps the dungeon, and with it
    // the stage it owns, alive until the method ends.
    eng::RefPtr<Dungeon> dungeon = selectedDungeon_;
    eng::RefPtr<eng::Scene> loading = LoadingScene::createScene(dungeon.get(), stage, quest);
    // The loading scene is made before the panel closes: if that fails, the panel is still open.
    if (!loading) return false;
    removeDungeonStage();
    leaveTown(loading);
    return true;
}

bool MapLayer::enterInfinityTower() {
    if (!hasPlayableDeck(getSelectedRegion())) {
        showDeckPopup("The deck must contain at\nleast 12 cards.");
        return false;
    }
    eng::RefPtr<eng::Scene> loading = LoadingScene::createScene(LOADING_INFINITY);
    if (!loading) return false;
    // This removes the tower panel whose "Try!" button led here and may destroy it, so a caller on
    // that panel must not use its own members after the call.
    removeDungeonStage();
    leaveTown(loading);
    return true;
}
