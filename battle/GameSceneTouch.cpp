// The battle scene's input: which cards of the row respond, the touches on
// the row, the hands, the room and the adventurer, the back key, the talk,
// the detail view and the gear layer.
#include "battle/GameScene.h"

#include "app/GameManager.h"
#include "app/PopupLayer.h"
#include "app/SettingLayer.h"
#include "battle/DeckListLayer.h"
#include "battle/DragRule.h"
#include "battle/GameOverLayer.h"
#include "battle/RegionClass.h"
#include "battle/RevivalLayer.h"
#include "battle/TowerLadder.h"
#include "cards/Card.h"
#include "db/DatabaseManager.h"
#include "gear/Gear.h"
#include "quests/TalkLayer.h"
#include "town/DetailLayer.h"
#include "world/Stage.h"
#include "tutorial/BattleGuide.h"

#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

#include <algorithm>

namespace {

// A touch that stays within this many units of its start is a tap.
constexpr float kTapSlack = 7.0f;
// A card released this far above where it was picked is thrown at the room.
constexpr float kThrowLine = 200.0f;
// The tag of a card's move back to its place in the row.
constexpr int kRowMoveTag = 7401;
// The touch id the keys of the row use (the window's mouse is 0, a script's 1).
constexpr int kKeyTouchId = 90;
// How far a card picked by its key stands above its place.
constexpr float kKeyLift = 40.0f;

}  // namespace

// ---- The row and the hands -------------------------------------------------------------

void GameScene::handCardUsable() {
    // The row is the first four entries of the deck. std::min keeps the loop inside a deck that
    // holds fewer, so two cards give two passes and an empty deck gives none.
    std::vector<eng::RefPtr<Card>>& deck = currentCharacter_->getDeck();
    size_t n = std::min<size_t>(4, deck.size());
    for (size_t i = 0; i < n; ++i) deck[i]->changeTouchable(currentDungeonClass_.get(), false);
}

void GameScene::handCardDisable() {
    std::vector<eng::RefPtr<Card>>& deck = currentCharacter_->getDeck();
    size_t n = std::min<size_t>(4, deck.size());
    for (size_t i = 0; i < n; ++i) deck[i]->changeTouchable(currentDungeonClass_.get(), true);
}

// Adds up the actions still running on the deck's cards, on each card's fade panel and on both
// hands. The panel is counted apart because it is a child with actions of its own: a card can
// stand still while its panel fades. An empty hand adds nothing. checkTouchEnabled lets a touch
// through when the sum is 0.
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

// The gate in front of a new touch: an open layer, a moving node or a card already held each
// refuses it. The test for currentCharacter_ has to stay first, because the later lines use it
// without asking again.
bool GameScene::checkTouchEnabled() const {
    if (leaving_ || !currentCharacter_) return false;
    if (getChildByTag(GAMESCENE_TAG_BATTLE_GUIDE) || getChildByTag(GAMESCENE_TAG_GUIDE_TALK)) return false;
    if (getChildByTag(GAMESCENE_TAG_GAMEOVER) || getChildByTag(GAMESCENE_TAG_DETAIL) ||
        getChildByTag(DeckListLayer::TAG) || getChildByTag(SettingLayer::TAG) ||
        getChildByTag(GAMESCENE_TAG_POPUP) || getChildByTag(GAMESCENE_TAG_REVIVAL))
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
    // One card at a time: a second finger would otherwise overwrite selectedCard_ and
    // originPosition_, and the first card would lose its way back.
    if (selectedCard_) return false;
    return getRunningActionTotalCard() == 0;
}

// A node without a parent is not on the scene, so it counts as missed even if its old position
// lies under the touch. Null is missed as well.
bool GameScene::isOnNode(eng::Node* node, const eng::Vec2& at) const {
    return node && node->getParent() && node->getWorldBoundingBox().containsPoint(at);
}

