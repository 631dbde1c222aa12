// The battle scene's creation, the run's start from the account's adventurer
// and the stage, the layout of the room, row, hands and header, the battle
// effects and the ways out of the scene.
#include "battle/GameScene.h"

#include "app/GameManager.h"
#include "app/LoadingScene.h"
#include "app/SettingLayer.h"
#include "app/SettingOption.h"
#include "battle/CardUse.h"
#include "battle/DungeonClass.h"
#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "battle/RunCatalogLoader.h"
#include "battle/RunPlace.h"
#include "battle/RunResume.h"
#include "battle/RunStore.h"
#include "battle/Shake.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"
#include "db/SettingsKeys.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "quests/Quest.h"
#include "tutorial/BattleGuide.h"
#include "world/Dungeon.h"
#include "world/Stage.h"

#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/PeekListener.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

#include <algorithm>
#include <climits>

namespace {

const char* const kBold = "fonts/bold.otf";
const char* const kNum = "fonts/num.otf";
const char* const kNexa = "fonts/NexaRustSans-Black.otf";

// The header: the run's coin, and where its gold must end (the settings
// button stands to the right of it); the stage name keeps clear of the coin.
constexpr float kHeaderCoinX = 852.0f;
// The gold label starts at x 913, which leaves 950 - 913 = 37 units before its text is narrowed.
constexpr float kHeaderGoldRight = 950.0f;
// On a screen 1080 wide the stage name starts at 54 and may take 852 - 44 - 54 = 754 units.
constexpr float kHeaderGap = 44.0f;
// The tag of the scene's own hit shake.
constexpr int kShakeTag = 7400;

// "%dF" of a floor, "%d" of gold.
std::string floorText(int n) {
    return std::to_string(n) + "F";
}
std::string numberText(int n) {
    return std::to_string(n);
}

eng::RefPtr<eng::Label> makeLabel(const std::string& text, const char* font, float size) {
    return eng::Label::createWithTTF(text, font, size, eng::Size(), eng::TextHAlignment::CENTER);
}

}  // namespace

// ---- Creation ---------------------------------------------------------------------

