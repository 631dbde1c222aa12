// The battle scene's rooms: walking on, the occupant brought in and arriving,
// a cleared room's pickups flying into the counters, the end of the run and
// the revival. The run model decides each; this shows it at the pace of its
// animations.
#include "battle/GameScene.h"

#include "app/GameManager.h"
#include "app/SettingLayer.h"
#include "battle/DungeonClass.h"
#include "battle/GameOverLayer.h"
#include "battle/Gold.h"
#include "battle/RegionClass.h"
#include "battle/RevivalLayer.h"
#include "battle/RewardPickup.h"
#include "battle/RunSettlement.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"
#include "gear/CardPack.h"
#include "gear/GearPack.h"
#include "world/Stage.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {

// The parking place of the next occupant, below the screen.
const eng::Vec2 kParking(540, -1163);

}  // namespace

eng::Vec2 GameScene::parkingPlace() {
    return kParking;
}

// ---- Occupants ---------------------------------------------------------------------

void GameScene::setNextDungeonClass(const eng::RefPtr<DungeonClass>& occupant) {
    if (nextDungeonClass_ && nextDungeonClass_ != occupant) nextDungeonClass_->removeFromParent();
    view_.adoptNext(occupant);
    nextDungeonClass_ = occupant;
    if (!occupant) return;
    occupant->detachFromParent();
    occupant->setPosition(kParking);
    addChild(occupant, 1);
}

void GameScene::showOccupants() {
    const RunState& s = view_.run().getState();
    currentDungeonClass_ = s.current ? view_.spriteFor(*s.current, stagePath_ + "ui_bg.png") : nullptr;
    nextDungeonClass_ = s.next ? view_.spriteFor(*s.next, stagePath_ + "ui_bg.png") : nullptr;
    view_.push();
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
    if (currentDungeonClass_ || getActionCount() < 0) return;
    nextRoom();
}