// Returns the first card of the row under the point, so where two overlap the one earlier in the
// deck wins. The height test passes a resting card, which selectedCardEnd leaves at 4, and leaves
// out cards lying at 2 or below.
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
    // The talk comes before the gate, so a tap reaches it even while cards or the room are still
    // moving.
    if (getChildByTag(GAMESCENE_TAG_TALK)) {
        onTouchBeganTalk();
        return true;
    }
    if (!checkTouchEnabled()) return false;
    if (gearLayerTakes(touch)) return true;
    bool notch = GameManager::getInstance()->getNotchDesign();
    eng::Vec2 at = touch->getLocation();
    touchStart_ = at;
    // The order of the tests decides what an overlap hits: the adventurer, then the row, the pile
    // and last the occupant. On a notch design the touch on the adventurer is taken but sets no
    // flag, so its release opens no gear layer.
    if (isOnNode(currentCharacter_.get(), at)) {
        if (!notch) touchOnPlayer_ = true;
        return true;
    }
    if (Card* card = pickCard(at)) {
        pickUpCard(card, at);
        return true;
    }
    // A touch made by a row key is aimed at a card, so it must not open the pile's list when that
    // card could not be picked.
    if (touch->getId() != kKeyTouchId && openDeckList(at)) return true;
    if (currentDungeonClass_ && isOnNode(currentDungeonClass_.get(), at)) {
        // Only noted here; the fight starts in onTouchEnded, if the finger is still on the
        // occupant by then.
        touchOnOccupant_ = true;
        return true;
    }
    if (notch) onTouchBeganGear(touch);
    return true;
}

// Starts a hold, which selectedCardEnd later ends. originPosition_ must be read before the card
// moves, since each way back, the throw line and the shake are measured from it. The gate has let
// no card action run, so the position read is a resting one.
void GameScene::pickUpCard(Card* card, const eng::Vec2& at) {
    selectedCard_ = eng::refOf(card);
    touchStart_ = at;
    card->setLocalZOrder(5);
    originPosition_ = card->getPosition();
    card->runAction(eng::ScaleTo::create(0.1f, 1.1f));
    // Cleared by onTouchMoved once the finger leaves the slack; still set at the release, it means
    // a tap.
    tapPending_ = true;
    // The room must not be left with a card in the air; selectedCardEnd enables the button again
    // if actions remain.
    if (nextRoomButton_) nextRoomButton_->setEnabled(false);
}

bool GameScene::inspectAt(const eng::Vec2& at) {
    // A card held still (the long press): its detail; the engine then takes
    // the touch back, and the card goes back to its place.
    if (selectedCard_ && tapPending_ && !keyPicked_ && isOnNode(selectedCard_.get(), at))
        return openDetailView(selectedCard_.get());
    // A held card that failed the test above also ends here, because the gate refuses while
    // selectedCard_ is set.
    if (!checkTouchEnabled()) return false;
    if (eng::Node* gears = getChildByTag(GAMESCENE_TAG_GEAR_LAYER)) {
        for (const eng::RefPtr<eng::Node>& child : gears->getChildren())
            if (auto* gear = dynamic_cast<Gear*>(child.get()))
                if (gear->getWorldBoundingBox().containsPoint(at)) return openDetailView(gear);
        // With the gear layer open a miss ends the search, so the cards and hands beneath it are
        // not inspected through it.
        return false;
    }
    if (Card* card = pickCard(at)) return openDetailView(card);
    for (Card* hand : {currentCharacter_->getLeftHand(), currentCharacter_->getRightHand()})
        if (hand && isOnNode(hand, at)) return openDetailView(hand);
    return false;
}