eng::RefPtr<eng::Scene> GameScene::createScene(Dungeon* dungeon, Stage* stage, Quest* quest,
                                               RunRandom random) {
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::RefPtr<GameScene> layer = create(dungeon, stage, quest, random);
    // Either part failing gives null, so the caller gets no scene without a battle in it.
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

eng::RefPtr<GameScene> GameScene::create(Dungeon* dungeon, Stage* stage, Quest* quest, RunRandom random) {
    eng::RefPtr<GameScene> layer(new GameScene());
    // Set before the init, because prepareAdventurer hands runRandom_ to the run as it begins.
    layer->runRandom_ = random;
    if (!layer->initWithStage(dungeon, stage, quest)) return nullptr;
    return layer;
}

eng::RefPtr<eng::Scene> GameScene::createResumedScene(Dungeon* dungeon, Stage* stage, Quest* quest) {
    RunRecord record;
    std::string why;
    DatabaseManager* db = DatabaseManager::getInstance();
    RunStore::Found found = RunStore::load(db, record, why);
    // A record that cannot be played here, damaged or of another place, goes to RunResume::drop
    // with the reason. With NONE there is nothing to drop. In both cases the caller gets null.
    if (found != RunStore::FOUND || record.place != RunState::DUNGEON) {
        if (found != RunStore::NONE)
            RunResume::drop(db, found == RunStore::DAMAGED ? why : "not a dungeon run");
        return nullptr;
    }
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::RefPtr<GameScene> layer(new GameScene());
    // The record and its random source go in before initWithStage: the run is begun with that
    // source, and prepareAdventurer, keepRun and init each test resume_ to tell a resumed run from
    // a new one.
    layer->setResume(record);
    layer->setRunRandom(RunRandom::restored(record.random));
    if (!scene || !layer->initWithStage(dungeon, stage, quest)) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool GameScene::initWithStage(Dungeon* dungeon, Stage* stage, Quest* quest) {
    if (!stage) {
        eng::log("A battle needs a stage");
        return false;
    }
    // The dungeon and the quest may be null, but the stage may not: initData, initLabel and others
    // read playStage_ without a check. All three are set before init() for that reason.
    currentDungeon_ = eng::refOf(dungeon);
    playStage_ = eng::refOf(stage);
    currentQuest_ = eng::refOf(quest);
    return init();
}

void GameScene::setCurrentDungeon(Dungeon* dungeon) {
    currentDungeon_ = eng::refOf(dungeon);
}
void GameScene::setPlayStage(Stage* stage) {
    playStage_ = eng::refOf(stage);
}
void GameScene::setCurrentQuest(Quest* quest) {
    currentQuest_ = eng::refOf(quest);
}

bool GameScene::init() {
    if (!eng::Layer::init()) return false;
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    touchListener_ = eng::TouchListener::create();
    // The handlers capture this as a plain pointer, so the listeners must not outlive the scene;
    // removeListeners takes them off. Each handler also tests isRunning() and leaving_, so input
    // does nothing before the scene runs or once it is on its way out.
    touchListener_->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
        return isRunning() && !leaving_ && onTouchBegan(t);
    };
    touchListener_->onTouchMoved = [this](eng::Touch* t, eng::Event*) {
        if (isRunning() && !leaving_) onTouchMoved(t);
    };
    touchListener_->onTouchEnded = [this](eng::Touch* t, eng::Event*) {
        if (isRunning() && !leaving_) onTouchEnded(t);
    };
    // A touch taken away (the window losing focus, the system taking it)
    // acts on nothing: a card held goes back where it was picked.
    touchListener_->onTouchCancelled = [this](eng::Touch* t, eng::Event*) {
        if (isRunning() && !leaving_) onTouchCancelled(t);
    };
    // The window's right click or resting pointer opens a card's detail.
    dispatcher->addEventListenerWithFixedPriority(touchListener_, 1);
    // A long press, the window's right click or its resting pointer opens a card's detail.
    inspectListener_ = eng::PeekListener::create();
    inspectListener_->onInspect = [this](const eng::Vec2& at) {
        return isRunning() && !leaving_ && inspectAt(at);
    };
    dispatcher->addEventListenerWithFixedPriority(inspectListener_, 1);
    keyListener_ = eng::KeyListener::create();
    keyListener_->onKeyReleased = [this](eng::KeyCode key, eng::Event*) {
        if (isRunning() && !leaving_) onKeyReleased(key);
    };
    dispatcher->addEventListenerWithFixedPriority(keyListener_, 1);

    initData();
    // initData returns nothing, so a null adventurer is how it reports failure: no valid
    // selection, or a kept run that could not be taken up. The listeners were already registered
    // and are taken off again.
    if (!currentCharacter_) {
        removeListeners();
        return false;
    }
    initBG();
    initUI();
    initLabel();
    // Runs after the three init steps, because it moves the background picture, the room marker
    // and the next-room button they create.
    if (resume_) takeUpOnScene();
    // The six pages of battle help before the first battle.
    if (offersBattleHelp() &&
        !eng::SettingsStore::getInstance().getBoolForKey(SettingsKeys::GAME_TUTORIAL, false))
        if (eng::RefPtr<BattleGuide> guide = BattleGuide::create(true, false))
            addChild(guide, 30, GAMESCENE_TAG_BATTLE_GUIDE);
    return true;
}

void GameScene::removeListeners() {
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    if (touchListener_) dispatcher->removeEventListener(touchListener_.get());
    if (keyListener_) dispatcher->removeEventListener(keyListener_.get());
    if (inspectListener_) dispatcher->removeEventListener(inspectListener_.get());
    // The pointers are cleared so that a second call does nothing: leaving the scene removes the
    // listeners, and the destructor calls this again.
    touchListener_ = nullptr;
    keyListener_ = nullptr;
    inspectListener_ = nullptr;
}

GameScene::~GameScene() {
    removeListeners();
    // The cards and the worn gear belong to the adventurer and outlive the
    // scene: they leave it at rest, whatever they were doing.
    if (currentCharacter_) {
        // This also runs for a scene whose init failed after the adventurer was set, so nothing
        // here may count on the pictures having been built.
        currentCharacter_->clearStatusEffects();
        putAwayCardsAndGear();
        currentCharacter_->stopAllActions();
        currentCharacter_->setRotation(0);
        currentCharacter_->setOpacity(255);
        currentCharacter_->detachFromParent();
        // An adventurer of the account rests in its town figure between runs:
        // the battle panel's pictures go with the scene instead of staying
        // alive in the account until the next run.
        if (Account* account = Account::peekInstance()) {
            // An adventurer handed straight to prepareAdventurer need not be in the account's
            // list; one that is not found keeps its battle figure.
            const auto& regions = account->getRegions();
            if (std::find(regions.begin(), regions.end(), currentCharacter_) != regions.end())
                currentCharacter_->selfConstruct("", STATE_MAINFRAME);
        }
    }
    removeAllChildren();
    eng::log("게임 신 파괴 성공");
}

void GameScene::putAwayCardsAndGear() {
    if (!currentCharacter_) return;
    // Deck, hands and worn gear are walked separately, and each thing is detached before the
    // scene's children are removed. Without that it would keep a parent that is going away and
    // could not be placed cleanly in the next scene.
    for (const eng::RefPtr<Card>& card : currentCharacter_->getDeck()) {
        CardUse::resetLook(card.get());
        if (card) card->detachFromParent();
    }
    for (Card* held : {currentCharacter_->getLeftHand(), currentCharacter_->getRightHand()}) {
        CardUse::resetLook(held);
        if (held) held->detachFromParent();
    }
    for (Gear* gear : currentCharacter_->getWornGear()) {
        gear->stopAllActions();
        gear->setOpacity(255);
        gear->detachFromParent();
    }
    // The gear layer opened over the room has nothing left to show.
    if (eng::Node* gearLayer = getChildByTag(GAMESCENE_TAG_GEAR_LAYER)) gearLayer->removeFromParent();
}

// ---- Rules ------------------------------------------------------------------------

int GameScene::rewardStartX(float width, int e, int n) {
    // Places item e of n with n + 1 equal gaps across the width, the fraction cut off: with width
    // 1080 and n = 2, e = 1 gives 360 and e = 2 gives 720. Counting e from 1 keeps the first item
    // off the left edge.
    return static_cast<int>(width * static_cast<float>(e) / static_cast<float>(n + 1));
}

std::string GameScene::musicPathFor(int stageTypeID) {
    // Type 0 has a named piece; another type uses its number, so type 3 gives "bgm/3.mp3". Whether
    // the file exists is checked by initData, which has a second choice.
    return stageTypeID == 0 ? std::string("bgm/cave.mp3") : "bgm/" + std::to_string(stageTypeID) + ".mp3";
}

std::string GameScene::getMusicPath() const {
    return musicPath_;
}

// ---- The run's numbers ----------------------------------------------------------------

int GameScene::getRoomCount() const {
    // Before a run exists the getters answer with starting values: room 1, floor 1, two actions,
    // no gold, revival unused. Labels can therefore be built without a run.
    return view_.hasRun() ? view_.run().getState().room : 1;
}
void GameScene::setRoomCount(int n) {
    // The setters write straight into the run's state and are ignored without a run. They do not
    // redraw: climbFloor, updateActionLabel and updateGoldLabel must be called for the header and
    // the button to follow.
    if (view_.hasRun()) view_.run().editState().room = n;
}
int GameScene::getFloor() const {
    return view_.hasRun() ? view_.run().getState().floor : 1;
}
void GameScene::setFloor(int n) {
    if (view_.hasRun()) view_.run().editState().floor = n;
}
int GameScene::getActionCount() const {
    return view_.hasRun() ? view_.run().getState().actionCount : 2;
}
void GameScene::setActionCount(int n) {
    if (view_.hasRun()) view_.run().editState().actionCount = n;
}
int GameScene::getTakeGold() const {
    return view_.hasRun() ? view_.run().getState().gold : 0;
}
void GameScene::setTakeGold(int n) {
    if (view_.hasRun()) view_.run().editState().gold = n;
}
bool GameScene::getRevival() const {
    // True means the revival has been spent, not that one is on offer.
    return view_.hasRun() && view_.run().getState().revivalUsed;
}
void GameScene::setRevival(bool used) {
    if (view_.hasRun()) view_.run().editState().revivalUsed = used;
}

// ---- Start ------------------------------------------------------------------------

void GameScene::initData() {
    // The path is used as a prefix to which file names are added directly, so it has to end with a
    // slash.
    stagePath_ = DatabaseManager::getInstance()->selectPathStageBG(
        "select PATH_IMG from TB_STAGE_TYPE where ID=?", {playStage_->getStageTypeID()});
    // The stage as the run plays it, and what its rooms draw from.
    RunState place = RunPlace::ofStage(currentDungeon_.get(), playStage_.get(), view_.catalog(),
                                       DatabaseManager::getInstance()->getConnection());
    // Stops here on failure, with currentCharacter_ null for init() to find.
    if (!prepareAdventurer(STATE_GAMESCENE, place)) return;
    musicPath_ = musicPathFor(playStage_->getStageTypeID());
    if (!eng::FileUtils::isFileExist(musicPath_) && !stagePath_.empty()) {
        // No piece of the type's number: the piece named like its folder.
        std::string folder = stagePath_.substr(0, stagePath_.size() - 1);
        // The last slash is already cut off, so the text after the slash before it is the folder's
        // name: "dungeon/type/cave/" becomes "bgm/cave.mp3".
        musicPath_ = "bgm/" + folder.substr(folder.find_last_of('/') + 1) + ".mp3";
    }
    initLayoutLines();
}

bool GameScene::prepareAdventurer(CurrentState state, RunState place) {
    Account* account = Account::getInstance();
    std::vector<eng::RefPtr<RegionClass>>& regions = account->getRegions();
    int selected = account->getSelectedCharacter();
    // Covers a selection below zero, one past the list's end and an empty slot, so the index below
    // is valid.
    if (selected < 0 || selected >= static_cast<int>(regions.size()) ||
        !regions[static_cast<size_t>(selected)]) {
        eng::log("No adventurer %d to take into the dungeon", selected);
        return false;
    }
    return prepareAdventurer(regions[static_cast<size_t>(selected)], state, std::move(place));
}

bool GameScene::prepareAdventurer(const eng::RefPtr<RegionClass>& adventurer, CurrentState state,
                                  RunState place) {
    eng::Size win = eng::Director::getInstance()->getWinSize();
    // The screen's size is taken here, before initLayoutLines and the building steps, which place
    // everything by it.
    screenWidth_ = win.width;
    screenHeight_ = win.height;
    if (!adventurer) return false;
    Account* account = Account::getInstance();
    currentCharacter_ = adventurer;
    RegionClass* player = currentCharacter_.get();

    // A deck the town split into its four kinds is put together again and
    // shuffled; a deck that is whole keeps its order.
    std::vector<eng::RefPtr<Card>>& deck = player->getDeck();
    // One card in the deck is enough for it to count as whole, and the four lists are then left
    // alone. An adventurer with no cards at all also counts as merged.
    bool merged = deck.empty();
    if (merged) {
        for (std::vector<eng::RefPtr<Card>>* list : {&player->getGearCards(), &player->getSkillCards(),
                                                     &player->getToolCards(), &player->getFoodCards()}) {
            deck.insert(deck.end(), list->begin(), list->end());
            // Emptied so that a card is not held both in the deck and in its kind's list, which
            // would put it in the deck twice at a later merge.
            list->clear();
        }
    }
    // The cards may still hang under another node and be hidden there; initCardPlacement adds them
    // to this scene and needs them free and visible.
    for (const eng::RefPtr<Card>& card : deck) {
        card->detachFromParent();
        card->setVisible(true);
    }
    place.diamonds = account->getDiamond();
    // begin() gives the view its run, and only then can start() be called on it.
    view_.begin(player, std::move(place), runRandom_);
    view_.run().start(merged);
    // A resumed run is laid over a freshly started one. If the record does not fit, it is dropped
    // with a description of the run, and the adventurer is cleared so that init() fails.
    if (resume_) {
        std::string why;
        if (!view_.takeUp(*resume_, why)) {
            RunResume::drop(DatabaseManager::getInstance(),
                            RunResume::describe(*resume_, playStage_.get()) + ": " + why);
            currentCharacter_ = nullptr;
            return false;
        }
        const RunState& s = view_.run().getState();
        eng::log("Resuming the run: %s, room %d, floor %d",
                 RunResume::describe(*resume_, playStage_.get()).c_str(), s.room, s.floor);
    }
    // Comes after the new start or the resume, so both reach the adventurer and the cards by the
    // same call.
    view_.push();
    if (!merged)
        for (const eng::RefPtr<Card>& card : deck) card->changeTouchable(nullptr, false);
    // Must be set before initUI, which reads the state back from the account to build the
    // adventurer's figure.
    account->setGameState(state);
    selectedCard_ = nullptr;
    tapPending_ = false;
    touchOnOccupant_ = false;
    touchOnPlayer_ = false;
    currentDungeonClass_ = nullptr;
    // Only the next occupant gets a sprite here; a run resumed inside a room gets its current one
    // through takeUpOnScene.
    nextDungeonClass_ = nullptr;
    if (const std::optional<RunOccupant>& next = view_.run().getState().next)
        nextDungeonClass_ = view_.spriteFor(*next, stagePath_ + "ui_bg.png");
    // Last, so that the first stored state of a new run is the finished one, with cards merged and
    // the next occupant known.
    keepRun();
    return true;
}

void GameScene::keepRun() {
    // Three runs are not kept: one whose random source is not its own, one that was never begun,
    // and the tutorial's.
    if (!runRandom_.isOwn() || !view_.hasRun() || view_.run().getState().place == RunState::TUTORIAL) return;
    RunRecord stamp;
    if (resume_) {
        // A resumed run keeps the stamp it was saved with. A new one takes the account's name and
        // the quest's ID, or -1 without a quest.
        stamp = *resume_;
    } else {
        stamp.account = Account::getInstance()->getAccountName();
        stamp.questID = currentQuest_ ? currentQuest_->getID() : -1;
    }
    view_.keepInSave(stamp);
    // A new run is in the save from its first room on.
    if (!resume_) view_.store("Run start");
}

void GameScene::takeUpOnScene() {
    const RunState& s = view_.run().getState();
    float h = screenHeight_;
    float r = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    // The room's place on its floor, as the walks there left it.
    float steps = static_cast<float>((s.room - 1) % 5);
    // Five rooms make a floor, and each step moves the picture 230 left and the marker 141 right.
    // Room 8 gives (8 - 1) % 5 = 2 steps, so the picture stands at x -460 and the marker at 431;
    // room 6 is back at 0 steps.
    if (eng::Sprite* background = getBackgroundPicture())
        background->setPosition(-230.0f * steps, h - 115 - r);
    if (eng::Node* marker = getRoomMarker()) marker->setPosition(149 + 141.0f * steps, h - 198 - r);
    showOccupants();
    if (!currentDungeonClass_) return;  // between rooms: as at the start, the way on is open
    // Detached first, because it may already have a parent, and then put at the room's centre.
    currentDungeonClass_->detachFromParent();
    currentDungeonClass_->setPosition(540, roomCentreY_);
    addChild(currentDungeonClass_, 1);
    // The button is created enabled at the room's centre. With an occupant there it is disabled
    // and moved one screen width to the right, so the player cannot walk past.
    if (nextRoomButton_) {
        nextRoomButton_->setEnabled(false);
        nextRoomButton_->setPosition(540 + screenWidth_, roomCentreY_);
    }
    // Once the row has come in, the room goes on where it stood.
    runAction(eng::Sequence::create(eng::DelayTime::create(1.4f),
                                    eng::CallFunc::create([this] { resumeInRoom(); })));
}

void GameScene::resumeInRoom() {
    // This runs after a delay, and the player may have started to leave in the meantime.
    if (leaving_ || !view_.hasRun()) return;
    // Only two phases have something to bring back: the revival offer, and a room in play, where
    // the hand cards become usable again and a reward still due is paid out. The other phases wait
    // for the player.
    switch (view_.run().getPhase()) {
        case DungeonRun::REVIVAL:
            showRevivalLayer();
            break;
        case DungeonRun::IN_ROOM:
            handCardUsable();
            // A room cleared before the stop pays now.
            if (view_.run().isRewardDue()) createReward();
            break;
        default:
            break;
    }
}

void GameScene::abandonRun() {
    if (!view_.hasRun()) return;
    // The run's row of the record of runs goes with its last rows.
    SaveTransaction unit(DatabaseManager::getInstance(), "Run left");
    // Recorded before leave(), so the row describes the run as it stood when the player left. The
    // push and the store follow leave(), so that they carry its result, and the commit closes the
    // unit over all of it.
    recordLeaving();
    view_.run().leave();
    view_.push();
    view_.store("Run left");
    unit.commit();
}

RunSettlement::RunEnd GameScene::runEnd() {
    RunSettlement::RunEnd end;
    // These are functions, not values: the settlement calls them while it writes the clear, and
    // again on a retry. They capture the scene, so it must still be alive then; GameOverLayer
    // keeps them while it is the scene's child.
    end.write = [this] { view_.writeEnd(); };
    // Set for a kept run only, and empty otherwise, so whoever receives it has to test it before
    // calling. The number comes from the run's own random source.
    if (view_.isKept()) end.drawID = [this] { return view_.run().getRandom().randomInt(0, INT_MAX); };
    return end;
}

void GameScene::initLayoutLines() {
    float r = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    float h = screenHeight_;
    // The layout is measured on a height of 1920 and hangs from the screen's top, lowered by r.
    // With h = 1920 and r = 0 the card row is at 485, the hand slots at 150 and the room's centre
    // at 1163; with h = 2340 each of these lies 420 higher.
    cardRowY_ = h - 1920 + 485 - r;
    handAreaTop_ = h - 1920 + 265 - r;
    dragCeiling_ = h - 1920 + 818 - r;
    screenBottom_ = h - 1920 - r;
    roomCentreY_ = h - 757 - r;
    handSlotY_ = h - 1920 + 150 - r;
}

void GameScene::initBG() {
    float r = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    float h = screenHeight_;
    // Covers the top r units in black; order 500 keeps it above everything else this code adds to
    // the scene.
    if (r > 0) {
        auto strip = eng::LayerColor::create(eng::Color4B(0, 0, 0, 255), screenWidth_, r);
        strip->setPosition(0, h - r);
        addChild(strip, 500);
    }
    // Order -1 puts this node and the pictures added to it beneath the scene's other children. The
    // orders 0 to 2 used below count only among those pictures.
    auto background = eng::LayerColor::create(eng::Color4B(51, 51, 51, 255));
    addChild(background, -1, GAMESCENE_TAG_BACKGROUND);
    if (auto picture = eng::Sprite::create(stagePath_ + "bg.png")) {
        picture->setAnchorPoint(eng::Vec2(0, 1));
        // takeUpOnScene sets the same height, h - 115 - r, when it shifts the picture, so the two
        // must change together.
        picture->setPosition(0, h - 115 - r);
        picture->setScale(1.04f);
        background->addChild(picture, 0, GAMESCENE_TAG_BACKGROUND_PICTURE);
    }
    if (auto panel = eng::Sprite::create("ingame/panel1.png")) {
        panel->setAnchorPoint(eng::Vec2(0.5f, 0));
        panel->setPosition(screenWidth_ / 2, 0);
        background->addChild(panel, 1);
    }
    if (GameManager::getInstance()->getNotchDesign()) initGearLayer(background.get());
    if (auto panel = eng::Sprite::create("ingame/panel2.png")) {
        panel->setAnchorPoint(eng::Vec2(0, 1));
        panel->setPosition(0, h - 130 - r);
        background->addChild(panel, 1);
    }
    if (auto title = eng::Sprite::create("mainframe/title.png")) {
        title->setAnchorPoint(eng::Vec2(0, 1));
        title->setPosition(0, h - r);
        background->addChild(title, 2);
    }
    if (auto guide = eng::Sprite::create("ingame/play_guide.png")) {
        guide->setAnchorPoint(eng::Vec2(0, 1));
        guide->setPosition(0, h - 130 - r);
        background->addChild(guide, 2);
    }
    eng::AudioEngine::setBackgroundMusicVolume(0.35f);
    SettingOption::getInstance()->playBackgroundMusic(musicPath_, true);
}

void GameScene::initUI() {
    RegionClass* player = currentCharacter_.get();
    float h = screenHeight_;
    float r = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    // The adventurer outlives scenes and may arrive with another parent, a running action or a
    // changed look, so it is reset before it is added.
    player->detachFromParent();
    player->stopAllActions();
    player->setRotation(0);
    player->setOpacity(255);
    player->selfConstruct(stagePath_, Account::getInstance()->getGameState());
    player->setPosition(screenWidth_ / 2, handSlotY_);
    addChild(eng::refOf(player), 3);
    initCardPlacement();
    // The numbers of the skills that sample the adventurer are known from the start.
    player->updateSkillCard(player, nullptr);

    if (nextDungeonClass_) {
        // Waits at the parking place; the room's centre belongs to the next-room button at the
        // start.
        nextDungeonClass_->setPosition(parkingPlace());
        addChild(nextDungeonClass_, 1);
    }
    if (auto left = eng::Sprite::create("ui/hand_left.png")) {
        left->setPosition(kLeftHandX, handSlotY_);
        addChild(left, 2, GAMESCENE_TAG_HAND_LEFT);
    }
    if (auto right = eng::Sprite::create("ui/hand_right.png")) {
        right->setPosition(kRightHandX, handSlotY_);
        addChild(right, 2, GAMESCENE_TAG_HAND_RIGHT);
    }
    if (auto marker = eng::Sprite::create(stagePath_ + "room_character.png")) {
        // This is the marker's place for a floor's first room; takeUpOnScene counts its steps from
        // the same 149.
        marker->setPosition(149, h - 198 - r);
        addChild(marker, 6, GAMESCENE_TAG_ROOM_MARKER);
    }
    if (auto coin = eng::Sprite::create("reward/mini_coin.png")) {
        coin->setPosition(kHeaderCoinX, h - 60 - r);
        addChild(coin, 6);
    }
    nextRoomButton_ = eng::Button::create(stagePath_ + "next_room.png");
    if (nextRoomButton_) {
        nextRoomButton_->setPosition(540, roomCentreY_);
        nextRoomButton_->setEnabled(true);
        nextRoomButton_->setPressedActionEnabled(false);
        nextRoomButton_->setCascadeOpacityEnabled(true);
        // The "2" is a first text only: updateActionLabel below puts in the run's own count, which
        // may differ in a resumed run.
        if (auto label = makeLabel("2", kNexa, 200)) {
            eng::Size size = nextRoomButton_->getContentSize();
            label->setPosition(size.width / 2, size.height / 2);
            nextRoomButton_->addChild(label, 1, GAMESCENE_TAG_ACTION_LABEL);
        }
        nextRoomButton_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
            if (type == eng::Button::TouchEventType::ENDED) onNextRoomButton();
        });
        addChild(nextRoomButton_, 2, GAMESCENE_TAG_NEXT_ROOM);
        updateActionLabel();
    }
    if (auto banner = eng::Sprite::create(stagePath_ + "next_floor.png")) {
        banner->setPosition(540, roomCentreY_);
        banner->setCascadeOpacityEnabled(true);
        // Hidden twice over, by opacity and by visibility, so both have to be changed to show it.
        banner->setOpacity(0);
        banner->setVisible(false);
        if (auto label = makeLabel("2", kNexa, 255)) {
            label->setPosition(banner->getContentSize().width / 2, banner->getContentSize().height / 2);
            banner->addChild(label, 1, GAMESCENE_TAG_BANNER_LABEL);
        }
        addChild(banner, 8, GAMESCENE_TAG_FLOOR_BANNER);
    }
    if (auto setting = eng::Button::create("ui/setting.png")) {
        setting->setAnchorPoint(eng::Vec2(1, 1));
        setting->setPosition(screenWidth_ - 12, h - 12 - r);
        setting->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
            // The button has a listener of its own that removeListeners does not take off, hence
            // the separate test of leaving_.
            if (type != eng::Button::TouchEventType::ENDED || leaving_) return;
            // Not over the help pages either: the panel's buttons wait while
            // they are open, so the two would hold each other for good.
            // Nor over the revival offer and the end of the run: nothing
            // opens under them.
            if (getChildByTag(SettingLayer::TAG) || getChildByTag(GAMESCENE_TAG_GAMEOVER) ||
                getChildByTag(GAMESCENE_TAG_REVIVAL) || getChildByTag(GAMESCENE_TAG_POPUP) ||
                getChildByTag(GAMESCENE_TAG_GUIDE_TALK) || getChildByTag(GAMESCENE_TAG_BATTLE_GUIDE))
                return;
            SettingLayer::showOn(this);
        });
        addChild(setting, 7);
    }
    initHandPlacement();
}

