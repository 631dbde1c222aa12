/*
 * Drives a run as a state machine over phase_ and state_, leaving the card and combat rules to
 * ExchangeResolver. walkOn brings the prepared occupant in and prepares the one after it, arrive
 * lets gear and tools react, and an exchange goes beginExchange, move, firstCheck, move,
 * secondCheck. A cleared room goes through payRoom, collect and roomPaid, and finish or leave
 * closes the run. Calls made in the wrong phase mostly return an empty result and change nothing.
 * The functions at the end chain these steps into whole actions, collecting the events in order.
 */
#include "battle/DungeonRun.h"

#include "battle/TowerLadder.h"
#include "gear/PassiveTrigger.h"

#include "engine/Log.h"

namespace {

RunEvent event(RunEvent::Kind kind, int side = RunEvent::PLAYER) {
    RunEvent e;
    e.kind = kind;
    e.side = side;
    return e;
}

void append(RunEvents& to, const RunEvents& from) {
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

DungeonRun::DungeonRun(const RunState& state, const RunCatalog* catalog, RunRandom random)
    : state_(state), catalog_(catalog), random_(random) {
    // A run taken up from its state stands at rest: between rooms, in a
    // room, before the revival's choice, or over.
    if (state_.outcome != RunState::PLAYING) {
        phase_ = OVER;
    } else if (state_.current) {
        // A dead player who can still buy a revival is put back before that choice; without the
        // offer the phase is IN_ROOM, the same as verdict leaves it after a death.
        phase_ = state_.player.isDead() && offersRevival() ? REVIVAL : IN_ROOM;
    } else {
        phase_ = BETWEEN_ROOMS;
    }
}

// Ties the resolver to this run's state, random source and pending writes. The events go into the
// list passed in, so that list has to outlive the context.
ExchangeResolver::Context DungeonRun::context(RunEvents& events) {
    return ExchangeResolver::Context{state_, random_, events, writes_};
}

// ---- Rules ------------------------------------------------------------------------------

bool DungeonRun::paysClearPack(int roomCount, int lastFloor, bool stageClear, bool hasClearPack) {
    // The count is compared for equality, so the pack belongs to the closing room of the last
    // floor and to a stage not cleared before.
    return roomCount == lastFloor * TowerLadder::ROOMS_PER_FLOOR && !stageClear && hasClearPack;
}

// ---- The start ---------------------------------------------------------------------------

void DungeonRun::start(bool shuffleDeck) {
    RunFighter& player = state_.player;
    player.hp = player.getTotalHp();
    if (shuffleDeck) {
        ExchangeResolver::shuffleDeck(state_, random_);
    } else {
        // Without a shuffle the priorities are numbered 0, 1, 2 and so on, in the order the deck
        // already has.
        for (size_t i = 0; i < state_.deck.size(); ++i) state_.deck[i].priority = static_cast<int>(i);
    }
    for (std::optional<RunGear>& g : player.gear)
        if (g && g->hasTurnSkill()) g->turn = 0;
    // The room and floor are set before createOccupant, because the tower works out its monster
    // level from the room number.
    state_.room = 1;
    state_.floor = state_.startFloor;
    state_.actionCount = 2;
    state_.gold = 0;
    state_.revivalUsed = false;
    state_.current.reset();
    state_.paid = false;
    state_.outcome = RunState::PLAYING;
    // The occupant made here is for room 2; room 1 is where the player starts, without one. The
    // tutorial takes its rooms from scriptedRooms in walkOn instead.
    if (state_.place != RunState::TUTORIAL) state_.next = createOccupant(false, false);
    phase_ = BETWEEN_ROOMS;
}

// ---- Occupants -----------------------------------------------------------------------------

std::optional<RunOccupant> DungeonRun::monsterFor(const RunCatalog::MonsterKey& key) {
    // The catalogue entry is copied, so damage in battle does not reach the catalogue. The copy
    // gets its own serial; an unknown key or a missing catalogue gives nothing and uses no serial
    // up.
    const RunOccupant* found = catalog_ ? catalog_->findMonster(key) : nullptr;
    if (!found) return std::nullopt;
    RunOccupant monster = *found;
    monster.serial = state_.nextSerial++;
    return monster;
}

std::optional<RunOccupant> DungeonRun::drawEvent(int stageTypeID) {
    const std::vector<RunOccupant>* events = catalog_ ? catalog_->findEvents(stageTypeID) : nullptr;
    // A missing or empty list is passed on as a count of 0, and a negative pick means there was
    // nothing to draw. It must be tested before the index is cast to size_t.
    int pick = random_.pickByRandomOrder(events ? static_cast<int>(events->size()) : 0);
    if (pick < 0) {
        eng::log("하아......");
        return std::nullopt;
    }
    RunOccupant drawn = (*events)[static_cast<size_t>(pick)];
    drawn.serial = state_.nextSerial++;
    // The drawn copy starts unsprung and not overcome, whatever the catalogue entry holds.
    drawn.overcome = false;
    drawn.sprung = false;
    return drawn;
}

// Chooses the occupant by place. The tower flips a coin between event and monster; the dungeon
// tries the boss when asked, then a stage monster, then an event. nullopt means the room will
// stand empty, which walkOn reports as emptyRoom.
std::optional<RunOccupant> DungeonRun::createOccupant(bool boss, bool forceMonster) {
    switch (state_.place) {
        case RunState::TUTORIAL:
            return std::nullopt;
        case RunState::TOWER: {
            // forceMonster is tested first, so a forced monster takes no coin flip from the random
            // sequence.
            if (!forceMonster && random_.randomInt(0, 1) == 1) return drawEvent(0);
            // The level of the floor the occupant will stand on: that of the room after the one entered.
            int level = TowerLadder::towerLevel(TowerLadder::floorOfRoom(state_.startFloor, state_.room + 1));
            const std::vector<RunCatalog::MonsterKey>* keys =
                catalog_ ? catalog_->findTowerMonsters(level) : nullptr;
            int pick = random_.pickByRandomOrder(keys ? static_cast<int>(keys->size()) : 0);
            if (pick < 0) return std::nullopt;
            return monsterFor((*keys)[static_cast<size_t>(pick)]);
        }
        case RunState::DUNGEON:
        default:
            break;
    }
    if (boss) {
        if (std::optional<RunOccupant> monster = monsterFor(state_.boss)) return monster;
        eng::log("The boss could not be built; a stage monster takes its room");
        // With the boss missing, the even chance of an event is switched off so that its room
        // still gets a fight where the stage has monsters.
        forceMonster = true;
    }
    const std::vector<RunCatalog::MonsterKey>& monsters = state_.stageMonsters;
    // A roll of 1 to 50 out of 100 gives a monster. The roll comes before forceMonster in the
    // test, so it is drawn even when its result does not matter. An empty monster list, or a key
    // the catalogue lacks, falls through to an event, even when a monster was forced.
    if ((random_.randomInt(1, 100) <= 50 || forceMonster) && !monsters.empty()) {
        int pick = random_.randomInt(0, static_cast<int>(monsters.size()) - 1);
        if (std::optional<RunOccupant> monster = monsterFor(monsters[static_cast<size_t>(pick)]))
            return monster;
    }
    return drawEvent(state_.stageTypeID);
}

void DungeonRun::setNextOccupant(const RunOccupant& occupant) {
    state_.next = occupant;
    // The fresh serial replaces whatever the given occupant carried, so placing the same occupant
    // twice gives two different serials.
    state_.next->serial = state_.nextSerial++;
}

// ---- Between rooms -----------------------------------------------------------------------------

bool DungeonRun::mayEquip(int cardKey) const {
    const RunCard* card = state_.findDeckCard(cardKey);
    return card && ExchangeResolver::canEquip(state_, *card);
}

// The price of a successful action between rooms: the gear gains a turn, one action is used up and
// the run's total of actions grows. Call it after the action has succeeded, as equip and cycle do,
// so that a refused one costs nothing.
void DungeonRun::spendAction(RunEvents& events) {
    ExchangeResolver::Context c = context(events);
    ExchangeResolver::addGearTurn(c);
    --state_.actionCount;
    ++state_.actions;
}

RunEvents DungeonRun::equip(int cardKey, int hand) {
    RunEvents events;
    if (phase_ != BETWEEN_ROOMS) return events;
    ExchangeResolver::Context c = context(events);
    if (!ExchangeResolver::useInHand(c, cardKey, hand)) return events;
    spendAction(events);
    return events;
}

RunEvents DungeonRun::cycle(int cardKey) {
    RunEvents events;
    if (phase_ != BETWEEN_ROOMS || state_.actionCount < 1) return events;
    ExchangeResolver::Context c = context(events);
    if (!ExchangeResolver::cycle(c, cardKey)) return events;
    spendAction(events);
    return events;
}

// Leaves the present room and enters the next. The order matters: the floor change is read from
// the old room number, the prepared occupant moves in, the number goes up, and then the following
// occupant is made. A refused walk returns a default Walk and leaves the phase alone, which walkIn
// uses to detect it.
DungeonRun::Walk DungeonRun::walkOn() {
    Walk walk;
    if (phase_ != BETWEEN_ROOMS && phase_ != IN_ROOM) return walk;
    if (state_.place == RunState::TUTORIAL) {
        if (state_.scriptedRooms.empty()) return walk;
        state_.next = state_.scriptedRooms.front();
        state_.scriptedRooms.erase(state_.scriptedRooms.begin());
    }
    // A count of -1 keeps cycle from running until roomPaid grants two actions again.
    state_.actionCount = -1;
    ++state_.actions;
    ExchangeResolver::Context c = context(walk.events);
    ExchangeResolver::addGearTurn(c);
    // Tested before room is incremented, so the floor goes up when its last room is left behind.
    walk.floorChange = state_.room % TowerLadder::ROOMS_PER_FLOOR == 0;
    if (walk.floorChange) ++state_.floor;

    state_.current = std::move(state_.next);
    // Moving out of an optional leaves it engaged, so it has to be reset by hand; otherwise a room
    // with nothing prepared after it would still seem to have a next occupant.
    state_.next.reset();
    state_.paid = false;
    // b is the room being left. On leaving room 4, room becomes 5, the occupant moved in stands in
    // room 5, and the one made below is for room 6, which is why createOccupant looks at room + 1.
    int b = state_.room;
    ++state_.room;
    switch (state_.place) {
        case RunState::DUNGEON:
            // Kind 2 asks for the boss, or for a forced monster when the stage has no boss or was
            // cleared before; kind 1 asks for an ordinary draw; other kinds leave next empty.
            switch (TowerLadder::preparedKind(b, state_.roomsInRun())) {
                case 2: {
                    bool boss = !state_.stageCleared && state_.hasBoss;
                    state_.next = createOccupant(boss, !boss);
                    break;
                }
                case 1:
                    state_.next = createOccupant(false, false);
                    break;
                default:
                    break;
            }
            break;
        case RunState::TOWER:
            switch (TowerLadder::preparedKind(b)) {
                case 2:
                    state_.next = createOccupant(false, true);
                    break;
                case 1:
                    state_.next = createOccupant(false, false);
                    break;
                default:
                    break;
            }
            break;
        case RunState::TUTORIAL:
            break;
    }
    walk.lastRoom = state_.place == RunState::TUTORIAL ? state_.scriptedRooms.empty() : state_.isLastRoom();
    // An empty room cannot be entered through arrive, which wants an occupant. The caller goes
    // straight to roomPaid, which accepts WALKING for this case.
    walk.emptyRoom = !state_.current;
    if (walk.emptyRoom) eng::log("Room %d has no occupant; the way on stays open", state_.room);
    phase_ = WALKING;
    return walk;
}

// Settles what happens on sight of the occupant. An event may be overcome by a gear skill, or
// failing that by a held tool, and then its exchange starts by itself; a monster sets off the
// meeting triggers. If an event meets neither, it waits until the caller begins an exchange.
// Tutorial rooms skip all of this.
DungeonRun::Arrival DungeonRun::arrive() {
    Arrival arrival;
    if (phase_ != WALKING || !state_.current) return arrival;
    phase_ = IN_ROOM;
    if (state_.place == RunState::TUTORIAL) return arrival;
    ExchangeResolver::Context c = context(arrival.events);
    RunOccupant& room = *state_.current;
    RunFighter& player = state_.player;
    if (room.isEvent()) {
        // A charged pass skill of the worn gear, looked for head, body, shoulder, then the artifacts.
        for (int place : {0, 2, 1, 3, 4, 5}) {
            std::optional<RunGear>& g = player.gear[static_cast<size_t>(place)];
            if (!g || g->skillKind != SKILL_PASS || !g->isRunnable() || g->passTarget != room.eventRefID)
                continue;
            room.overcome = true;
            // The charge is spent and the function returns at the first match, so one skill is
            // used and a matching tool in hand is kept.
            g->turn = -1;
            RunEvent used = event(RunEvent::PASS_USED);
            used.place = place;
            arrival.events.push_back(used);
            arrival.exchangeStarted = beginExchange(-1, arrival.events);
            return arrival;
        }
        // A matching tool held in a hand.
        for (int hand : {RunFighter::LEFT, RunFighter::RIGHT}) {
            // The left hand is looked at first; with a matching tool in both, the right one keeps
            // its count.
            RunCard* held = player.hand(hand);
            if (!held || held->type != CARD_TOOL || held->refID != room.toolKey) continue;
            held->subCount(1);
            // The charge is spent in the save as well; a used-up tool's row
            // goes with the hand clean-up after the move.
            if (!held->isDestroyed() && held->id >= 0)
                writes_.push_back({RunWrite::UPDATE, held->key, held->id});
            room.overcome = true;
            RunEvent used = event(RunEvent::HAND_TOOL_USED);
            used.hand = hand;
            used.card = held->key;
            arrival.events.push_back(used);
            arrival.exchangeStarted = beginExchange(-1, arrival.events);
            return arrival;
        }
        return arrival;
    }
    if (room.fighter.isDead()) return arrival;
    // Comparing the id as well as the room matters: a stage monster standing in for a boss that
    // could not be built sets off the ordinary meeting trigger, unless it shares the boss's
    // baseID.
    bool meetsBoss = state_.place == RunState::DUNGEON && state_.hasBoss && state_.isLastRoom() &&
                     room.fighter.refID == state_.boss.baseID;
    ExchangeResolver::runTriggers(c, RunEvent::PLAYER, meetsBoss ? TRIGGER_MEET_BOSS : TRIGGER_MEET_ENEMY);
    // A trigger may finish the monster on sight.
    arrival.cleared = state_.current && state_.current->isClear();
    return arrival;
}

// ---- The exchange ----------------------------------------------------------------------------------

bool DungeonRun::decideOrder(int cardKey) {
    // A negative key means an attack without a card. A key not found in the deck is treated the
    // same way here, whereas beginExchange refuses it.
    return decideOrder(cardKey >= 0 ? state_.findDeckCard(cardKey) : nullptr);
}

bool DungeonRun::decideOrder(const RunCard* card) {
    // These events are dropped: the caller gets the order as an answer and no exchange is begun.
    RunEvents events;
    ExchangeResolver::Context c = context(events);
    return ExchangeResolver::decideOrder(c, card);
}

// Opens an exchange with a deck card, or with a plain attack for -1. A refusal comes before
// exchange_ is touched. The order of moves is fixed before the gear gains its turn, so that turn
// cannot alter who goes first.
bool DungeonRun::beginExchange(int cardKey, RunEvents& events) {
    if (!state_.current || (phase_ != IN_ROOM && phase_ != WALKING)) return false;
    const RunCard* card = cardKey >= 0 ? state_.findDeckCard(cardKey) : nullptr;
    if (cardKey >= 0 && !card) return false;
    ExchangeResolver::Context c = context(events);
    exchange_ = Exchange{};
    exchange_.active = true;
    exchange_.card = cardKey;
    exchange_.playerFirst = ExchangeResolver::decideOrder(c, card);
    ExchangeResolver::addGearTurn(c);
    ++state_.actions;
    phase_ = EXCHANGE;
    return true;
}

bool DungeonRun::isPlayerToMove() const {
    // With the player first, move 0 gives true == true and move 1 gives false == true, so the
    // occupant follows. With the occupant first, the two answers swap.
    return (exchange_.moves == 0) == exchange_.playerFirst;
}

// Ask for the time before calling move: move advances the counter, and the answer then concerns
// the other side.
float DungeonRun::moveTime() const {
    if (!exchange_.active) return 0.0f;
    if (isPlayerToMove()) {
        const RunCard* card = exchange_.card >= 0 ? state_.findDeckCard(exchange_.card) : nullptr;
        return ExchangeResolver::playerMoveTime(state_, card);
    }
    return ExchangeResolver::occupantMoveTime(state_);
}

RunEvents DungeonRun::move() {
    RunEvents events;
    // A third move is refused, as is one after a check has closed the exchange. Between the two
    // moves the caller must run firstCheck, because move itself does not look at whether somebody
    // has died.
    if (!exchange_.active || exchange_.moves >= 2) return events;
    ExchangeResolver::Context c = context(events);
    if (isPlayerToMove()) {
        if (exchange_.card >= 0) {
            ExchangeResolver::useOnRoom(c, exchange_.card);
        } else {
            ExchangeResolver::playerAttack(c);
        }
    } else {
        ExchangeResolver::occupantTurn(c);
    }
    ++exchange_.moves;
    return events;
}

bool DungeonRun::offersRevival() const {
    return !state_.revivalUsed && state_.place != RunState::TUTORIAL && state_.diamonds >= REVIVAL_PRICE;
}

// Decides how things stand after a move. Death and clear close the exchange here; GO_ON and DONE
// leave it open, and secondCheck closes it after the turn's end. The events passed in come back in
// the result with the outcome added last.
DungeonRun::Check DungeonRun::verdict(bool first, RunEvents events) {
    Check check;
    check.events = std::move(events);
    // The player's death is tested first, so when both sides fall it counts as a death. The beaten
    // occupant stays in the room, and decideRevival can still pay for it after a revival.
    if (state_.player.isDead()) {
        check.verdict = DEATH;
        check.revivalOffered = offersRevival();
        exchange_.active = false;
        // With no revival on offer the run is not ended here; the caller has to call finish.
        phase_ = check.revivalOffered ? REVIVAL : IN_ROOM;
        check.events.push_back(event(RunEvent::DIED));
        return check;
    }
    if (state_.current && state_.current->isClear()) {
        check.verdict = CLEAR;
        exchange_.active = false;
        phase_ = IN_ROOM;
        check.events.push_back(event(RunEvent::KILLED, RunEvent::OCCUPANT));
        return check;
    }
    check.verdict = first ? GO_ON : DONE;
    return check;
}

DungeonRun::Check DungeonRun::firstCheck() {
    RunEvents events;
    if (!exchange_.active || exchange_.moves != 1) return Check{};
    ExchangeResolver::Context c = context(events);
    // Broken hand cards are removed before the verdict, so their events come ahead of DIED or
    // KILLED.
    ExchangeResolver::removeBrokenHands(c);
    return verdict(true, std::move(events));
}

DungeonRun::Check DungeonRun::secondCheck() {
    RunEvents events;
    if (!exchange_.active || exchange_.moves != 2) return Check{};
    ExchangeResolver::Context c = context(events);
    ExchangeResolver::removeBrokenHands(c);
    Check check = verdict(false, std::move(events));
    if (check.verdict != DONE) return check;
    RunEvents end;
    ExchangeResolver::Context e = context(end);
    // Remembered before endTurn runs, since its effects may change the room. A monster's room is
    // judged a second time afterwards, which is how a death or kill at the turn's end is noticed.
    bool monster = state_.current && state_.current->isMonster();
    ExchangeResolver::endTurn(e);
    append(check.events, end);
    if (monster) {
        // The passives at the turn's end may decide the room.
        Check after = verdict(false, std::move(check.events));
        if (after.verdict != DONE) return after;
        check.events = std::move(after.events);
    }
    check.events.push_back(event(RunEvent::SKILLS_SHOWN));
    exchange_.active = false;
    phase_ = IN_ROOM;
    check.verdict = DONE;
    return check;
}

// ---- After a room --------------------------------------------------------------------------------------

bool DungeonRun::isRewardDue() const {
    // payRoom does not ask whether the occupant is beaten, so a caller that does not know it
    // already should ask here first.
    return state_.current && !state_.paid && state_.current->isClear();
}

// Lists what the room pays and closes it. Packs are put into heldPacks right here, but gold counts
// only once its pickup goes through collect, so dropping the returned list loses the gold. Paying
// a second time gives an empty list.
std::vector<DungeonRun::Pickup> DungeonRun::payRoom(RunEvents& events) {
    std::vector<Pickup> pickups;
    if (!state_.current || state_.paid) return pickups;
    ExchangeResolver::Context c = context(events);
    auto gold = [&](int n) {
        for (int i = 0; i < n; ++i) pickups.push_back(Pickup{Pickup::GOLD, -1, false});
    };
    switch (state_.place) {
        case RunState::DUNGEON:
            if (paysClearPack(state_.room, state_.lastFloor, state_.stageCleared, state_.clearPackID >= 0)) {
                pickups.push_back(Pickup{Pickup::CARD_PACK, state_.clearPackID, true});
                state_.heldPacks.push_back({RunCatalog::Reward::CARD_PACK, state_.clearPackID});
            } else {
                gold(ExchangeResolver::rewardCount(c, *state_.current));
            }
            break;
        case RunState::TOWER:
            if (state_.room == TowerLadder::ROOMS_PER_RUN) {
                // The block's rewards; a block without any ends the run at once.
                const std::vector<RunCatalog::Reward>* block =
                    catalog_ ? catalog_->findTowerRewards(state_.floor / 5) : nullptr;
                if (block) {
                    for (const RunCatalog::Reward& reward : *block) {
                        switch (reward.kind) {
                            case RunCatalog::Reward::CARD_PACK:
                                pickups.push_back(Pickup{Pickup::CARD_PACK, reward.refID, true});
                                state_.heldPacks.push_back({reward.kind, reward.refID});
                                break;
                            case RunCatalog::Reward::GEAR_PACK:
                                pickups.push_back(Pickup{Pickup::GEAR_PACK, reward.refID, true});
                                state_.heldPacks.push_back({reward.kind, reward.refID});
                                break;
                            case RunCatalog::Reward::CARD:
                                pickups.push_back(Pickup{Pickup::CARD_REWARD, reward.refID, false});
                                break;
                        }
                    }
                }
            } else {
                gold(ExchangeResolver::rewardCount(c, *state_.current));
            }
            break;
        case RunState::TUTORIAL:
            gold(ExchangeResolver::rewardCount(c, *state_.current));
            break;
    }
    state_.paid = true;
    state_.player.effects.clear();
    events.push_back(event(RunEvent::EFFECTS_CLEARED));
    // The occupant goes last, because the gold count above is worked out from it.
    state_.current.reset();
    phase_ = PAYING;
    return pickups;
}

void DungeonRun::collect(const Pickup& pickup) {
    if (pickup.kind == Pickup::GOLD) ++state_.gold;
}

// True means the run has no room left and the caller must call finish; the phase is then left as
// it was. False means two new actions between rooms, or a call in the wrong phase.
bool DungeonRun::roomPaid() {
    if (phase_ != PAYING && phase_ != WALKING) return false;
    bool last = state_.place == RunState::TUTORIAL ? state_.scriptedRooms.empty() && !state_.next
                                                   : state_.isLastRoom();
    if (last) return true;
    state_.actionCount = 2;
    phase_ = BETWEEN_ROOMS;
    return false;
}

// ---- Death and the end ------------------------------------------------------------------------------------

RunEvents DungeonRun::revive() {
    RunEvents events;
    if (phase_ != REVIVAL) return events;
    state_.revivalUsed = true;
    state_.player.hp = state_.player.getTotalHp();
    state_.diamonds -= REVIVAL_PRICE;
    events.push_back(event(RunEvent::REVIVED));
    phase_ = IN_ROOM;
    return events;
}

RunEvents DungeonRun::finish(RunState::Outcome outcome) {
    RunEvents events;
    // The first ending stands: a later finish or leave does not change the outcome.
    if (phase_ == OVER) return events;
    bool death = outcome == RunState::DIED;
    if (death) {
        state_.player.effects.clear();
        events.push_back(event(RunEvent::EFFECTS_CLEARED));
        state_.current.reset();
    }
    // A completed tutorial keeps its hand cards and deck order; other endings that come through
    // here put the hands back.
    if (death || state_.place != RunState::TUTORIAL) {
        RunFighter& player = state_.player;
        for (int hand : {RunFighter::LEFT, RunFighter::RIGHT}) {
            if (!player.hand(hand)) continue;
            RunEvent e = event(RunEvent::HAND_RETURNED);
            e.hand = hand;
            e.card = player.hand(hand)->key;
            // The key is read for the event before the card is moved out, and the hand is reset
            // because a moved-from optional still counts as full. Both hands are back before the
            // shuffle, so those cards are shuffled too.
            state_.deck.push_back(std::move(*player.hands[static_cast<size_t>(hand)]));
            player.hands[static_cast<size_t>(hand)].reset();
            events.push_back(e);
        }
        ExchangeResolver::shuffleDeck(state_, random_);
        events.push_back(event(RunEvent::SHUFFLED));
    }
    state_.outcome = outcome;
    exchange_.active = false;
    phase_ = OVER;
    return events;
}

// Unlike finish, this leaves the hand cards, the deck order and the room's occupant as they are,
// and reports no events.
void DungeonRun::leave() {
    if (phase_ == OVER) return;
    state_.player.effects.clear();
    state_.outcome = RunState::LEFT;
    exchange_.active = false;
    phase_ = OVER;
}

// ---- Any time
// ----------------------------------------------------------------------------------------------

DungeonRun::SkillResult DungeonRun::useActive(int place, RunEvents& events) {
    if (place < 0 || place >= RunFighter::GEAR_PLACES) return SKILL_REFUSED;
    std::optional<RunGear>& g = state_.player.gear[static_cast<size_t>(place)];
    if (!g || g->skillKind != SKILL_ACTIVE) return SKILL_REFUSED;
    g->turn = 0;
    return useSkill(g->activeType, g->activeStat, place, events);
}

// Applies an active skill outside the exchange. Attacks are refused without a living monster.
// SKILL_FINISHED tells the caller that the monster fell; the room is not paid here.
DungeonRun::SkillResult DungeonRun::useSkill(Active_type type, int stat, int place, RunEvents& events) {
    RunEvent used = event(RunEvent::ACTIVE_USED);
    used.place = place;
    used.amount = type;
    switch (type) {
        case ACTIVE_SHUFFLE:
            ExchangeResolver::shuffleDeck(state_, random_);
            // A shuffle is reported as SHUFFLED alone, without the ACTIVE_USED event the other
            // skills add.
            events.push_back(event(RunEvent::SHUFFLED));
            return SKILL_USED;
        case ACTIVE_PHYSICAL:
        case ACTIVE_MAGICAL:
        case ACTIVE_PIERCE: {
            RunFighter* monster = ExchangeResolver::fighterOf(state_, RunEvent::OCCUPANT);
            if (!monster || monster->isDead()) return SKILL_REFUSED;
            if (type == ACTIVE_PHYSICAL) monster->subHp(stat, 0);
            if (type == ACTIVE_MAGICAL) monster->subHp(0, stat);
            // The target's whole defence is added to the blow to make up for it: strength 5
            // against a defence of 3 is passed on as 8.
            if (type == ACTIVE_PIERCE) monster->subHp(stat + monster->getTotalDef(), 0);
            events.push_back(used);
            return monster->isDead() ? SKILL_FINISHED : SKILL_USED;
        }
        case ACTIVE_HEAL:
            state_.player.addHp(stat);
            events.push_back(used);
            return SKILL_USED;
        default:
            return SKILL_REFUSED;
    }
}

// The gear gains a turn without an action being spent or counted, unlike in spendAction.
void DungeonRun::extraGearTurn(RunEvents& events) {
    ExchangeResolver::Context c = context(events);
    ExchangeResolver::addGearTurn(c);
}

std::vector<RunWrite> DungeonRun::takeWrites() {
    std::vector<RunWrite> out;
    // The swap empties the pending list, so a write is handed out once and the next call returns
    // just what came after.
    out.swap(writes_);
    return out;
}

// ---- Whole actions
// --------------------------------------------------------------------------------------------

DungeonRun::Verdict DungeonRun::playExchange(int cardKey, RunEvents& events) {
    if (!beginExchange(cardKey, events)) return DONE;
    append(events, move());
    Check check = firstCheck();
    append(events, check.events);
    if (check.verdict == GO_ON) {
        append(events, move());
        check = secondCheck();
        append(events, check.events);
    }
    switch (check.verdict) {
        case CLEAR:
            settleRoom(events);
            break;
        case DEATH:
            if (!check.revivalOffered) append(events, finish(RunState::DIED));
            break;
        default:
            break;
    }
    return check.verdict;
}

void DungeonRun::settleRoom(RunEvents& events) {
    // payRoom sets the PAYING phase that roomPaid requires, so the two cannot change places.
    for (const Pickup& pickup : payRoom(events)) collect(pickup);
    if (roomPaid()) append(events, finish(RunState::CLEARED));
}

// Walks into the next room and plays what happens there unprompted. It stops when the player has a
// choice to make: in a room whose exchange has not begun, after an undecided exchange, or before a
// revival.
void DungeonRun::walkIn(RunEvents& events) {
    Walk walk = walkOn();
    append(events, walk.events);
    if (phase_ != WALKING) return;
    if (walk.emptyRoom) {
        if (roomPaid()) append(events, finish(RunState::CLEARED));
        return;
    }
    Arrival arrival = arrive();
    append(events, arrival.events);
    if (arrival.cleared) {
        settleRoom(events);
        return;
    }
    if (!arrival.exchangeStarted) return;
    // The exchange the arrival began, from its first move.
    append(events, move());
    Check check = firstCheck();
    append(events, check.events);
    if (check.verdict == GO_ON) {
        append(events, move());
        check = secondCheck();
        append(events, check.events);
    }
    if (check.verdict == CLEAR) settleRoom(events);
    if (check.verdict == DEATH && !check.revivalOffered) append(events, finish(RunState::DIED));
}

void DungeonRun::decideRevival(bool buy, RunEvents& events) {
    if (phase_ != REVIVAL) return;
    if (!buy) {
        append(events, finish(RunState::DIED));
        return;
    }
    append(events, revive());
    // When player and occupant fell in the same exchange, the room is already won, so the revived
    // player is paid and moves on instead of facing a beaten occupant.
    if (isRewardDue()) settleRoom(events);
}