// Drags the held card. Without one the move is ignored, which is also how the rest of a touch runs
// out after shakeCard has dropped the card midway.
void GameScene::onTouchMoved(eng::Touch* touch) {
    Card* card = selectedCard_.get();
    if (!card) return;
    if (getChildByTag(GAMESCENE_TAG_GEAR_LAYER) && !GameManager::getInstance()->getNotchDesign()) return;
    eng::Vec2 at = touch->getLocation();
    // Each axis is measured alone: 7 units across and 7 up together are still a tap, 8 on either
    // axis are not. The flag is not set again during the touch, so coming back to the start does
    // not make it a tap.
    if (std::abs(at.x - touchStart_.x) > kTapSlack || std::abs(at.y - touchStart_.y) > kTapSlack)
        tapPending_ = false;
    // In an empty room a handable card may be dragged down as far as the hand slots. Any other
    // card, or any card while the room is occupied, stops at the top of the hand area.
    bool withHand = !currentDungeonClass_ && card->getHandable();
    float low = withHand ? screenBottom_ : handAreaTop_;
    if (at.y <= low) {
        // Too low: the card is shaken loose at once, without waiting for the release. The distance
        // across sets how long its way back takes.
        shakeCard(static_cast<int>(std::abs(at.x - originPosition_.x)));
        return;
    }
    float bottom = withHand ? handSlotY_ : cardRowY_;
    card->setPosition(at.x, DragRule::cardHeight(at.y, bottom, dragCeiling_, touch->isMouse()));
}

// Settles a touch by what its start noted: an open gear layer first, then the adventurer, the
// occupant and last the held card. Each flag is cleared before its action, so it cannot leak into
// the next touch.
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
        // The release must still be on the adventurer; sliding off first opens nothing.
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
    // A quick release can come before the 0.1 second growth of pickUpCard is over; left running,
    // it would pull against the scaling that follows.
    card->stopAllActions();
    if (tapPending_) {
        // Sets the full picked size even if the growth was cut short, so that selectedCardEnd
        // shrinks the card from a known scale.
        card->setScale(1.1f);
        openDetailView(card);
        selectedCardEnd(false);
        return;
    }
    // Measured from the card's place, not from where the finger went down. For a card resting at y
    // 500 a release at 700 is no throw, one at 701 is.
    if (at.y > originPosition_.y + kThrowLine) {
        if (currentDungeonClass_) {
            // selectedCardEnd clears selectedCard_, so this reference keeps the card for the
            // fight.
            eng::RefPtr<Card> thrown = selectedCard_;
            selectedCardEnd(false);
            fightLoop(thrown.get());
        } else if (!cycleSelected()) {
            // No free action left: the card goes back.
            shakeCard(static_cast<int>(std::abs(at.x - originPosition_.x)));
        }
        return;
    }
    // In the hand area the card is worn or shaken back. equipSelected stands last in the condition
    // because it is the step that acts: it is reached when the card is handable, a slot is hit and
    // the run allows it. With left and right both hit, left wins.
    if (at.y <= handAreaTop_) {
        bool left = isOnNode(getChildByTag(GAMESCENE_TAG_HAND_LEFT), at);
        bool right = !left && isOnNode(getChildByTag(GAMESCENE_TAG_HAND_RIGHT), at);
        view_.pull();
        if (!card->getHandable() || (!left && !right) || !view_.run().mayEquip(view_.keyOf(card)) ||
            !equipSelected(left)) {
            shakeCard(static_cast<int>(std::abs(at.x - originPosition_.x)));
            return;
        }
        return;
    }
    // Released between the hand area and the throw line, the card just goes home. The move and the
    // shrinking of selectedCardEnd run side by side.
    card->runAction(eng::MoveTo::create(0.2f, originPosition_));
    selectedCardEnd(false);
}

// Drops whatever the touch had begun, without a fight, a gear layer or a detail view. A held card
// glides home from where it is, with no shake.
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

// Sends the deck's cards to the places their index gives, the pile included. Cards hanging on
// another parent are skipped, since these coordinates are the scene's. The tag stops just an
// earlier row move, so a second call replaces it while other actions of the card go on.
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