void GameScene::initLabel() {
    float h = screenHeight_;
    float r = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    if (auto name = makeLabel(playStage_->getStageName(), kBold, 70)) {
        name->setAnchorPoint(eng::Vec2(0, 0.5f));
        name->setPosition(screenWidth_ / 20, h - 65 - r);
        // A long stage name is narrowed to end before the run's gold.
        name->fitWidth(kHeaderCoinX - kHeaderGap - screenWidth_ / 20);
        addChild(name, 6, GAMESCENE_TAG_STAGE_NAME);
    }
    if (auto floor = makeLabel(floorText(getFloor()), kNum, 80)) {
        floor->setTextColor(eng::Color4B(175, 175, 175, 255));
        floor->setPosition(884, h - 194 - r);
        addChild(floor, 6, GAMESCENE_TAG_FLOOR_LABEL);
    }
    if (auto last = makeLabel(floorText(playStage_->getLastFloor()), kNum, 48)) {
        last->setTextColor(eng::Color4B(93, 93, 93, 255));
        last->setPosition(948, h - 230 - r);
        addChild(last, 6, GAMESCENE_TAG_LAST_FLOOR_LABEL);
    }
    if (auto gold = makeLabel(numberText(getTakeGold()), kNum, 70)) {
        gold->setAnchorPoint(eng::Vec2(0, 0.5f));
        gold->setPosition(913, h - 61 - r);
        // updateGoldLabel narrows the text to the same right edge, so the figure keeps its limits
        // as the gold grows.
        gold->fitWidth(kHeaderGoldRight - 913);
        addChild(gold, 6, GAMESCENE_TAG_GOLD_LABEL);
    }
}

