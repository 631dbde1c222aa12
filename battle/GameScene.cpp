#include "battle/GameScene.h"

#include "app/GameManager.h"
#include "app/LoadingScene.h"
#include "app/PopupLayer.h"
#include "app/SettingLayer.h"
#include "app/SettingOption.h"
#include "battle/CardUse.h"
#include "battle/DungeonClass.h"
#include "battle/DungeonEvent.h"
#include "battle/GameOverLayer.h"
#include "battle/Gold.h"
#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "battle/RevivalLayer.h"
#include "battle/RewardPickup.h"
#include "battle/RunSettlement.h"
#include "battle/Shake.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"
#include "gear/PassivePass.h"
#include "gear/PassiveTrigger.h"
#include "quests/Quest.h"
#include "quests/TalkLayer.h"
#include "tutorial/BattleGuide.h"
#include "town/DetailLayer.h"
#include "world/Dungeon.h"
#include "world/Stage.h"

#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "db/SettingsKeys.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/UniformDraw.h"

#include <algorithm>
#include <random>

namespace {

const char* const kBold = "fonts/bold.otf";
const char* const kNum = "fonts/num.otf";
const char* const kNexa = "fonts/NexaRustSans-Black.otf";

// The parking place of the next occupant, below the screen.
const eng::Vec2 kParking(540, -1163);

// A touch that stays within this many units of its start is a tap.
constexpr float kTapSlack = 7.0f;
// The header: the run's coin, and where its gold must end (the settings
// button stands to the right of it); the stage name keeps clear of the coin.
constexpr float kHeaderCoinX = 852.0f;
constexpr float kHeaderGoldRight = 950.0f;
constexpr float kHeaderGap = 44.0f;
// A card released this far above where it was picked is thrown at the room.
constexpr float kThrowLine = 200.0f;
// The tag of the scene's own hit shake.
constexpr int kShakeTag = 7400;
// The tag of a card's move back to its place in the row.
constexpr int kRowMoveTag = 7401;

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

void playEffect(const char* path) {
    SettingOption::getInstance()->playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

void shuffleDeck(std::vector<eng::RefPtr<Card>>& deck) {
    std::mt19937 generator(eng::Random::deviceSeed());
    eng::UniformDraw::shuffle(deck.begin(), deck.end(), generator);
}

}  // namespace

// ---- Creation ---------------------------------------------------------------------

eng::RefPtr<eng::Scene> GameScene::createScene(Dungeon* dungeon, Stage* stage, Quest* quest) {
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::RefPtr<GameScene> layer = create(dungeon, stage, quest);
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

eng::RefPtr<GameScene> GameScene::create(Dungeon* dungeon, Stage* stage, Quest* quest) {
    eng::RefPtr<GameScene> layer(new GameScene());
    if (!layer->initWithStage(dungeon, stage, quest)) return nullptr;
    return layer;
}

bool GameScene::initWithStage(Dungeon* dungeon, Stage* stage, Quest* quest) {
    if (!stage) {
        eng::log("A battle needs a stage");
        return false;
    }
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
    dispatcher->addEventListenerWithFixedPriority(touchListener_, 1);
    keyListener_ = eng::KeyListener::create();
    keyListener_->onKeyReleased = [this](eng::KeyCode key, eng::Event*) {
        if (isRunning() && !leaving_) onKeyReleased(key);
    };
    dispatcher->addEventListenerWithFixedPriority(keyListener_, 1);

    initData();
    if (!currentCharacter_) {
        removeListeners();
        return false;
    }
    initBG();
    initUI();
    initLabel();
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
    touchListener_ = nullptr;
    keyListener_ = nullptr;
}

GameScene::~GameScene() {
    removeListeners();
    // The cards and the worn gear belong to the adventurer and outlive the
    // scene: they leave it at rest, whatever they were doing.
    if (currentCharacter_) {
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

bool GameScene::playerMovesFirst(bool monsterRoom, bool throwSelf, int playerSpeed, int monsterSpeed,
                                 int coin) {
    if (!monsterRoom || throwSelf) return true;
    if (monsterSpeed < playerSpeed) return true;
    if (monsterSpeed == playerSpeed) return coin == 1;
    return false;
}

int GameScene::preparedKind(int b, int rooms) {
    if (b + 2 == rooms) return 2;
    if (b + 1 < rooms) return 1;
    return 0;
}

bool GameScene::paysClearPack(int roomCount, int lastFloor, bool stageClear, bool hasClearPack) {
    return roomCount == lastFloor * 5 && !stageClear && hasClearPack;
}

int GameScene::rewardStartX(float width, int e, int n) {
    return static_cast<int>(width * static_cast<float>(e) / static_cast<float>(n + 1));
}

std::string GameScene::musicPathFor(int stageTypeID) {
    return stageTypeID == 0 ? std::string("bgm/cave.mp3") : "bgm/" + std::to_string(stageTypeID) + ".mp3";
}

std::string GameScene::getMusicPath() const {
    return musicPath_;
}

// ---- Start ------------------------------------------------------------------------

void GameScene::initData() {
    if (!prepareAdventurer(STATE_GAMESCENE)) return;
    stagePath_ = DatabaseManager::getInstance()->selectPathStageBG(
        "select PATH_IMG from TB_STAGE_TYPE where ID=?", {playStage_->getStageTypeID()});
    nextDungeonClass_ = createDungeonClass(false, false);
    musicPath_ = musicPathFor(playStage_->getStageTypeID());
    if (!eng::FileUtils::isFileExist(musicPath_) && !stagePath_.empty()) {
        // No piece of the type's number: the piece named like its folder.
        std::string folder = stagePath_.substr(0, stagePath_.size() - 1);
        musicPath_ = "bgm/" + folder.substr(folder.find_last_of('/') + 1) + ".mp3";
    }
    initLayoutLines();
}

void GameScene::holdNextDungeonClass(const eng::RefPtr<DungeonClass>& occupant) {
    nextDungeonClass_ = occupant;
}

bool GameScene::prepareAdventurer(CurrentState state) {
    Account* account = Account::getInstance();
    std::vector<eng::RefPtr<RegionClass>>& regions = account->getRegions();
    int selected = account->getSelectedCharacter();
    if (selected < 0 || selected >= static_cast<int>(regions.size()) ||
        !regions[static_cast<size_t>(selected)]) {
        eng::log("No adventurer %d to take into the dungeon", selected);
        return false;
    }
    return prepareAdventurer(regions[static_cast<size_t>(selected)], state);
}

bool GameScene::prepareAdventurer(const eng::RefPtr<RegionClass>& adventurer, CurrentState state) {
    eng::Size win = eng::Director::getInstance()->getWinSize();
    screenWidth_ = win.width;
    screenHeight_ = win.height;
    if (!adventurer) return false;
    Account* account = Account::getInstance();
    currentCharacter_ = adventurer;
    RegionClass* player = currentCharacter_.get();
    player->setHp(player->getTotalHp());

    std::vector<eng::RefPtr<Card>>& deck = player->getDeck();
    if (deck.empty()) {
        for (std::vector<eng::RefPtr<Card>>* list : {&player->getGearCards(), &player->getSkillCards(),
                                                     &player->getToolCards(), &player->getFoodCards()}) {
            deck.insert(deck.end(), list->begin(), list->end());
            list->clear();
        }
        for (const eng::RefPtr<Card>& card : deck) {
            card->detachFromParent();
            card->setVisible(true);
        }
        shuffleDeck(deck);
    } else {
        for (size_t i = 0; i < deck.size(); ++i) {
            Card* card = deck[i].get();
            card->detachFromParent();
            card->setPriority(static_cast<int>(i));
            card->setVisible(true);
            card->changeTouchable(nullptr, false);
        }
    }
    for (Gear* gear : player->getWornGear())
        if (SkillTurnBase* skill = gear->getTurnSkill()) skill->setTurn(0);

    account->setGameState(state);
    roomCount_ = 1;
    floor_ = 1;
    actionCount_ = 2;
    takeGold_ = 0;
    revival_ = false;
    selectedCard_ = nullptr;
    tapPending_ = false;
    touchOnOccupant_ = false;
    touchOnPlayer_ = false;
    currentDungeonClass_ = nullptr;
    return true;
}

void GameScene::initLayoutLines() {
    float r = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    float h = screenHeight_;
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
    if (r > 0) {
        auto strip = eng::LayerColor::create(eng::Color4B(0, 0, 0, 255), screenWidth_, r);
        strip->setPosition(0, h - r);
        addChild(strip, 500);
    }
    auto background = eng::LayerColor::create(eng::Color4B(51, 51, 51, 255));
    addChild(background, -1, GAMESCENE_TAG_BACKGROUND);
    if (auto picture = eng::Sprite::create(stagePath_ + "bg.png")) {
        picture->setAnchorPoint(eng::Vec2(0, 1));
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
        nextDungeonClass_->setPosition(kParking);
        addChild(nextDungeonClass_, 1);
    }
    if (auto left = eng::Sprite::create("ui/hand_left.png")) {
        left->setPosition(163, handSlotY_);
        addChild(left, 2, GAMESCENE_TAG_HAND_LEFT);
    }
    if (auto right = eng::Sprite::create("ui/hand_right.png")) {
        right->setPosition(912, handSlotY_);
        addChild(right, 2, GAMESCENE_TAG_HAND_RIGHT);
    }
    if (auto marker = eng::Sprite::create(stagePath_ + "room_character.png")) {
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
    if (auto floor = makeLabel(floorText(floor_), kNum, 80)) {
        floor->setTextColor(eng::Color4B(175, 175, 175, 255));
        floor->setPosition(884, h - 194 - r);
        addChild(floor, 6, GAMESCENE_TAG_FLOOR_LABEL);
    }
    if (auto last = makeLabel(floorText(playStage_->getLastFloor()), kNum, 48)) {
        last->setTextColor(eng::Color4B(93, 93, 93, 255));
        last->setPosition(948, h - 230 - r);
        addChild(last, 6, GAMESCENE_TAG_LAST_FLOOR_LABEL);
    }
    if (auto gold = makeLabel(numberText(takeGold_), kNum, 70)) {
        gold->setAnchorPoint(eng::Vec2(0, 0.5f));
        gold->setPosition(913, h - 61 - r);
        gold->fitWidth(kHeaderGoldRight - 913);
        addChild(gold, 6, GAMESCENE_TAG_GOLD_LABEL);
    }
}

void GameScene::initCardPlacement() {
    std::vector<eng::RefPtr<Card>>& deck = currentCharacter_->getDeck();
    for (size_t i = 0; i < deck.size(); ++i) {
        Card* card = deck[i].get();
        card->setPosition(screenWidth_ / 2, -500);
        bool playable = RegionClass::isRowPickable(static_cast<int>(i));
        addChild(deck[i], playable ? 4 : 0);
        eng::Vec2 target(RegionClass::getCardRowX(static_cast<int>(i)), cardRowY_);
        card->runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::MoveTo::create(0.3f, target),
                                              eng::CallFunc::create([card, playable] {
                                                  if (!playable) card->changeTouchable(nullptr, true);
                                              })));
    }
}

void GameScene::initHandPlacement() {
    RegionClass* player = currentCharacter_.get();
    if (Card* left = player->getLeftHand()) {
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

// ---- Occupants ---------------------------------------------------------------------

eng::RefPtr<DungeonClass> GameScene::createDungeonClass(bool boss, bool forceMonster) {
    std::string background = stagePath_ + "ui_bg.png";
    if (boss) {
        Monster* source = playStage_->getBossMonster();
        eng::RefPtr<Monster> monster = source ? Monster::createMonster(source, background) : nullptr;
        if (monster) {
            monster->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            return monster;
        }
        eng::log("The boss could not be built; a stage monster takes its room");
        forceMonster = true;
    }
    const std::vector<eng::RefPtr<Monster>>& monsters = playStage_->getMonsters();
    if ((eng::Random::randomInt(1, 100) <= 50 || forceMonster) && !monsters.empty()) {
        int pick = eng::Random::randomInt(0, static_cast<int>(monsters.size()) - 1);
        eng::RefPtr<Monster> monster =
            Monster::createMonster(monsters[static_cast<size_t>(pick)].get(), background);
        if (monster) {
            monster->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            return monster;
        }
    }
    return drawDungeonEvent(playStage_->getStageTypeID(), background);
}

eng::RefPtr<DungeonClass> GameScene::drawDungeonEvent(int stageTypeID, const std::string& background) {
    auto events = DatabaseManager::getInstance()->selectAs<DungeonEvent>(
        "select ID, NAME, TYPE, STAT, THROWABLE_ID from TB_D_EVENT where STAGE_TYPE_ID=? or STAGE_TYPE_ID is "
        "null order by random() limit 1",
        {stageTypeID}, DUNGEON_EVENT_DEFINE);
    if (!events || events->empty()) {
        eng::log("하아......");
        return nullptr;
    }
    eng::RefPtr<DungeonEvent> event = events->front();
    event->setBackgroundPath(background);
    if (!event->selfConstruct()) {
        eng::log("아...... 할 말을 잊었습니다.");
        return nullptr;
    }
    return event;
}

void GameScene::setNextDungeonClass(const eng::RefPtr<DungeonClass>& occupant) {
    if (nextDungeonClass_ && nextDungeonClass_ != occupant) nextDungeonClass_->removeFromParent();
    nextDungeonClass_ = occupant;
    if (!occupant) return;
    occupant->detachFromParent();
    occupant->setPosition(kParking);
    addChild(occupant, 1);
}

eng::Sprite* GameScene::getBackgroundPicture() const {
    eng::Node* background = getChildByTag(GAMESCENE_TAG_BACKGROUND);
    return background ? background->getChildByTag<eng::Sprite>(GAMESCENE_TAG_BACKGROUND_PICTURE) : nullptr;
}

eng::Node* GameScene::getRoomMarker() const {
    return getChildByTag(GAMESCENE_TAG_ROOM_MARKER);
}

void GameScene::onNextRoomButton() {
    if (leaving_ || !checkTouchEnabled()) return;
    if (getChildByTag(GAMESCENE_TAG_GEAR_LAYER) && !GameManager::getInstance()->getNotchDesign()) {
        closeGearLayer();
        return;
    }
    if (getChildByTag(GAMESCENE_TAG_DETAIL) || getChildByTag(GAMESCENE_TAG_TALK) ||
        getChildByTag(SettingLayer::TAG) || getChildByTag(GAMESCENE_TAG_POPUP))
        return;
    if (currentDungeonClass_ || actionCount_ < 0) return;
    nextRoom();
}

void GameScene::nextRoom() {
    bool floorChange = walkOn();
    int b = advanceRoom();
    int rooms = playStage_->getLastFloor() * 5;
    switch (preparedKind(b, rooms)) {
        case 2: {
            bool boss = !playStage_->isClear() && playStage_->getBossMonster();
            nextDungeonClass_ = createDungeonClass(boss, !boss);
            break;
        }
        case 1:
            nextDungeonClass_ = createDungeonClass(false, false);
            break;
        default:
            break;
    }
    bringInOccupant(floorChange, roomCount_ == rooms);
}

bool GameScene::walkOn() {
    if (nextRoomButton_) {
        nextRoomButton_->setEnabled(false);
        nextRoomButton_->runAction(eng::MoveBy::create(1.0f, eng::Vec2(screenWidth_, 0)));
    }
    actionCount_ = -1;
    currentCharacter_->addGearTurn();
    float h = screenHeight_;
    float r = static_cast<float>(GameManager::getInstance()->getRivisionHeight());

    bool floorChange = roomCount_ % 5 == 0;
    eng::Sprite* background = getBackgroundPicture();
    eng::Node* marker = getRoomMarker();
    if (!floorChange) {
        playEffect("sound/next_step.wav");
        if (background) background->runAction(eng::MoveBy::create(1.0f, eng::Vec2(-230, 0)));
        if (marker) marker->runAction(eng::MoveBy::create(1.0f, eng::Vec2(141, 0)));
    } else {
        if (auto* banner = getChildByTag(GAMESCENE_TAG_FLOOR_BANNER)) {
            if (auto* label = banner->getChildByTag<eng::Label>(GAMESCENE_TAG_BANNER_LABEL))
                label->setString(std::to_string(floor_ + 1));
            banner->setVisible(true);
            banner->runAction(eng::Sequence::create(eng::DelayTime::create(0.6f), eng::FadeIn::create(1.0f),
                                                    eng::FadeOut::create(1.0f)));
        }
        if (marker) {
            marker->runAction(eng::Sequence::create(eng::DelayTime::create(0.6f), eng::FadeOut::create(1.0f),
                                                    eng::Place::create(eng::Vec2(149, h - 198 - r)),
                                                    eng::FadeIn::create(1.0f),
                                                    eng::CallFunc::create([this] { climbFloor(); })));
        } else {
            climbFloor();
        }
        playEffect("sound/foot_step.wav");
        if (background)
            background->runAction(eng::Sequence::create(
                eng::DelayTime::create(0.6f), eng::FadeOut::create(1.0f),
                eng::Place::create(eng::Vec2(0, h - 115 - r)), eng::FadeIn::create(1.0f)));
    }
    return floorChange;
}

int GameScene::advanceRoom() {
    currentDungeonClass_ = nextDungeonClass_;
    nextDungeonClass_ = nullptr;
    int b = roomCount_;
    ++roomCount_;
    return b;
}

void GameScene::bringInOccupant(bool floorChange, bool lastRoom) {
    // A room whose occupant could not be built is an empty room: the player
    // walks on as from a cleared one, rather than standing before nothing.
    if (!currentDungeonClass_) {
        eng::log("Room %d has no occupant; the way on stays open", roomCount_);
        runAction(eng::Sequence::create(eng::DelayTime::create(floorChange ? 3.0f : 1.0f),
                                        eng::CallFunc::create([this] { showNextRoomSprite(); })));
    } else {
        DungeonClass* occupant = currentDungeonClass_.get();
        float w = floorChange ? 2.0f : 1.0f;
        occupant->setPosition(540 + w * screenWidth_, roomCentreY_);
        occupant->setLocalZOrder(1);
        occupant->runAction(eng::Sequence::create(
            eng::DelayTime::create(floorChange ? 1.0f : 0.0f),
            eng::MoveTo::create(w, eng::Vec2(540, roomCentreY_)),
            eng::CallFunc::create([this, occupant, lastRoom] { occupantArrived(occupant, lastRoom); })));
    }
    if (nextDungeonClass_) {
        nextDungeonClass_->setPosition(kParking);
        addChild(nextDungeonClass_, 1);
    }
}

void GameScene::occupantArrived(DungeonClass* occupant, bool lastRoom) {
    if (occupant != currentDungeonClass_.get()) return;
    handCardUsable();
    createTalkLayer(1);
    usingPassivePass();
    auto* monster = dynamic_cast<Monster*>(occupant);
    if (!monster || monster->isDead()) return;
    Monster* boss = playStage_->getBossMonster();
    bool meetsBoss = boss && lastRoom && monster->getRefID() == boss->getRefID();
    currentCharacter_->runPassiveTrigger(monster, meetsBoss ? TRIGGER_MEET_BOSS : TRIGGER_MEET_ENEMY);
    // A trigger may finish the monster on sight.
    if (monster->isDead() && currentDungeonClass_.get() == monster) createReward();
}

void GameScene::climbFloor() {
    ++floor_;
    if (auto* label = getChildByTag<eng::Label>(GAMESCENE_TAG_FLOOR_LABEL))
        label->setString(floorText(floor_));
}

void GameScene::showNextRoomSprite() {
    if (roomCount_ == playStage_->getLastFloor() * 5) {
        gameOver(GAMEOVER_CLEAR);
        return;
    }
    showNextRoomButton();
}

void GameScene::showNextRoomButton() {
    actionCount_ = 2;
    updateActionLabel();
    if (!nextRoomButton_) {
        handCardUsable();
        return;
    }
    nextRoomButton_->stopAllActions();
    nextRoomButton_->setOpacity(0);
    nextRoomButton_->setEnabled(false);
    nextRoomButton_->setPosition(540, roomCentreY_);
    nextRoomButton_->runAction(eng::Sequence::create(eng::FadeIn::create(0.5f), eng::CallFunc::create([this] {
                                                         nextRoomButton_->setEnabled(true);
                                                         handCardUsable();
                                                     })));
}

void GameScene::updateActionLabel() {
    if (!nextRoomButton_) return;
    if (auto* label = nextRoomButton_->getChildByTag<eng::Label>(GAMESCENE_TAG_ACTION_LABEL))
        label->setString(std::to_string(std::max(actionCount_, 0)));
}

void GameScene::updateGoldLabel() {
    if (auto* label = getChildByTag<eng::Label>(GAMESCENE_TAG_GOLD_LABEL)) {
        label->setString(numberText(takeGold_));
        label->fitWidth(kHeaderGoldRight - label->getPositionX());
    }
}

// ---- The row and the hands -------------------------------------------------------------

void GameScene::handCardUsable() {
    std::vector<eng::RefPtr<Card>>& deck = currentCharacter_->getDeck();
    size_t n = std::min<size_t>(4, deck.size());
    for (size_t i = 0; i < n; ++i) deck[i]->changeTouchable(currentDungeonClass_.get(), false);
}

void GameScene::handCardDisable() {
    std::vector<eng::RefPtr<Card>>& deck = currentCharacter_->getDeck();
    size_t n = std::min<size_t>(4, deck.size());
    for (size_t i = 0; i < n; ++i) deck[i]->changeTouchable(currentDungeonClass_.get(), true);
}

int GameScene::getRunningActionTotalCard() const {
    int total = 0;
    auto count = [&total](const Card* card) {
        if (!card) return;
        total += card->getNumberOfRunningActions();
        if (const eng::Node* fade = card->getChildByTag(CARD_TAG_FADE_PANEL))
            total += fade->getNumberOfRunningActions();
    };
    for (const eng::RefPtr<Card>& card : currentCharacter_->getDeck()) count(card.get());
    count(currentCharacter_->getLeftHand());
    count(currentCharacter_->getRightHand());
    return total;
}

bool GameScene::checkTouchEnabled() const {
    if (leaving_ || !currentCharacter_) return false;
    if (getChildByTag(GAMESCENE_TAG_BATTLE_GUIDE) || getChildByTag(GAMESCENE_TAG_GUIDE_TALK)) return false;
    if (getChildByTag(GAMESCENE_TAG_GAMEOVER) || getChildByTag(GAMESCENE_TAG_DETAIL) ||
        getChildByTag(SettingLayer::TAG) || getChildByTag(GAMESCENE_TAG_POPUP) ||
        getChildByTag(GAMESCENE_TAG_REVIVAL))
        return false;
    if (getChildByTag(GAMESCENE_TAG_CLEARING)) return false;
    if (currentDungeonClass_) {
        if (currentDungeonClass_->getNumberOfRunningActions() > 0) return false;
        // A cleared occupant waits for its reward; nothing more may hit it.
        if (currentDungeonClass_->isClear()) return false;
    }
    if (currentCharacter_->getNumberOfRunningActions() > 0) return false;
    if (const eng::Node* banner = getChildByTag(GAMESCENE_TAG_FLOOR_BANNER))
        if (banner->getNumberOfRunningActions() > 0) return false;
    if (nextRoomButton_ && nextRoomButton_->getNumberOfRunningActions() > 0) return false;
    if (selectedCard_) return false;
    return getRunningActionTotalCard() == 0;
}

bool GameScene::isOnNode(eng::Node* node, const eng::Vec2& at) const {
    return node && node->getParent() && node->getWorldBoundingBox().containsPoint(at);
}

Card* GameScene::pickCard(const eng::Vec2& at) const {
    std::vector<eng::RefPtr<Card>>& deck = currentCharacter_->getDeck();
    size_t n = std::min<size_t>(4, deck.size());
    for (size_t i = 0; i < n; ++i) {
        Card* card = deck[i].get();
        if (card->getLocalZOrder() > 2 && isOnNode(card, at)) return card;
    }
    return nullptr;
}

bool GameScene::gearLayerTakes(eng::Touch* touch) {
    // On a notch design the gear layer stands aside and the room takes touches.
    if (!getChildByTag(GAMESCENE_TAG_GEAR_LAYER) || GameManager::getInstance()->getNotchDesign())
        return false;
    onTouchBeganGear(touch);
    return true;
}

bool GameScene::onTouchBegan(eng::Touch* touch) {
    if (getChildByTag(GAMESCENE_TAG_TALK)) {
        onTouchBeganTalk();
        return true;
    }
    if (!checkTouchEnabled()) return false;
    if (gearLayerTakes(touch)) return true;
    bool notch = GameManager::getInstance()->getNotchDesign();
    eng::Vec2 at = touch->getLocation();
    touchStart_ = at;
    if (isOnNode(currentCharacter_.get(), at)) {
        if (!notch) touchOnPlayer_ = true;
        return true;
    }
    if (Card* card = pickCard(at)) {
        pickUpCard(card, at);
        return true;
    }
    if (currentDungeonClass_ && isOnNode(currentDungeonClass_.get(), at)) {
        touchOnOccupant_ = true;
        return true;
    }
    if (notch) onTouchBeganGear(touch);
    return true;
}

void GameScene::pickUpCard(Card* card, const eng::Vec2& at) {
    selectedCard_ = eng::refOf(card);
    touchStart_ = at;
    card->setLocalZOrder(5);
    originPosition_ = card->getPosition();
    card->runAction(eng::ScaleTo::create(0.1f, 1.1f));
    tapPending_ = true;
    if (nextRoomButton_) nextRoomButton_->setEnabled(false);
}

void GameScene::onTouchMoved(eng::Touch* touch) {
    Card* card = selectedCard_.get();
    if (!card) return;
    if (getChildByTag(GAMESCENE_TAG_GEAR_LAYER) && !GameManager::getInstance()->getNotchDesign()) return;
    eng::Vec2 at = touch->getLocation();
    if (std::abs(at.x - touchStart_.x) > kTapSlack || std::abs(at.y - touchStart_.y) > kTapSlack)
        tapPending_ = false;
    bool withHand = !currentDungeonClass_ && card->getHandable();
    float low = withHand ? screenBottom_ : handAreaTop_;
    if (at.y <= low) {
        shakeCard(static_cast<int>(std::abs(at.x - originPosition_.x)));
        return;
    }
    float bottom = withHand ? handSlotY_ : cardRowY_;
    card->setPosition(at.x, std::clamp(at.y, bottom, dragCeiling_));
}

void GameScene::onTouchEnded(eng::Touch* touch) {
    bool notch = GameManager::getInstance()->getNotchDesign();
    eng::Vec2 at = touch->getLocation();
    if (getChildByTag(GAMESCENE_TAG_GEAR_LAYER) && !notch) {
        onTouchEndedGear(touch);
        return;
    }
    if (notch) onTouchEndedGear(touch);
    if (touchOnPlayer_) {
        touchOnPlayer_ = false;
        if (isOnNode(currentCharacter_.get(), at)) initGearLayer(this);
        return;
    }
    if (touchOnOccupant_) {
        touchOnOccupant_ = false;
        if (currentDungeonClass_ && isOnNode(currentDungeonClass_.get(), at) &&
            !currentDungeonClass_->isClear())
            fightLoop(nullptr);
        return;
    }
    Card* card = selectedCard_.get();
    if (!card) return;
    card->stopAllActions();
    if (tapPending_) {
        card->setScale(1.1f);
        openDetailView(card);
        selectedCardEnd(false);
        return;
    }
    if (at.y > originPosition_.y + kThrowLine) {
        if (currentDungeonClass_) {
            eng::RefPtr<Card> thrown = selectedCard_;
            selectedCardEnd(false);
            fightLoop(thrown.get());
        } else if (actionCount_ < 1) {
            shakeCard(static_cast<int>(std::abs(at.x - originPosition_.x)));
        } else {
            eng::RefPtr<Card> cycled = selectedCard_;
            card->setScale(1.0f);
            cycled->UsingCard(currentCharacter_.get(), nullptr, USE_ON_ROOM);
            currentCharacter_->addGearTurn();
            --actionCount_;
            updateActionLabel();
            selectedCardEnd(true);
        }
        return;
    }
    if (at.y <= handAreaTop_) {
        bool left = isOnNode(getChildByTag(GAMESCENE_TAG_HAND_LEFT), at);
        bool right = !left && isOnNode(getChildByTag(GAMESCENE_TAG_HAND_RIGHT), at);
        if (!card->getHandable() || (!left && !right) ||
            !CardUse::canEquip(card, currentCharacter_.get(), currentDungeonClass_ != nullptr)) {
            shakeCard(static_cast<int>(std::abs(at.x - originPosition_.x)));
            return;
        }
        equipSelected(left);
        return;
    }
    card->runAction(eng::MoveTo::create(0.2f, originPosition_));
    selectedCardEnd(false);
}

void GameScene::onTouchCancelled(eng::Touch* /*touch*/) {
    touchOnPlayer_ = false;
    touchOnOccupant_ = false;
    selectedGear_ = nullptr;
    Card* card = selectedCard_.get();
    if (!card) return;
    card->stopAllActions();
    card->runAction(eng::MoveTo::create(0.2f, originPosition_));
    selectedCardEnd(false);
}

void GameScene::layOutRow() {
    const std::vector<eng::RefPtr<Card>>& deck = currentCharacter_->getDeck();
    for (size_t i = 0; i < deck.size(); ++i) {
        Card* card = deck[i].get();
        if (!card || card->getParent() != this) continue;
        card->stopAllActionsByTag(kRowMoveTag);
        auto move =
            eng::MoveTo::create(0.3f, eng::Vec2(RegionClass::getCardRowX(static_cast<int>(i)), cardRowY_));
        move->setTag(kRowMoveTag);
        card->runAction(move);
    }
}

void GameScene::equipSelected(bool left) {
    eng::RefPtr<Card> card = selectedCard_;
    card->setScale(1.0f);
    bool food = card->getHandable()->getType() == HAND_HEAL;
    card->UsingCard(currentCharacter_.get(), nullptr, left ? USE_LEFT_HAND : USE_RIGHT_HAND);
    currentCharacter_->addGearTurn();
    --actionCount_;
    updateActionLabel();
    if (!food) card->setPosition(left ? 163 : 912, handSlotY_);
    selectedCardEnd(true);
}

void GameScene::shakeCard(int dx) {
    eng::RefPtr<Card> card = selectedCard_;
    if (!card) return;
    int m = dx / 100 + 1;
    selectedCardEnd(true);
    card->stopAllActions();
    float back = 0.05f * static_cast<float>(m);
    card->runAction(eng::Sequence::create(
        eng::RotateTo::create(0.1f, -4), eng::RotateTo::create(0.1f, 3), eng::RotateTo::create(0.1f, -2),
        eng::RotateTo::create(0.1f, 1), eng::RotateTo::create(0.1f, 0),
        eng::Spawn::create(eng::MoveTo::create(back, originPosition_), eng::ScaleTo::create(back, 1.0f))));
}

void GameScene::selectedCardEnd(bool keepScale) {
    if (Card* card = selectedCard_.get()) {
        if (!keepScale) card->runAction(eng::ScaleTo::create(0.1f, 1.0f));
        if (card->getParent() == this) card->setLocalZOrder(4);
    }
    selectedCard_ = nullptr;
    touchStart_ = eng::Vec2();
    if (actionCount_ > 0) {
        if (nextRoomButton_) nextRoomButton_->setEnabled(true);
    } else if (!currentDungeonClass_ && actionCount_ == 0) {
        nextRoom();
    }
}

// ---- The exchange -------------------------------------------------------------------

bool GameScene::fightCheckAttackFlow(Card* card) {
    auto* monster = dynamic_cast<Monster*>(currentDungeonClass_.get());
    bool throwSelf = card && card->getThrowable() && card->getThrowable()->getType() == THROW_SELF;
    if (!monster) return true;
    int coin = 0;
    if (monster->getTotalSpd() == currentCharacter_->getTotalSpd()) coin = eng::Random::randomInt(0, 1);
    return playerMovesFirst(true, throwSelf, currentCharacter_->getTotalSpd(), monster->getTotalSpd(), coin);
}

void GameScene::playerStrikes(const eng::RefPtr<Card>& used, const eng::RefPtr<DungeonClass>& occupant,
                              std::function<void()> then) {
    RegionClass* player = currentCharacter_.get();
    float t = used ? used->getActionTime(occupant.get()) : player->getActionTime(occupant.get());
    player->runAction(
        eng::Sequence::create(eng::CallFunc::create([this, used, occupant] {
                                  if (used) {
                                      used->UsingCard(currentCharacter_.get(), occupant.get(), USE_ON_ROOM);
                                  } else {
                                      currentCharacter_->Action(occupant.get());
                                  }
                              }),
                              eng::DelayTime::create(t), eng::CallFunc::create(std::move(then))));
}

void GameScene::occupantStrikes(const eng::RefPtr<DungeonClass>& occupant, std::function<void()> then) {
    float t = occupant->getActionTime();
    occupant->runAction(eng::Sequence::create(
        eng::CallFunc::create([this, occupant] { occupant->Action(currentCharacter_.get()); }),
        eng::DelayTime::create(t), eng::CallFunc::create(std::move(then))));
}

void GameScene::fightLoop(Card* card) {
    eng::RefPtr<DungeonClass> occupant = currentDungeonClass_;
    if (!occupant) return;
    eng::RefPtr<Card> used = eng::refOf(card);
    bool playerFirst = fightCheckAttackFlow(card);
    currentCharacter_->addGearTurn();
    if (playerFirst) {
        playerStrikes(used, occupant, [this] { fightFirstCheck(true, nullptr); });
    } else {
        occupantStrikes(occupant, [this, used] { fightFirstCheck(false, used.get()); });
    }
}

void GameScene::removeBrokenHands() {
    RegionClass* player = currentCharacter_.get();
    for (bool left : {true, false}) {
        Card* held = left ? player->getLeftHand() : player->getRightHand();
        if (!held || !held->isDestoryCheck()) continue;
        eng::RefPtr<Card> card = eng::refOf(held);
        if (left) {
            player->setLeftHand(nullptr);
        } else {
            player->setRightHand(nullptr);
        }
        CardUse::storeDestroyed(card.get());
        card->runAction(eng::Sequence::create(eng::FadeOut::create(0.3f), eng::RemoveSelf::create()));
    }
    player->updateInformation();
}

bool GameScene::handleDeathOrClear(bool afterPlayerFirst) {
    if (currentCharacter_->isDead()) {
        if (revival_ || !offersRevival()) {
            gameOver(GAMEOVER_DEATH);
        } else if (Account::getInstance()->getDiamond() >= 5) {
            showRevivalLayer();
        } else {
            gameOver(GAMEOVER_DEATH);
        }
        return true;
    }
    if (currentDungeonClass_ && currentDungeonClass_->isClear()) {
        createReward();
        if (afterPlayerFirst) currentCharacter_->updateSkillCard(currentCharacter_.get(), nullptr);
        return true;
    }
    return false;
}

void GameScene::fightFirstCheck(bool playerActed, Card* card) {
    if (leaving_) return;
    removeBrokenHands();
    // The occupant moved first and the room is decided (a death, or its own
    // poison): the card dropped for the player's move goes back into the row.
    bool decided = currentCharacter_->isDead() || (currentDungeonClass_ && currentDungeonClass_->isClear());
    if (!playerActed && card && decided) layOutRow();
    if (handleDeathOrClear(true)) return;
    eng::RefPtr<DungeonClass> occupant = currentDungeonClass_;
    if (!occupant) return;
    if (playerActed) {
        occupantStrikes(occupant, [this] { fightSecondCheck(); });
    } else {
        playerStrikes(eng::refOf(card), occupant, [this] { fightSecondCheck(); });
    }
}

void GameScene::fightSecondCheck() {
    if (leaving_) return;
    removeBrokenHands();
    if (handleDeathOrClear(false)) return;
    RegionClass* player = currentCharacter_.get();
    auto tickDown = [](Character* c) {
        for (const eng::RefPtr<StatusEffect>& effect : c->getStatusEffects()) {
            EffectType type = effect->getType();
            if (type != EFFECT_STUN && type != EFFECT_POISON && type != EFFECT_BLEEDING &&
                type != EFFECT_HEALING)
                effect->decTurn();
        }
        c->managementEffect();
    };
    tickDown(player);
    if (auto* monster = dynamic_cast<Monster*>(currentDungeonClass_.get())) {
        player->runPassiveTrigger(monster, TRIGGER_TURN_END);
        monster->runPassiveTrigger(player, TRIGGER_TURN_END);
        tickDown(monster);
        // The triggers at the turn's end may decide the room.
        if (handleDeathOrClear(false)) return;
    }
    player->updateSkillCard(player, nullptr);
}

// ---- Rewards ------------------------------------------------------------------------

void GameScene::createReward() {
    DungeonClass* occupant = currentDungeonClass_.get();
    // Once per occupant: a delayed skill kill and a tap on the dead occupant
    // must not pay (or end the run) twice.
    if (!isRewardDue()) return;

    std::vector<eng::RefPtr<CustomSprite>> rewards;
    CardPack* pack = playStage_->getClearReward();
    if (paysClearPack(roomCount_, playStage_->getLastFloor(), playStage_->isClear(), pack != nullptr)) {
        if (eng::RefPtr<CardPack> copy = CardPack::createCardPack(pack)) {
            holdForTheEnd(copy);
            rewards.push_back(copy);
        }
    } else {
        rewards = DungeonClass::rewardCards(occupant);
    }
    payRoom(rewards, true);
}

bool GameScene::isHeldForTheEnd(const CustomSprite* reward) const {
    for (const eng::RefPtr<CustomSprite>& held : heldRewards_)
        if (held.get() == reward) return true;
    return false;
}

CardPack* GameScene::heldClearPack() const {
    for (const eng::RefPtr<CustomSprite>& held : heldRewards_)
        if (auto* pack = dynamic_cast<CardPack*>(held.get())) return pack;
    return nullptr;
}

bool GameScene::isRewardDue() const {
    return currentDungeonClass_ && currentDungeonClass_ != rewardedOccupant_;
}

void GameScene::payRoom(const std::vector<eng::RefPtr<CustomSprite>>& rewards, bool tilted) {
    if (!isRewardDue()) return;
    rewardedOccupant_ = currentDungeonClass_;
    currentCharacter_->clearStatusEffects();
    currentCharacter_->updateInformation();
    currentCharacter_->updateEffect();

    eng::RefPtr<DungeonClass> leaving = currentDungeonClass_;
    leaving->setTag(GAMESCENE_TAG_CLEARING);
    leaving->runAction(eng::Sequence::create(eng::FadeOut::create(0.3f), eng::RemoveSelf::create()));
    currentDungeonClass_ = nullptr;
    handCardDisable();

    if (rewards.empty()) {
        showNextRoomSprite();
        return;
    }
    pendingPickups_ = static_cast<int>(rewards.size());
    waitingForPickups_ = false;
    int n = static_cast<int>(rewards.size());
    for (int e = 1; e <= n; ++e) flyReward(rewards[static_cast<size_t>(e - 1)].get(), e, n, tilted);
    runAction(eng::Sequence::create(eng::DelayTime::create(1.2f), eng::CallFunc::create([this] {
                                        // The room moves on once the last pickup is in, never before.
                                        if (pendingPickups_ > 0) {
                                            waitingForPickups_ = true;
                                        } else {
                                            showNextRoomSprite();
                                        }
                                    })));
}

void GameScene::flyReward(CustomSprite* reward, int e, int n, bool tilted) {
    playEffect("sound/coin.wav");
    RewardPickup::Flight flight = RewardPickup::plan(screenWidth_, roomCentreY_, e, n);
    if (!tilted) flight.angle = 0;
    eng::RefPtr<CustomSprite> piece = eng::refOf(reward);
    piece->setPosition(flight.start);
    addChild(piece, 10);
    RewardPickup::run(piece.get(), flight, [this, piece] {
        getReward(piece.get());
        if (pendingPickups_ > 0) --pendingPickups_;
        if (pendingPickups_ == 0) rewardsCollected();
    });
}

void GameScene::rewardsCollected() {
    if (!waitingForPickups_) return;
    waitingForPickups_ = false;
    showNextRoomSprite();
}

void GameScene::getReward(CustomSprite* reward) {
    if (!reward) return;
    Account* account = Account::getInstance();
    DatabaseManager* db = DatabaseManager::getInstance();
    if (isHeldForTheEnd(reward)) return;  // the run's end stores it
    if (auto* gearPack = dynamic_cast<GearPack*>(reward)) {
        eng::RefPtr<GearPack> pack = eng::refOf(gearPack);
        if (RunSettlement::storeGearPack(db, pack.get())) account->getGearPacks().push_back(pack);
        return;
    }
    switch (reward->getDetailType()) {
        case 4:
            if (auto* gold = dynamic_cast<Gold*>(reward)) {
                takeGold_ += gold->getGold();
                updateGoldLabel();
            }
            break;
        case 1:
            if (auto* cardPack = dynamic_cast<CardPack*>(reward)) {
                eng::RefPtr<CardPack> pack = eng::refOf(cardPack);
                if (RunSettlement::storeCardPack(db, pack.get())) account->getCardPacks().push_back(pack);
            }
            break;
        default:
            break;
    }
}

// ---- The end of a run ------------------------------------------------------------------

void GameScene::gameOver(GameOverSelector selector) {
    if (getChildByTag(GAMESCENE_TAG_GAMEOVER)) return;
    endRunOnScene(selector);

    eng::RefPtr<GameOverLayer> layer =
        GameOverLayer::create(selector, currentDungeon_.get(), playStage_.get(), currentQuest_.get(),
                              takeGold_, stagePath_, selector == GAMEOVER_CLEAR ? heldClearPack() : nullptr);
    if (!layer) {
        eng::log("The end layer could not be built; back to town");
        leaveToTown();
        return;
    }
    layer->setOpacity(0);
    addChild(layer, 50, GAMESCENE_TAG_GAMEOVER);
    layer->runAction(eng::FadeIn::create(0.3f));
}

void GameScene::endRunOnScene(GameOverSelector selector) {
    RegionClass* player = currentCharacter_.get();
    if (selector == GAMEOVER_DEATH) {
        player->clearStatusEffects();
        player->updateInformation();
        player->updateEffect();
        if (currentDungeonClass_) currentDungeonClass_->removeFromParent();
        currentDungeonClass_ = nullptr;
    }
    std::vector<eng::RefPtr<Card>>& deck = player->getDeck();
    for (bool left : {true, false}) {
        Card* held = left ? player->getLeftHand() : player->getRightHand();
        if (!held) continue;
        eng::RefPtr<Card> card = eng::refOf(held);
        card->stopAllActions();
        card->selfConstruct();
        card->setPosition(2000, 2000);
        deck.push_back(card);
    }
    player->setLeftHand(nullptr);
    player->setRightHand(nullptr);
    // The panel shows the adventurer without what the hands held.
    player->updateInformation();
    shuffleDeck(deck);
}

void GameScene::showRevivalLayer() {
    if (getChildByTag(GAMESCENE_TAG_REVIVAL)) return;
    eng::RefPtr<RevivalLayer> layer = RevivalLayer::create(this);
    if (!layer) {
        gameOver(GAMEOVER_DEATH);
        return;
    }
    layer->setCascadeOpacityEnabled(true);
    layer->setOpacity(0);
    addChild(layer, 100, GAMESCENE_TAG_REVIVAL);
    layer->runAction(eng::FadeIn::create(0.3f));
}

void GameScene::activeRevival() {
    // Paid first: the adventurer rises only when the save took the diamonds.
    if (!RunSettlement::payRevival(DatabaseManager::getInstance(), Account::getInstance(), 5)) {
        gameOver(GAMEOVER_DEATH);
        return;
    }
    revival_ = true;
    RegionClass* player = currentCharacter_.get();
    player->setHp(player->getTotalHp());
    player->cardSorting(currentDungeonClass_.get());
    player->updateLabelHp();
    // An occupant that was finished in the same exchange (a trap that
    // killed, a poison tick on both sides) pays now: otherwise the room
    // would hold an invisible or dead occupant and no way on.
    if (currentDungeonClass_ && currentDungeonClass_->isClear()) createReward();
}

void GameScene::leaveToTown() {
    if (leaving_) return;
    leaving_ = true;
    removeListeners();
    eng::Director::getInstance()->replaceScene(LoadingScene::createScene(LOADING_MAINFRAME));
}

void GameScene::leaveWith(const eng::RefPtr<eng::Scene>& next) {
    if (leaving_) return;
    if (!next) {
        leaveToTown();
        return;
    }
    leaving_ = true;
    removeListeners();
    eng::Director::getInstance()->replaceScene(next);
}

void GameScene::leaveToStage(Dungeon* dungeon, Stage* stage, Quest* quest) {
    if (leaving_) return;
    leaveWith(LoadingScene::createScene(dungeon, stage, quest));
}

// ---- Keys, passives, talk ---------------------------------------------------------------

void GameScene::onKeyReleased(eng::KeyCode key) {
    if (key != eng::KeyCode::BACK) return;
    // The revival offer and the end of the run take the key for themselves:
    // no question opens under them. Over the offer it refuses, as "NO" does.
    if (auto* revival = getChildByTag<RevivalLayer>(GAMESCENE_TAG_REVIVAL)) {
        if (revival->getNumberOfRunningActions() == 0) revival->chooseCancel();
        return;
    }
    if (eng::Node* end = getChildByTag(GAMESCENE_TAG_GAMEOVER)) {
        if (end->getNumberOfRunningActions() == 0) backOnEndLayer(end);
        return;
    }
    // The help pages opened from the settings share the pop-up's tag: whatever
    // stands under it is closed, so that no question opens over another.
    for (const eng::RefPtr<eng::Node>& child : getChildren()) {
        if (child->getTag() != GAMESCENE_TAG_POPUP) continue;
        if (auto* popup = dynamic_cast<PopupLayer*>(child.get())) popup->closeLayer();
        if (auto* guide = dynamic_cast<BattleGuide*>(child.get())) guide->close();
        return;
    }
    askExit();
}

void GameScene::backOnEndLayer(eng::Node* layer) {
    if (auto* end = dynamic_cast<GameOverLayer*>(layer)) {
        end->goHome();
        return;
    }
    eng::AudioEngine::stopBackgroundMusic(false);
    leaveToTown();
}

void GameScene::askExit() {
    PopupLayer::showOn(
        this,
        [this] {
            if (currentCharacter_) currentCharacter_->clearStatusEffects();
            leaveToTown();
        },
        nullptr, POPUP_CONFIRM, "Do you want to exit the battle?");
}

void GameScene::usingPassivePass() {
    RegionClass* player = currentCharacter_.get();
    auto* event = dynamic_cast<DungeonEvent*>(currentDungeonClass_.get());
    Gear* order[] = {player->getGearHead(),  player->getGearBody(),  player->getGearShoulder(),
                     player->getArtifact(0), player->getArtifact(1), player->getArtifact(2)};
    for (Gear* gear : order) {
        if (!gear || !event) continue;
        auto* pass = dynamic_cast<PassivePass*>(gear->getTurnSkill());
        if (!pass || pass->getSkillType() != SKILL_PASS || !pass->runableSkill()) continue;
        if (event->getRefID() != pass->getTargetID()) continue;
        DungeonEvent::successDungeonPass(event, pass);
        gear->updateTurn();
        fightLoop(nullptr);
        return;
    }
    if (!event) return;
    for (bool left : {true, false}) {
        Card* held = left ? player->getLeftHand() : player->getRightHand();
        if (!held || held->getCardType() != CARD_TOOL || held->getRefID() != event->getToolKey()) continue;
        held->subCount(1);
        // The charge is spent in the save as well; a used-up tool's row goes
        // with the hand clean-up after the move.
        if (!held->isDestoryCheck()) CardUse::storeCount(held);
        held->selfConvertSlotSprite();
        event->setOvercome(true);
        fightLoop(nullptr);
        return;
    }
}

bool GameScene::openDetailView(CustomSprite* item) {
    if (!item || getChildByTag(GAMESCENE_TAG_DETAIL)) return false;
    int kind = item->getDetailType() == 2 ? 1 : 0;
    return DetailLayer::showOn(this, item, kind, GAMESCENE_TAG_DETAIL) != nullptr;
}

void GameScene::createTalkLayer(int timingNumber) {
    if (!currentQuest_ || playStage_->isClear()) return;
    if (timingNumber == 1 && roomCount_ != playStage_->getLastFloor() * 5) return;
    if (getChildByTag(GAMESCENE_TAG_TALK)) return;
    int timing = timingNumber + (playStage_->getRefID() % 5) * 3 + 3;
    eng::RefPtr<TalkLayer> talk = TalkLayer::create(currentQuest_.get(), timing);
    if (!talk) return;  // no story for this moment
    talk->setOpacity(0);
    addChild(talk, 10, GAMESCENE_TAG_TALK);
    talk->runAction(eng::FadeIn::create(1.0f));
}

void GameScene::onTouchBeganTalk() {
    if (auto* talk = getChildByTag<TalkLayer>(GAMESCENE_TAG_TALK)) talk->onTouchBegan();
}

// ---- Effects --------------------------------------------------------------------------

void GameScene::callBattleEffect(const std::string& picture, const eng::Vec2& position, bool hit) {
    eng::RefPtr<eng::Sprite> effect = eng::Sprite::create(picture);
    eng::RefPtr<RegionClass> player = currentCharacter_;
    eng::RefPtr<DungeonClass> occupant = currentDungeonClass_;
    auto refreshLabels = [player, occupant] {
        if (player) player->updateInformation();
        if (auto* monster = dynamic_cast<Monster*>(occupant.get())) monster->updateInformation();
    };
    if (!effect) {
        refreshLabels();
        return;
    }
    auto refresh = eng::CallFunc::create(refreshLabels);
    effect->setPosition(position);
    addChild(effect, 15);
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
    stopAllActionsByTag(kShakeTag);
    setPosition(0, 0);
    eng::RefPtr<Shake> shake = Shake::actionWithDuration(0.4f, 50.0f);
    shake->setTag(kShakeTag);
    runAction(shake);
    SettingOption::getInstance()->actionVibrate(0.4f);
    playEffect("sound/hit.wav");
}

// ---- The gear layer ---------------------------------------------------------------------

void GameScene::initGearLayer(eng::Node* parent) {
    if (!parent || getChildByTag(GAMESCENE_TAG_GEAR_LAYER) ||
        (parent != this && parent->getChildByTag(GAMESCENE_TAG_GEAR_LAYER)))
        return;
    bool notch = GameManager::getInstance()->getNotchDesign();
    eng::RefPtr<eng::Sprite> layer = eng::Sprite::create("ui/in_dungeon_gear.png");
    if (!layer) return;
    layer->setAnchorPoint(eng::Vec2(0.5f, 0));
    layer->setPosition(540, notch ? 0 : 303);
    layer->setCascadeOpacityEnabled(true);
    RegionClass* player = currentCharacter_.get();
    Gear* slots[] = {player->getGearHead(),  player->getGearShoulder(), player->getGearBody(),
                     player->getArtifact(0), player->getArtifact(1),    player->getArtifact(2)};
    for (int i = 0; i < 6; ++i) {
        eng::RefPtr<eng::Sprite> frame = eng::Sprite::create("suit/ui/empty.png");
        if (!frame) continue;
        float w = frame->getContentSize().width;
        float x = (i < 3 ? 102.0f : 633.0f) + static_cast<float>(i % 3) * (w + 5);
        frame->setPosition(x, 98);
        layer->addChild(frame, 0);
        if (Gear* gear = slots[i]) {
            gear->detachFromParent();
            gear->stopAllActions();
            gear->setOpacity(255);
            gear->setScale(1.0f);
            gear->selfConstruct(GEAR_PANEL_SLOT);
            gear->updateTurn();
            gear->setPosition(x, 98);
            layer->addChild(eng::refOf(gear), 1);
        }
    }
    if (notch) {
        parent->addChild(layer, 2, GAMESCENE_TAG_GEAR_LAYER);
    } else {
        layer->setOpacity(0);
        parent->addChild(layer, 10, GAMESCENE_TAG_GEAR_LAYER);
        layer->runAction(eng::FadeIn::create(0.3f));
    }
}

void GameScene::closeGearLayer() {
    eng::Node* layer = getChildByTag(GAMESCENE_TAG_GEAR_LAYER);
    if (!layer || layer->getNumberOfRunningActions() > 0) return;
    eng::RefPtr<eng::Node> keep = eng::refOf(layer);
    layer->runAction(eng::Sequence::create(eng::FadeOut::create(0.3f), eng::CallFunc::create([keep] {
                                               // The worn gear belongs to the adventurer: it leaves first.
                                               for (const eng::RefPtr<eng::Node>& child :
                                                    std::vector<eng::RefPtr<eng::Node>>(keep->getChildren()))
                                                   if (dynamic_cast<Gear*>(child.get()))
                                                       child->detachFromParent();
                                               keep->removeAllChildren();
                                               keep->removeFromParent();
                                           })));
}

void GameScene::onTouchBeganGear(eng::Touch* touch) {
    selectedGear_ = nullptr;
    eng::Node* layer = getChildByTag(GAMESCENE_TAG_GEAR_LAYER);
    if (!layer) {
        if (eng::Node* background = getChildByTag(GAMESCENE_TAG_BACKGROUND))
            layer = background->getChildByTag(GAMESCENE_TAG_GEAR_LAYER);
    }
    if (!layer) return;
    for (const eng::RefPtr<eng::Node>& child : layer->getChildren())
        if (auto* gear = dynamic_cast<Gear*>(child.get()))
            if (gear->getWorldBoundingBox().containsPoint(touch->getLocation()))
                selectedGear_ = eng::refOf(gear);
}

void GameScene::onTouchEndedGear(eng::Touch* touch) {
    eng::RefPtr<Gear> gear = selectedGear_;
    selectedGear_ = nullptr;
    eng::Vec2 at = touch->getLocation();
    if (gear && gear->getWorldBoundingBox().containsPoint(at)) {
        openDetailView(gear.get());
        return;
    }
    if (GameManager::getInstance()->getNotchDesign()) return;
    eng::Node* layer = getChildByTag(GAMESCENE_TAG_GEAR_LAYER);
    if (layer && !layer->getWorldBoundingBox().containsPoint(at)) closeGearLayer();
}