void GameScene::nextRoom() {
    view_.pull();
    DungeonRun::Walk walk = view_.run().walkOn();
    if (view_.run().getPhase() != DungeonRun::WALKING) return;
    view_.push();
    if (nextRoomButton_) {
        nextRoomButton_->setEnabled(false);
        nextRoomButton_->runAction(eng::MoveBy::create(1.0f, eng::Vec2(screenWidth_, 0)));
    }
    playEvents(walk.events);
    float h = screenHeight_;
    float r = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    eng::Sprite* background = getBackgroundPicture();
    eng::Node* marker = getRoomMarker();
    if (!walk.floorChange) {
        playEffect("sound/next_step.wav");
        if (background) background->runAction(eng::MoveBy::create(1.0f, eng::Vec2(-230, 0)));
        if (marker) marker->runAction(eng::MoveBy::create(1.0f, eng::Vec2(141, 0)));
    } else {
        if (auto* banner = getChildByTag(GAMESCENE_TAG_FLOOR_BANNER)) {
            if (auto* label = banner->getChildByTag<eng::Label>(GAMESCENE_TAG_BANNER_LABEL))
                label->setString(std::to_string(getFloor()));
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
    showOccupants();
    bringInOccupant(walk.floorChange, walk.lastRoom);
}

void GameScene::bringInOccupant(bool floorChange, bool lastRoom) {
    // A room whose occupant could not be built is an empty room: the player
    // walks on as from a cleared one, rather than standing before nothing.
    if (!currentDungeonClass_) {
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

void GameScene::occupantArrived(DungeonClass* occupant, bool /*lastRoom*/) {
    if (occupant != currentDungeonClass_.get()) return;
    handCardUsable();
    createTalkLayer(1);
    view_.pull();
    DungeonRun::Arrival arrival = view_.run().arrive();
    view_.push();
    playEvents(arrival.events);
    if (arrival.exchangeStarted) {
        // A pass skill or a held tool acts on the event: the exchange it begins.
        nextMove([this] { fightFirstCheck(true, nullptr); });
        return;
    }
    storeRun("Room entered");
    // A passive on meeting the monster may finish it on sight.
    if (arrival.cleared) createReward();
}

void GameScene::showNextRoomSprite() {
    view_.pull();
    if (view_.run().roomPaid()) {
        gameOver(GAMEOVER_CLEAR);
        return;
    }
    // The room is paid: the run rests between rooms.
    storeRun("Room paid");
    showNextRoomButton();
}

void GameScene::showNextRoomButton() {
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

// ---- Rewards ------------------------------------------------------------------------

bool GameScene::isRewardDue() const {
    return view_.hasRun() && view_.run().getState().current && !view_.run().getState().paid;
}

std::vector<eng::RefPtr<CustomSprite>> GameScene::packPickups() {
    std::vector<eng::RefPtr<CustomSprite>> packs;
    if (CardPack* pack = playStage_ ? playStage_->getClearReward() : nullptr)
        if (eng::RefPtr<CardPack> copy = CardPack::createCardPack(pack)) packs.push_back(copy);
    return packs;
}

void GameScene::createReward() {
    // Once per occupant: a delayed skill kill and a tap on the dead occupant
    // must not pay (or end the run) twice.
    if (!isRewardDue()) return;
    payRoom(true);
}

CardPack* GameScene::heldClearPack() const {
    for (const eng::RefPtr<CustomSprite>& held : heldRewards_)
        if (auto* pack = dynamic_cast<CardPack*>(held.get())) return pack;
    return nullptr;
}

void GameScene::payRoom(bool tilted) {
    if (!isRewardDue()) return;
    view_.pull();
    RunEvents events;
    pickups_ = view_.run().payRoom(events);
    view_.push();
    // The pictures of the pickups: gold pieces, and the packs of the last room as the place gives them.
    std::vector<eng::RefPtr<CustomSprite>> rewards;
    std::vector<eng::RefPtr<CustomSprite>> packs;
    bool anyPack = false;
    for (const DungeonRun::Pickup& p : pickups_) anyPack = anyPack || p.kind != DungeonRun::Pickup::GOLD;
    if (anyPack) packs = packPickups();
    size_t nextPack = 0;
    for (const DungeonRun::Pickup& p : pickups_) {
        if (p.kind == DungeonRun::Pickup::GOLD) {
            rewards.push_back(Gold::create(1));
        } else if (nextPack < packs.size()) {
            rewards.push_back(packs[nextPack++]);
            if (p.held) heldRewards_.push_back(rewards.back());
        }
    }
    currentCharacter_->updateInformation();
    currentCharacter_->updateEffect();

    eng::RefPtr<DungeonClass> leaving = currentDungeonClass_;
    if (leaving) {
        leaving->setTag(GAMESCENE_TAG_CLEARING);
        leaving->runAction(eng::Sequence::create(eng::FadeOut::create(0.3f), eng::RemoveSelf::create()));
    }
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
    if (!reward || !view_.hasRun()) return;
    for (const eng::RefPtr<CustomSprite>& held : heldRewards_)
        if (held.get() == reward) return;  // the run's end stores it
    if (auto* gold = dynamic_cast<Gold*>(reward)) {
        for (int i = 0; i < gold->getGold(); ++i)
            view_.run().collect(DungeonRun::Pickup{DungeonRun::Pickup::GOLD, -1, false});
        updateGoldLabel();
        return;
    }
    // A pack the run does not hold for its end goes into the save now.
    Account* account = Account::getInstance();
    DatabaseManager* db = DatabaseManager::getInstance();
    if (auto* gearPack = dynamic_cast<GearPack*>(reward)) {
        eng::RefPtr<GearPack> pack = eng::refOf(gearPack);
        if (RunSettlement::storeGearPack(db, pack.get())) account->getGearPacks().push_back(pack);
    } else if (auto* cardPack = dynamic_cast<CardPack*>(reward)) {
        eng::RefPtr<CardPack> pack = eng::refOf(cardPack);
        if (RunSettlement::storeCardPack(db, pack.get())) account->getCardPacks().push_back(pack);
    }
}

// ---- The end of a run ------------------------------------------------------------------

void GameScene::gameOver(GameOverSelector selector) {
    if (getChildByTag(GAMESCENE_TAG_GAMEOVER)) return;
    // A clear of a stage is settled by the end layer: the run's end and its
    // row of the record of runs are stored with it.
    const bool clear = selector == GAMEOVER_CLEAR;
    bool settled = clear && playStage_;
    RunHistory::Entry history;
    const bool recorded =
        historyEntry(clear ? RunHistory::OUTCOME_CLEAR : RunHistory::OUTCOME_DEATH, history);
    if (!settled && recorded) {
        // Otherwise the run's last rows and its row of the record as one unit.
        SaveTransaction end(DatabaseManager::getInstance(), "Run end");
        endRunOnScene(selector, false);
        RunHistory::record(DatabaseManager::getInstance(), history);
        end.commit();
    } else {
        endRunOnScene(selector, settled);
    }

    // A clear's row is stored with the clear (GameOverLayer).
    eng::RefPtr<GameOverLayer> layer = GameOverLayer::create(
        selector, currentDungeon_.get(), playStage_.get(), currentQuest_.get(), getTakeGold(), stagePath_,
        clear ? heldClearPack() : nullptr, settled ? runEnd() : RunSettlement::RunEnd{},
        settled && recorded ? &history : nullptr);
    if (!layer) {
        eng::log("The end layer could not be built; back to town");
        leaveToTown();
        return;
    }
    layer->setOpacity(0);
    addChild(layer, 50, GAMESCENE_TAG_GAMEOVER);
    layer->runAction(eng::FadeIn::create(0.3f));
}

bool GameScene::historyEntry(int outcome, RunHistory::Entry& out) const {
    if (!view_.hasRun() || !currentCharacter_) return false;
    const RunState& state = view_.run().getState();
    if (state.place == RunState::TUTORIAL) return false;
    out = RunHistory::Entry();
    out.place = state.place == RunState::TOWER ? RunHistory::PLACE_TOWER : RunHistory::PLACE_DUNGEON;
    out.stageID = state.place == RunState::TOWER ? -1 : state.stageRefID;
    if (auto* name = getChildByTag<eng::Label>(GAMESCENE_TAG_STAGE_NAME)) out.placeName = name->getString();
    out.playableID = state.playerID;
    out.adventurer = currentCharacter_->getCharacterName();
    out.outcome = outcome;
    out.rooms = state.room;
    out.gold = outcome == RunHistory::OUTCOME_CLEAR ? getTakeGold() : 0;
    out.floor = state.place == RunState::TOWER ? getFloor() : 0;
    return true;
}

void GameScene::endRunOnScene(GameOverSelector selector, bool settledLater) {
    RegionClass* player = currentCharacter_.get();
    view_.pull();
    RunEvents events = view_.run().finish(selector == GAMEOVER_DEATH ? RunState::DIED : RunState::CLEARED);
    view_.push();
    if (settledLater) {
        view_.holdEnd();
    } else {
        storeRun("Run end");
    }
    if (selector == GAMEOVER_DEATH) {
        player->updateInformation();
        player->updateEffect();
        if (currentDungeonClass_) currentDungeonClass_->removeFromParent();
        currentDungeonClass_ = nullptr;
    }
    for (const RunEvent& e : events) {
        if (e.kind != RunEvent::HAND_RETURNED) continue;
        if (Card* card = view_.cardOf(e.card)) {
            card->stopAllActions();
            card->selfConstruct();
            card->setPosition(2000, 2000);
        }
    }
    // The panel shows the adventurer without what the hands held.
    player->updateInformation();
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
    view_.pull();
    if (view_.run().getPhase() != DungeonRun::REVIVAL) return;
    Account* account = Account::getInstance();
    int diamonds = account->getDiamond();
    // Paid first: the adventurer rises only when the save took the diamonds.
    // The payment and the risen run are one unit in the save.
    SaveTransaction unit(DatabaseManager::getInstance(), "Revival");
    if (!RunSettlement::payRevival(DatabaseManager::getInstance(), account, DungeonRun::REVIVAL_PRICE)) {
        unit.rollback();
        gameOver(GAMEOVER_DEATH);
        return;
    }
    view_.run().editState().diamonds = diamonds;
    view_.run().revive();
    view_.push();
    storeRun("Revival");
    if (!unit.commit()) eng::log("Revival: the risen run could not be stored; it goes on as played");
    RegionClass* player = currentCharacter_.get();
    player->cardSorting(currentDungeonClass_.get());
    player->updateLabelHp();
    // An occupant that was finished in the same exchange (a trap that
    // killed, a poison tick on both sides) pays now: otherwise the room
    // would hold an invisible or dead occupant and no way on.
    if (currentDungeonClass_ && currentDungeonClass_->isClear()) createReward();
}
