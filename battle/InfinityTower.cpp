/*
 * Runs the tower on top of GameScene: it supplies the starting floor, the labels, the floor
 * numbers and the rewards, while the base drives the rooms. A run starts afresh or from a stored
 * record, and in both cases the random state is set before init(). At the end gameOver closes the
 * run and settleEnd stores it. If that succeeds the end layer appears, otherwise a panel offers to
 * store again or to leave. Both layers carry the game over tag, which also keeps a second gameOver
 * from settling the same run twice.
 */
#include "battle/InfinityTower.h"
#include "gear/GearPack.h"
#include "gear/CardPack.h"

#include "app/GameManager.h"
#include "app/LoadingScene.h"
#include "app/SettingOption.h"
#include "battle/DungeonClass.h"
#include "battle/DungeonEvent.h"
#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "battle/RunCatalogLoader.h"
#include "battle/RunPlace.h"
#include "battle/RunResume.h"
#include "battle/RunStore.h"
#include "battle/TowerRecord.h"
#include "battle/UnsavedEndPanel.h"
#include "cards/CustomSprite.h"
#include "db/Account.h"
#include "db/DatabaseBridge.h"
#include "db/DatabaseManager.h"
#include "gear/Gear.h"
#include "gear/PassiveTrigger.h"

#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {

const char* const kBold = "fonts/bold.otf";
const char* const kNum = "fonts/num.otf";

}  // namespace