// Refuses a move: the card wobbles for half a second, then returns to its place. The local
// reference is needed because selectedCardEnd clears selectedCard_ before the actions are set up.
void GameScene::shakeCard(int dx) {
    eng::RefPtr<Card> card = selectedCard_;
    if (!card) return;
    // Whole hundreds of distance, plus one, stretch the way back: dx 250 gives 2 + 1 = 3 and so
    // 0.15 seconds, dx 99 gives 1 and 0.05 seconds.
    int m = dx / 100 + 1;
    // The scale is kept here because the last step of the sequence shrinks the card while it moves
    // home.
    selectedCardEnd(true);
    card->stopAllActions();
    float back = 0.05f * static_cast<float>(m);
    card->runAction(eng::Sequence::create(
        eng::RotateTo::create(0.1f, -4), eng::RotateTo::create(0.1f, 3), eng::RotateTo::create(0.1f, -2),
        eng::RotateTo::create(0.1f, 1), eng::RotateTo::create(0.1f, 0),
        eng::Spawn::create(eng::MoveTo::create(back, originPosition_), eng::ScaleTo::create(back, 1.0f))));
}

// The common end of a hold, whether the card was thrown, inspected, shaken or put back. It forgets
// the card and the start of the touch but leaves originPosition_ alone, so shakeCard can still use
// it afterwards.
void GameScene::selectedCardEnd(bool keepScale) {
    if (Card* card = selectedCard_.get()) {
        if (!keepScale) card->runAction(eng::ScaleTo::create(0.1f, 1.0f));
        // A card that has moved to another parent in the meantime keeps the order it was given
        // there.
        if (card->getParent() == this) card->setLocalZOrder(4);
    }
    selectedCard_ = nullptr;
    touchStart_ = eng::Vec2();
    // With actions left the player may walk on by the button. With none left the button stays as
    // pickUpCard put it, and the scene itself moves on if the run says so.
    if (getActionCount() > 0) {
        if (nextRoomButton_) nextRoomButton_->setEnabled(true);
    } else if (view_.hasRun() && view_.run().shouldWalkOn()) {
        nextRoom();
    }
}

// ---- Keys, talk, the detail view ---------------------------------------------------------

bool GameScene::keyTouchBegan(const eng::Vec2& at) {
    // The key becomes a touch at the card's position, so the gate and the order of hits in
    // onTouchBegan hold for keys too.
    eng::Touch touch(kKeyTouchId, at, eng::PointerKind::MOUSE);
    return onTouchBegan(&touch);
}

void GameScene::keyTouchEnded(const eng::Vec2& at) {
    eng::Touch touch(kKeyTouchId, at, eng::PointerKind::MOUSE);
    touch.moveTo(at);
    tapPending_ = false;  // a key's move is never a tap (that would open the detail view)
    keyPicked_ = false;
    onTouchEnded(&touch);
}

