// The battle scene's moves: a card into a hand, eaten or sent to the back,
// the exchange with the room paced move by move, a worn gear's active skill,
// and the run's answers (its events) shown on the fighters and the cards.
#include "battle/GameScene.h"

#include "app/GameManager.h"
#include "battle/ActiveSkillUse.h"
#include "battle/CardUse.h"
#include "battle/DungeonClass.h"
#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "battle/RunSnapshot.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "gear/Gear.h"

#include "engine/Actions.h"

// ---- Card use -------------------------------------------------------------------------

bool GameScene::equipSelected(bool left, bool endSelection) {
    // The counted reference keeps the card alive until the end of the method, which still moves it
    // after the events have been played.
    eng::RefPtr<Card> card = selectedCard_;
    if (!card) return false;
    // The run is asked between pull and push. No events back means the run refused: the method
    // leaves before push, the scale, the selection and the save stay as they were, and the caller
    // gets false.
    view_.pull();
    int key = view_.keyOf(card.get());
    // Read before the run moves the card. A HAND_HEAL card is eaten rather than held, so it is not
    // placed at a hand slot below; others go to x 163 (left) or 912 (right).
    bool food = card->getHandable() && card->getHandable()->getType() == HAND_HEAL;
    RunEvents events = view_.run().equip(key, left ? RunFighter::LEFT : RunFighter::RIGHT);
    if (events.empty()) return false;
    card->setScale(1.0f);
    view_.push();
    playCardUse(events);
    storeRun("Card into a hand");
    updateActionLabel();
    if (!food) card->setPosition(left ? 163 : 912, handSlotY_);
    // A caller that passes false keeps the selection open and has to close it itself.
    if (endSelection) selectedCardEnd(true);
    return true;
}

// Takes the same steps as equipSelected, with the same meaning of an empty answer, but there is no
// hand to place the card at and the selection ends on success.
bool GameScene::cycleSelected() {
    eng::RefPtr<Card> card = selectedCard_;
    if (!card) return false;
    view_.pull();
    RunEvents events = view_.run().cycle(view_.keyOf(card.get()));
    if (events.empty()) return false;
    card->setScale(1.0f);
    view_.push();
    playCardUse(events);
    storeRun("Card to the back");
    updateActionLabel();
    selectedCardEnd(true);
    return true;
}

// True means the use was passed on to useCard, not that the run accepted it: a refusal there is
// silent. False comes back for a user who is not the scene's own character, or without a run.
bool GameScene::useCardInRun(Card* card, RegionClass* user, UsingOption option) {
    if (!user || user != currentCharacter_.get() || !view_.hasRun()) return false;
    useCard(card, option);
    return true;
}

void GameScene::useCard(Card* card, UsingOption option) {
    if (!card || !view_.hasRun()) return;
    // A card used on the room starts an exchange when an occupant stands there. With the room
    // empty the same option sends the card to the back of the row, and an option other than
    // USE_ON_ROOM and USE_LEFT_HAND means the right hand.
    if (option == USE_ON_ROOM && currentDungeonClass_) {
        fightLoop(card);
        return;
    }
    view_.pull();
    int key = view_.keyOf(card);
    RunEvents events =
        option == USE_ON_ROOM
            ? view_.run().cycle(key)
            : view_.run().equip(key, option == USE_LEFT_HAND ? RunFighter::LEFT : RunFighter::RIGHT);
    if (events.empty()) return;
    view_.push();
    playCardUse(events);
    storeRun("Card use");
    updateActionLabel();
}

// Gives the gear an extra turn and shows it, without calling storeRun as the card uses do.
void GameScene::chargeGear() {
    view_.pull();
    RunEvents events;
    view_.run().extraGearTurn(events);
    view_.push();
    playEvents(events);
}

// A request made in the EXCHANGE phase writes nothing, so a half-played exchange is not stored
// from here.
void GameScene::storeRun(const char* action) {
    if (view_.hasRun() && view_.run().getPhase() != DungeonRun::EXCHANGE) view_.store(action);
}

// ---- The exchange -------------------------------------------------------------------

bool GameScene::fightCheckAttackFlow(Card* card) {
    // Asks for the order alone: no move is made, so no push, events or store follow. Without a
    // card the order is asked for with none thrown.
    view_.pull();
    if (!card) return view_.run().decideOrder(nullptr);
    // A card of the row by its key; another as its values would be thrown.
    int key = view_.keyOf(card);
    // Key 0 is a card like another; a negative key leads to the loose copy, which lives on the
    // stack and is lent for this one call.
    if (key >= 0) return view_.run().decideOrder(key);
    RunCard loose = RunSnapshot::card(card, -1);
    return view_.run().decideOrder(&loose);
}

// Plays one exchange, not a loop. It returns once the first move is scheduled; the rest runs from
// actions: nextMove, fightFirstCheck, nextMove again if the verdict is GO_ON, then
// fightSecondCheck. A null card begins the exchange with key -1.
void GameScene::fightLoop(Card* card) {
    if (!currentDungeonClass_) return;
    view_.pull();
    RunEvents events;
    if (!view_.run().beginExchange(card ? view_.keyOf(card) : -1, events)) return;
    view_.push();
    playEvents(events);
    nextMove([this] { fightFirstCheck(true, nullptr); });
}