void GameScene::initCardPlacement() {
    std::vector<eng::RefPtr<Card>>& deck = currentCharacter_->getDeck();
    for (size_t i = 0; i < deck.size(); ++i) {
        Card* card = deck[i].get();
        // The cards start below the screen and slide up into the row.
        card->setPosition(screenWidth_ / 2, -500);
        // Cards that can be picked lie at order 4, above the hands' pictures at 2 and the
        // adventurer at 3; the rest of the deck lies at 0, behind them.
        bool playable = RegionClass::isRowPickable(static_cast<int>(i));
        addChild(deck[i], playable ? 4 : 0);
        eng::Vec2 target(RegionClass::getCardRowX(static_cast<int>(i)), cardRowY_);
        // A wait of 1.0 and a slide of 0.3 seconds bring the row in at 1.3. takeUpOnScene waits
        // 1.4 before it lets the room go on, so a longer slide needs a longer wait there.
        card->runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::MoveTo::create(0.3f, target),
                                              eng::CallFunc::create([card, playable] {
                                                  if (!playable) card->changeTouchable(nullptr, true);
                                              })));
    }
}

void GameScene::initHandPlacement() {
    RegionClass* player = currentCharacter_.get();
    if (Card* left = player->getLeftHand()) {
        // A held card may still be attached where it was last shown; it is freed, given its slot
        // picture and added above the empty hand's picture. An empty hand is skipped.
        left->detachFromParent();
        left->selfConvertSlotSprite();
        left->setPosition(163, handSlotY_);
        addChild(eng::refOf(left), 4);
    }
    if (Card* right = player->getRightHand()) {
        right->detachFromParent();
        right->selfConvertSlotSprite();
        right->setPosition(912, handSlotY_);
        addChild(eng::refOf(right), 4);
    }
}