// Works in two states. With a card lifted by its key, the arrows wear it or throw it, and DOWN,
// BACK or a digit puts it back. With none lifted, 1 to 4 pick a card and SPACE or RIGHT presses
// the next room button. The result tells whether the key was used, which onKeyReleased needs for
// BACK.
bool GameScene::onRowKey(eng::KeyCode key) {
    const int digit = eng::digitOfKey(key);
    Card* picked = getKeyPickedCard();
    if (picked) {
        const eng::Vec2 from = originPosition_;
        if (key == eng::KeyCode::LEFT || key == eng::KeyCode::RIGHT) {
            const bool left = key == eng::KeyCode::LEFT;
            eng::Node* slot = getChildByTag(left ? GAMESCENE_TAG_HAND_LEFT : GAMESCENE_TAG_HAND_RIGHT);
            // Aimed at the middle of the slot, so the release passes the same slot and rule tests
            // as a drag; a refused card shakes back.
            keyTouchEnded(slot ? slot->getPosition() : eng::Vec2(left ? 163.0f : 912.0f, handSlotY_));
            return true;
        }
        if (key == eng::KeyCode::UP) {
            // The throw test is strictly greater, hence the extra unit: from y 500 the release
            // lands at 701 against a line at 700.
            keyTouchEnded(eng::Vec2(from.x, from.y + kThrowLine + 1));
            return true;
        }
        if (key == eng::KeyCode::DOWN || key == eng::KeyCode::BACK || digit > 0) {
            keyTouchEnded(from);  // back to its place
            return true;
        }
        return key == eng::KeyCode::SPACE || key == eng::KeyCode::ENTER;  // held, nothing else
    }
    if (digit >= 1 && digit <= 4) {
        // A digit counts as used even when it can do nothing. The talk is asked for separately
        // because onTouchBegan would hand it the key as a tap.
        if (!checkTouchEnabled() || getChildByTag(GAMESCENE_TAG_TALK)) return true;
        const std::vector<eng::RefPtr<Card>>& deck = currentCharacter_->getDeck();
        if (static_cast<size_t>(digit) > deck.size()) return true;
        Card* card = deck[static_cast<size_t>(digit - 1)].get();
        keyTouchBegan(card->getPosition());
        // The touch handlers decide whether the card may be picked up now.
        if (selectedCard_.get() == card) {
            // Keeps inspectAt from taking the lifted card for one held by a long press.
            keyPicked_ = true;
            // Only the picture is raised; originPosition_ still holds the place in the row, so
            // putting the card back undoes the lift.
            card->setPositionY(originPosition_.y + kKeyLift);  // held up where it was
        }
        return true;
    }
    if ((key == eng::KeyCode::SPACE || key == eng::KeyCode::RIGHT) && nextRoomButton_ &&
        nextRoomButton_->isVisible()) {
        onNextRoomButton();
        return true;
    }
    return false;
}

void GameScene::onKeyReleased(eng::KeyCode key) {
    // Keys other than BACK are dropped while the end layer, the revival offer or a pop-up is open;
    // they fall through to the return below.
    if (key != eng::KeyCode::BACK && !getChildByTag(GAMESCENE_TAG_GAMEOVER) &&
        !getChildByTag(GAMESCENE_TAG_REVIVAL) && !getChildByTag(GAMESCENE_TAG_POPUP)) {
        onRowKey(key);
        return;
    }
    if (key != eng::KeyCode::BACK) return;
    // A lifted card uses up BACK: the first press puts it back, and the next one can ask about
    // leaving.
    if (getKeyPickedCard() && onRowKey(key)) return;
    // The revival offer and the end of the run take the key for themselves:
    // no question opens under them. Over the offer it refuses, as "NO" does.
    if (auto* revival = getChildByTag<RevivalLayer>(GAMESCENE_TAG_REVIVAL)) {
        // While the offer is still moving the key is swallowed, so one press cannot answer it
        // before it has settled.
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
        // One press closes one layer. Leaving the loop here also matters because closing may
        // change the list of children being walked.
        return;
    }
    // A story talk takes the key as a tap on its line: no question opens under it.
    if (auto* talk = getChildByTag<TalkLayer>(TalkLayer::TAG_ON_BATTLE)) {
        // A talk that is already ending swallows the key and is not tapped again.
        if (!talk->isEnding()) talk->onBackKey();
        return;
    }
    askExit();
}

// Two kinds of layer share the end tag. A GameOverLayer knows its own way home; a plain layer,
// such as the tower's, is left from here.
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
            abandonRun();
            leaveToTown();
        },
        nullptr, POPUP_CONFIRM, "Do you want to exit the battle?");
}

// Records a run that is walked out of while still going. The end layer and the phase are both
// tested, so a finished run does not get a second entry as left. Without an entry from
// historyEntry nothing is written.
void GameScene::recordLeaving() {
    if (getChildByTag(GAMESCENE_TAG_GAMEOVER)) return;  // ended: recorded with its end
    if (view_.hasRun() && view_.run().getPhase() == DungeonRun::OVER) return;
    RunHistory::Entry history;
    if (historyEntry(RunHistory::OUTCOME_LEFT, history))
        RunHistory::record(DatabaseManager::getInstance(), history);
}