void GameScene::nextMove(std::function<void()> then) {
    DungeonRun& run = view_.run();
    // The move's time is what the fighters' state gives before it.
    float t = run.moveTime();
    // Read before the move is made and captured, because the picture to play belongs to the
    // fighter who was to move at this point.
    bool player = run.isPlayerToMove();
    eng::RefPtr<DungeonClass> occupant = currentDungeonClass_;
    eng::Node* mover = player ? static_cast<eng::Node*>(currentCharacter_.get()) : occupant.get();
    // With no mover nothing is scheduled and the continuation is not called, so callers make sure
    // of the occupant first.
    if (!mover) return;
    // The run makes the whole move at once when the action starts; the delay after it gives the
    // animation its time before the continuation checks the outcome.
    mover->runAction(eng::Sequence::create(eng::CallFunc::create([this, player, occupant] {
                                               RunEvents events = view_.run().move();
                                               view_.push();
                                               if (player) {
                                                   playPlayerMove(events);
                                               } else {
                                                   playOccupantMove(events);
                                               }
                                           }),
                                           eng::DelayTime::create(t),
                                           eng::CallFunc::create(std::move(then))));
}

// True means the exchange is decided and the caller must stop. A death without a revival offer is
// not stored here because gameOver does so; the other two decided cases ask for the store before
// the scene goes on.
bool GameScene::handleVerdict(const DungeonRun::Check& check, bool firstCheck) {
    switch (check.verdict) {
        case DungeonRun::DEATH:
            if (check.revivalOffered) {
                storeRun("Exchange");
                showRevivalLayer();
            } else {
                // The exchange's rows are stored with the run's end.
                gameOver(GAMEOVER_DEATH);
            }
            return true;
        case DungeonRun::CLEAR:
            storeRun("Exchange");
            createReward();
            if (firstCheck) currentCharacter_->updateSkillCard(currentCharacter_.get(), nullptr);
            return true;
        default:
            return false;
    }
}

void GameScene::fightFirstCheck(bool /*playerActed*/, Card* /*card*/) {
    // Called from a delayed action, so the scene may have begun to leave or lost its run in the
    // meantime.
    if (leaving_ || !view_.hasRun()) return;
    // The account's diamonds are copied into the run just before the check, whose answer also says
    // whether a revival is offered.
    view_.run().editState().diamonds = Account::getInstance()->getDiamond();
    DungeonRun::Check check = view_.run().firstCheck();
    view_.push();
    playEvents(check.events);
    // The occupant moved first and the room is decided (a death, or its own
    // poison): the card dropped for the player's move goes back into the row.
    bool decided = check.verdict == DungeonRun::DEATH || check.verdict == DungeonRun::CLEAR;
    // Done before the verdict is handled, as that may end the run or pay the room. With the player
    // first the card has already been played, and with key -1 there was none, so the row stays as
    // it is.
    if (decided && !view_.run().isPlayerFirst() && view_.run().getExchangeCard() >= 0) layOutRow();
    if (handleVerdict(check, true)) return;
    if (check.verdict != DungeonRun::GO_ON || !currentDungeonClass_) return;
    nextMove([this] { fightSecondCheck(); });
}

// Closes the exchange: no further move is scheduled, and an undecided one is stored here.
void GameScene::fightSecondCheck() {
    if (leaving_ || !view_.hasRun()) return;
    view_.run().editState().diamonds = Account::getInstance()->getDiamond();
    DungeonRun::Check check = view_.run().secondCheck();
    view_.push();
    playEvents(check.events);
    if (handleVerdict(check, false)) return;
    storeRun("Exchange");
}

bool GameScene::useActiveSkill(const SkillActive* skill) {
    if (!skill || !view_.hasRun() || !currentCharacter_) return false;
    // The worn gear that carries the skill; a skill of none acts as one would.
    int place = -1;
    // Skills are compared by pointer and the search does not stop at a match, so the last place
    // wins: with the same skill at places 0 and 2, place becomes 2.
    for (int p = 0; p < RunFighter::GEAR_PLACES; ++p) {
        const Gear* gear = RunSnapshot::gearAt(currentCharacter_.get(), p);
        if (gear && gear->getTurnSkill() == skill) place = p;
    }
    view_.pull();
    RunEvents events;
    DungeonRun::SkillResult result =
        place >= 0 ? view_.run().useActive(place, events)
                   : view_.run().useSkill(skill->getType(), skill->getStat(), -1, events);
    view_.push();
    playEvents(events);
    if (result != DungeonRun::SKILL_REFUSED) storeRun("Active skill");
    // The reward waits for the skill's picture. createReward pays an occupant once, so it does no
    // harm if the room was paid during the delay.
    if (result == DungeonRun::SKILL_FINISHED) {
        // Run on the scene itself: it stops with the scene.
        runAction(eng::Sequence::create(eng::DelayTime::create(ActiveSkillUse::kRewardDelay),
                                        eng::CallFunc::create([this] { createReward(); })));
    }
    return result != DungeonRun::SKILL_REFUSED;
}