// ---- The header ----------------------------------------------------------------------------

void GameScene::climbFloor() {
    // Redraws only: the run's floor has to be changed before this is called.
    if (auto* label = getChildByTag<eng::Label>(GAMESCENE_TAG_FLOOR_LABEL))
        label->setString(floorText(getFloor()));
}

void GameScene::updateActionLabel() {
    if (!nextRoomButton_) return;
    if (auto* label = nextRoomButton_->getChildByTag<eng::Label>(GAMESCENE_TAG_ACTION_LABEL))
        label->setString(std::to_string(std::max(getActionCount(), 0)));
}

void GameScene::updateGoldLabel() {
    if (auto* label = getChildByTag<eng::Label>(GAMESCENE_TAG_GOLD_LABEL)) {
        label->setString(numberText(getTakeGold()));
        // The room left is taken from the label's own x, so moving the label needs no change here:
        // at 913 it is 950 - 913 = 37.
        label->fitWidth(kHeaderGoldRight - label->getPositionX());
    }
}

void GameScene::playEffect(const char* path) {
    SettingOption::getInstance()->playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

// ---- Effects --------------------------------------------------------------------------

void GameScene::callBattleEffect(const std::string& picture, const eng::Vec2& position, bool hit) {
    eng::RefPtr<eng::Sprite> effect = eng::Sprite::create(picture);
    // The references are copied into the closure, so it refreshes the fighters of this blow and
    // keeps them alive, even if the room's occupant changes before the effect ends.
    eng::RefPtr<RegionClass> player = currentCharacter_;
    eng::RefPtr<DungeonClass> occupant = currentDungeonClass_;
    auto refreshLabels = [player, occupant] {
        if (player) player->updateInformation();
        // An event or an empty room gives a null cast, and only the adventurer's numbers are
        // refreshed.
        if (auto* monster = dynamic_cast<Monster*>(occupant.get())) monster->updateInformation();
    };
    // A missing picture must not hold back the numbers: they are refreshed at once, without the
    // shake and the sound.
    if (!effect) {
        refreshLabels();
        return;
    }
    auto refresh = eng::CallFunc::create(refreshLabels);
    effect->setPosition(position);
    addChild(effect, 15);
    // Both kinds last 0.4 seconds, four tints of 0.1 or one fade with growth, and only then are
    // the numbers refreshed. The refresh stands before RemoveSelf, which takes the effect and its
    // sequence away.
    if (hit) {
        attackEffectShake();
        effect->runAction(eng::Sequence::create(
            eng::TintTo::create(0.1f, 255, 255, 55), eng::TintTo::create(0.1f, 255, 255, 255),
            eng::TintTo::create(0.1f, 255, 55, 55), eng::TintTo::create(0.1f, 255, 255, 255), refresh,
            eng::RemoveSelf::create()));
    } else {
        effect->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::FadeOut::create(0.4f), eng::ScaleTo::create(0.4f, 1.2f)), refresh,
            eng::RemoveSelf::create()));
    }
}