bool GameScene::openDeckList(const eng::Vec2& at) {
    // The pile: the first card after the row, the top of the deck.
    const std::vector<eng::RefPtr<Card>>& deck = currentCharacter_->getDeck();
    // The size is tested first because deck[4] exists only from five cards on; with four or fewer
    // there is no pile to open.
    if (deck.size() <= 4 || !isOnNode(deck[4].get(), at) || getChildByTag(DeckListLayer::TAG)) return false;
    std::vector<Card*> coming;
    for (size_t i = 4; i < deck.size(); ++i) coming.push_back(deck[i].get());
    eng::RefPtr<DeckListLayer> list = DeckListLayer::create(coming);
    // False lets onTouchBegan go on and test the occupant at the same point.
    if (!list) return false;
    list->setOpacity(0);
    addChild(list, 40, DeckListLayer::TAG);
    list->runAction(eng::FadeIn::create(DeckListLayer::FADE_SECONDS));
    return true;
}

// One detail view at a time. Detail type 2 is shown as kind 1 and all others as kind 0, so Gold
// with its 4 gets 0.
bool GameScene::openDetailView(CustomSprite* item) {
    if (!item || getChildByTag(GAMESCENE_TAG_DETAIL)) return false;
    int kind = item->getDetailType() == 2 ? 1 : 0;
    return DetailLayer::showOn(this, item, kind, GAMESCENE_TAG_DETAIL) != nullptr;
}

void GameScene::createTalkLayer(int timingNumber) {
    if (!currentQuest_ || playStage_->isClear()) return;
    // Timing 1 waits for the last room of the stage: with a last floor of 3 it needs a room count
    // of 3 times ROOMS_PER_FLOOR.
    if (timingNumber == 1 && getRoomCount() != playStage_->getLastFloor() * TowerLadder::ROOMS_PER_FLOOR)
        return;
    if (getChildByTag(GAMESCENE_TAG_TALK)) return;
    // Stages take steps of three timings and repeat after five. For stage 7 and timing 1: 7 % 5 =
    // 2, 2 * 3 = 6, then 1 + 6 + 3 = 10.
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

// ---- The gear layer ---------------------------------------------------------------------

void GameScene::initGearLayer(eng::Node* parent) {
    // A second layer would pull the worn gear out of the first, so one on the scene or on the
    // parent is enough to refuse.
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
        // A slot whose frame does not load is passed over together with its gear.
        if (!frame) continue;
        float w = frame->getContentSize().width;
        // Three slots start at 102 and three at 633. With a frame 100 wide, slot 4 stands at 633 +
        // 1 * 105 = 738.
        float x = (i < 3 ? 102.0f : 633.0f) + static_cast<float>(i % 3) * (w + 5);
        frame->setPosition(x, 98);
        layer->addChild(frame, 0);
        if (Gear* gear = slots[i]) {
            // A node has one parent, so the gear leaves its old one first. Its actions, opacity
            // and scale are reset because it may have been faded or moved where it was last shown.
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
    // On a notch design the layer stands low and shows at once. Otherwise it fades in above the
    // cards, and closeGearLayer refuses until that fade is over.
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
    // A running action is the fade in or an earlier close; starting another would run the removal
    // twice.
    if (!layer || layer->getNumberOfRunningActions() > 0) return;
    // Held by the callback, so the layer outlives its own removal from the scene until the
    // callback is done.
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
    // The layer may hang on the background instead of the scene, depending on the parent given to
    // initGearLayer.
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

// Press and release must meet on the same gear to open its detail. Otherwise a release outside the
// layer closes it and one inside does nothing; on a notch design the layer stays open either way.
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