eng::RefPtr<eng::Scene> InfinityTower::createScene(RunRandom random) {
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::RefPtr<InfinityTower> layer = create(random);
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

// The random source goes in before init(), because init() already starts the run. A failed start
// gives null, and the half-built layer is freed with its reference.
eng::RefPtr<InfinityTower> InfinityTower::create(RunRandom random) {
    eng::RefPtr<InfinityTower> layer(new InfinityTower());
    layer->setRunRandom(random);
    if (!layer->init()) return nullptr;
    return layer;
}

// Builds the scene from the stored run, or returns null when there is none for the tower. The
// record and its saved random state must be handed over before init(), which would otherwise start
// a new run.
eng::RefPtr<eng::Scene> InfinityTower::createResumedScene() {
    RunRecord record;
    std::string why;
    DatabaseManager* db = DatabaseManager::getInstance();
    RunStore::Found found = RunStore::load(db, record, why);
    if (found != RunStore::FOUND || record.place != RunState::TOWER) {
        // Finding nothing is no error. A damaged record, or one from another place, is dropped
        // with its reason, so it does not turn up again at the next try.
        if (found != RunStore::NONE)
            RunResume::drop(db, found == RunStore::DAMAGED ? why : "not a tower run");
        return nullptr;
    }
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::RefPtr<InfinityTower> layer(new InfinityTower());
    layer->setResume(record);
    layer->setRunRandom(RunRandom::restored(record.random));
    if (!scene || !layer->init()) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool InfinityTower::init() {
    // The dungeon run's start, with the tower's data and labels.
    return GameScene::init();
}

// The account's record fixes where the run begins and where its block ends. startFloor_ is kept
// because getPreparingFloor counts from it later.
void InfinityTower::initData() {
    setStagePath(STAGE_FOLDER);
    setMusicPath("bgm/cave.mp3");
    int record = Account::getInstance()->getInfinityRecord();
    startFloor_ = TowerRecord::startFloor(record);
    blockEndFloor_ = TowerRecord::blockEndFloor(record);
    RunState place =
        RunPlace::ofTower(record, getRunView().catalog(), DatabaseManager::getInstance()->getConnection());
    // Without an adventurer the setup stops here and the layout lines stay unset.
    if (!prepareAdventurer(STATE_INFINITY, place)) return;
    initLayoutLines();
}

// Heights are taken from the top of the screen and lowered by the revision height: with h 1920 and
// r 0 the floor label stands at 1726. A label that cannot be made is left out, and the rest still
// appear.
void InfinityTower::initLabel() {
    float h = screenHeight();
    float r = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    if (auto title = eng::Label::createWithTTF("Tower of ordeal", kBold, 70)) {
        title->setAnchorPoint(eng::Vec2(0, 0.5f));
        title->setPosition(screenWidth() / 20, h - 65 - r);
        addChild(title, 6, GAMESCENE_TAG_STAGE_NAME);
    }
    if (auto floor = eng::Label::createWithTTF(std::to_string(getFloor()) + "F", kNum, 80)) {
        floor->setTextColor(eng::Color4B(175, 175, 175, 255));
        floor->setPosition(884, h - 194 - r);
        addChild(floor, 6, GAMESCENE_TAG_FLOOR_LABEL);
    }
    if (auto gold = eng::Label::createWithTTF(std::to_string(getTakeGold()), kNum, 70)) {
        gold->setAnchorPoint(eng::Vec2(0, 0.5f));
        gold->setPosition(913, h - 61 - r);
        addChild(gold, 6, GAMESCENE_TAG_GOLD_LABEL);
    }
}

// The room being prepared comes after those already counted: with a room count of 4 it asks for
// the floor of room 5.
int InfinityTower::getPreparingFloor() const {
    return TowerRecord::floorOfRoom(startFloor_, getRoomCount() + 1);
}

std::vector<eng::RefPtr<CustomSprite>> InfinityTower::packPickups() {
    // The block's rewards, as the run counted them (the block of the floor reached).
    auto block = DatabaseBridge::getInstance()->requestRewardForInfinityTower(getFloor());
    // No block gives an empty list, so the caller has nothing to test for.
    return block ? *block : std::vector<eng::RefPtr<CustomSprite>>{};
}

void InfinityTower::createReward() {
    // The pickups are not turned by a random angle in the tower.
    if (!isRewardDue()) return;
    payRoom(false);
}

void InfinityTower::gameOver(GameOverSelector selector) {
    if (getChildByTag(GAMESCENE_TAG_GAMEOVER)) return;
    // The run's end is stored with the tower's settlement.
    endRunOnScene(selector, true);
    // Nothing of the run stays under the end layer.
    putAwayCardsAndGear();
    if (settleEnd(selector)) {
        showEndLayer(selector);
    } else {
        showUnsavedLayer(selector);
    }
}

// Returns whether the end was stored. It can be called again by the retry, so it reads the
// account's record and the floor anew each time and keeps nothing between calls.
bool InfinityTower::settleEnd(GameOverSelector selector) {
    Account* account = Account::getInstance();
    bool cleared = selector == GAMEOVER_CLEAR;
    int record = TowerRecord::recordAfter(cleared, account->getInfinityRecord(), getFloor());
    // The block's gold, the record and the run's row of the record of runs
    // move together; a death pays nothing.
    RunHistory::Entry history;
    const bool recorded =
        historyEntry(cleared ? RunHistory::OUTCOME_CLEAR : RunHistory::OUTCOME_DEATH, history);
    // On a death the gold is 0 and the list of rewards is empty, but the record and the end of the
    // run are still passed. A history entry that could not be made goes in as null and does not
    // stop the rest.
    return TowerRecord::settle(DatabaseManager::getInstance(), account, cleared ? getTakeGold() : 0, record,
                               cleared ? getHeldRewards() : std::vector<eng::RefPtr<CustomSprite>>{},
                               recorded ? &history : nullptr, runEnd());
}

void InfinityTower::showUnsavedLayer(GameOverSelector selector) {
    float h = screenHeight();
    float r = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    eng::AudioEngine::stopBackgroundMusic(false);
    eng::RefPtr<eng::Layer> layer = newEndLayer();
    // A plain pointer on purpose: the layer owns the panel and the panel owns this function, so a
    // counted reference back would keep all three alive for good.
    eng::Layer* held = layer.get();
    eng::RefPtr<UnsavedEndPanel> panel = UnsavedEndPanel::create(
        [this, held, selector] {
            // False leaves the panel open, so the player can try again or go to town unsaved.
            if (!settleEnd(selector)) return false;
            // Stored now: the end of the run is shown as it is.
            held->removeFromParent();
            showEndLayer(selector);
            return true;
        },
        [this] {
            eng::AudioEngine::stopBackgroundMusic(false);
            leaveToTown();
        },
        h - 1920 + 283 - r);
    // Without the panel the player would have no button to press, so the scene is left at once.
    if (!panel) {
        eng::log("The end layer could not be built; back to town");
        leaveToTown();
        return;
    }
    layer->addChild(panel, 1, UnsavedEndPanel::TAG);
    presentEndLayer(layer);
}

eng::RefPtr<eng::Layer> InfinityTower::newEndLayer() const {
    eng::RefPtr<eng::Layer> layer = eng::Layer::create();
    // Lets the fade in of presentEndLayer reach the pictures and buttons, not just the empty
    // layer.
    layer->setCascadeOpacityEnabled(true);
    if (auto back = eng::Sprite::create("popup/bg_none.png")) {
        back->setPosition(screenWidth() / 2, screenHeight() / 2);
        layer->addChild(back);
    }
    return layer;
}

// The layer starts invisible and goes in above the scene's other layers. From then on its tag
// makes checkTouchEnabled refuse touches and sends BACK to backOnEndLayer.
void InfinityTower::presentEndLayer(const eng::RefPtr<eng::Layer>& layer) {
    layer->setOpacity(0);
    addChild(layer, 50, GAMESCENE_TAG_GAMEOVER);
    layer->runAction(eng::FadeIn::create(0.3f));
}

void InfinityTower::showEndLayer(GameOverSelector selector) {
    bool cleared = selector == GAMEOVER_CLEAR;
    float h = screenHeight();
    float r = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    eng::AudioEngine::stopBackgroundMusic(false);

    eng::RefPtr<eng::Layer> layer = newEndLayer();
    if (auto title = eng::Sprite::create(cleared ? "ui/game_clear.png" : "ui/game_over.png")) {
        title->setPosition(540, h - 300 - r);
        layer->addChild(title);
    }
    if (auto emblem = eng::Sprite::create(std::string(STAGE_FOLDER) +
                                          (cleared ? "stage_clear.png" : "dead_mask.png"))) {
        emblem->setPosition(540, getRoomCentreY());
        layer->addChild(emblem);
    }
    SettingOption::getInstance()->playBackgroundMusic(cleared ? "bgm/leave.mp3" : "bgm/dead.mp3", true);

    eng::Layer* held = layer.get();
    // Keeps the buttons a fixed way below the top: h 1920 with r 0 gives 283, h 2340 with r 60
    // gives 643.
    float buttonY = h - 1920 + 283 - r;
    if (auto home = eng::Button::create("ui/enter_main.png")) {
        home->setPosition(350, buttonY);
        home->addTouchEventListener([this, held](eng::Ref*, eng::Button::TouchEventType type) {
            // Presses count on release, and not while the layer is still fading in, so a tap left
            // over from the fight cannot leave the scene.
            if (type != eng::Button::TouchEventType::ENDED || held->getNumberOfRunningActions() > 0) return;
            eng::AudioEngine::stopBackgroundMusic(false);
            leaveToTown();
        });
        layer->addChild(home, 1, 1);
    }
    if (auto again = eng::Button::create(cleared ? "ui/next_stage.png" : "ui/restart.png")) {
        again->setPosition(740, buttonY);
        again->addTouchEventListener([this, held](eng::Ref*, eng::Button::TouchEventType type) {
            if (type != eng::Button::TouchEventType::ENDED || held->getNumberOfRunningActions() > 0) return;
            eng::AudioEngine::stopBackgroundMusic(false);
            // After a clear and after a death alike, this goes through the loading scene to a new
            // tower run; just the button's picture differs.
            leaveWith(LoadingScene::createScene(LOADING_INFINITY));
        });
        layer->addChild(again, 1, 2);
    }
    presentEndLayer(layer);
}