// ---- What the run answers, shown ---------------------------------------------------------

Character* GameScene::fighterOf(int side) const {
    // Gives null for an empty room or an occupant that is not a Monster, so callers test the
    // result.
    if (side == RunEvent::PLAYER) return currentCharacter_.get();
    return dynamic_cast<Monster*>(currentDungeonClass_.get());
}

// Shows one event at once. Kinds without a case are passed over: THROWN and TOOL_USED steer
// playPlayerMove, and HAND_RETURNED is handled by endRunOnScene.
void GameScene::playSideEvent(const RunEvent& e) {
    RegionClass* player = currentCharacter_.get();
    switch (e.kind) {
        case RunEvent::HP_SHOWN:
            if (Character* c = fighterOf(e.side)) c->statUpdateAction(CHARACTER_TAG_LABEL_HP, e.amount);
            break;
        case RunEvent::REFRESHED:
            if (Character* c = fighterOf(e.side)) c->updateInformation();
            break;
        case RunEvent::WORN:
            if (Character* c = fighterOf(e.side)) {
                Card* held = e.hand == RunFighter::LEFT ? c->getLeftHand() : c->getRightHand();
                if (held) held->selfConvertSlotSprite();
            }
            break;
        case RunEvent::SHUFFLED:
            player->cardSorting(currentDungeonClass_.get());
            break;
        case RunEvent::GEAR_TURNED:
            for (Gear* gear : player->getWornGear())
                if (gear->getTurnSkill()) gear->updateTurn();
            break;
        case RunEvent::SKILLS_SHOWN:
            player->updateSkillCard(player, nullptr);
            break;
        case RunEvent::TURN_ENDED:
            if (Character* c = fighterOf(e.side)) {
                c->updateInformation();
                c->updateEffect();
            }
            break;
        case RunEvent::BROKEN:
            if (Card* card = view_.cardOf(e.card))
                card->runAction(eng::Sequence::create(eng::FadeOut::create(0.3f), eng::RemoveSelf::create()));
            break;
        // Updates the one gear at the event's place, where GEAR_TURNED goes through all worn gear
        // with a turn skill. The cast is needed because gearAt gives a const pointer.
        case RunEvent::PASS_USED:
            if (auto* gear = const_cast<Gear*>(RunSnapshot::gearAt(player, e.place))) gear->updateTurn();
            break;
        case RunEvent::HAND_TOOL_USED:
            if (Card* card = view_.cardOf(e.card)) card->selfConvertSlotSprite();
            break;
        case RunEvent::ACTIVE_USED: {
            // Heights follow the screen, and the cast to int drops fractions. With h 2400 and r 80
            // the heal picture sits at 2400 - 1920 + 265 - 80 = 665, the other at 1563.
            float h = screenHeight_;
            float r = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
            if (e.amount == ACTIVE_HEAL) {
                player->updateInformation();
                callBattleEffect("skill/first_aid.png",
                                 eng::Vec2(540, static_cast<float>(static_cast<int>(h - 1920 + 265 - r))),
                                 false);
            } else {
                callBattleEffect("ui/battle_effect/normal.png",
                                 eng::Vec2(540, static_cast<float>(static_cast<int>(h - 1920 + 1163 - r))),
                                 true);
            }
            break;
        }
        default:
            break;
    }
}

void GameScene::playEvents(const RunEvents& events) {
    for (const RunEvent& e : events) playSideEvent(e);
}

// CardUse gets two callbacks: one finds the card for a run's key, the other hands an event back to
// playSideEvent.
void GameScene::playCardUse(const RunEvents& events) {
    CardUse::showUseBetweenRooms(
        events, currentCharacter_.get(), [this](int key) { return view_.cardOf(key); },
        [this](const RunEvent& e) { playSideEvent(e); });
}

void GameScene::playPlayerMove(const RunEvents& events) {
    RegionClass* player = currentCharacter_.get();
    eng::RefPtr<DungeonClass> occupant = currentDungeonClass_;
    // One THROWN or TOOL_USED anywhere in the list makes the move a card use; otherwise the
    // character's own Action gets the list.
    bool cardUsed = false;
    for (const RunEvent& e : events)
        cardUsed = cardUsed || e.kind == RunEvent::THROWN || e.kind == RunEvent::TOOL_USED;
    if (!cardUsed) {
        // The plain blow (nothing at all against an event).
        player->Action(occupant.get(), events);
        return;
    }
    CardUse::showUseOnRoom(
        events, player, occupant.get(), [this](int key) { return view_.cardOf(key); },
        [this](const RunEvent& e) { playSideEvent(e); });
}

// Looks up the occupant when the move is played, not when it was scheduled; if it has gone by
// then, nothing is shown.
void GameScene::playOccupantMove(const RunEvents& events) {
    // The occupant shows its own turn (a monster's blow, an event's spring and what it did to the hands).
    if (DungeonClass* occupant = currentDungeonClass_.get())
        occupant->Action(currentCharacter_.get(), events);
}