void GameScene::attackEffectShake() {
    // A shake cut short may leave the scene off its place, so the position is reset before the
    // next one begins. Stopping by tag spares the scene's other actions, such as the delayed
    // resumeInRoom.
    stopAllActionsByTag(kShakeTag);
    setPosition(0, 0);
    eng::RefPtr<Shake> shake = Shake::actionWithDuration(0.4f, 50.0f);
    shake->setTag(kShakeTag);
    runAction(shake);
    SettingOption::getInstance()->actionVibrate(0.4f);
    playEffect("sound/hit.wav");
}

void GameScene::leaveToTown() {
    if (leaving_) return;
    // Set before the scene is replaced, so a second press or a later callback cannot replace it
    // again. Removing the listeners here ends input at once instead of when the scene is
    // destroyed.
    leaving_ = true;
    removeListeners();
    eng::Director::getInstance()->replaceScene(LoadingScene::createScene(LOADING_MAINFRAME));
}

void GameScene::leaveWith(const eng::RefPtr<eng::Scene>& next) {
    if (leaving_) return;
    // Without a next scene the run falls back to town. leaving_ must still be false at this point,
    // or leaveToTown would return without doing anything.
    if (!next) {
        leaveToTown();
        return;
    }
    leaving_ = true;
    removeListeners();
    eng::Director::getInstance()->replaceScene(next);
}

void GameScene::leaveToStage(Dungeon* dungeon, Stage* stage, Quest* quest) {
    // leaveWith makes the same test, but here it also saves building a loading scene that would be
    // thrown away.
    if (leaving_) return;
    leaveWith(LoadingScene::createScene(dungeon, stage, quest));
}
