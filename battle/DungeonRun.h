#pragma once

#include "battle/ExchangeResolver.h"
#include "battle/RunCatalog.h"
#include "battle/RunEvent.h"
#include "battle/RunRandom.h"
#include "battle/RunState.h"

#include <vector>

// One dungeon run as a model of its rules, without pictures or frames: a
// stage of a dungeon (or a daily dungeon), a block of the infinity tower, or
// the tutorial's scripted rooms. It holds the run's state and random source
// and offers what the player can do, each answering what happened as events
// in order:
//   between rooms   equip or eat a card (equip), send one to the back
//                   (cycle), walk on (walkOn, then arrive once the occupant
//                   is in its place)
//   in a room       strike or throw a card: an exchange, played move by move
//                   (beginExchange, move, firstCheck, move,
//                   secondCheck) so that a screen can pace it, or whole
//                   (playExchange)
//   after a room    payRoom (the pickups), collect each, roomPaid
//   after a death   revive, or finish
//   any time        useActive (a worn gear's charged skill), leave
// The battle scenes drive it step by step at their animations' pace; the
// simulator drives it whole. The rows it changes wait in takeWrites for the
// caller to store as one unit per player action. The dictionary rows it draws
// occupants from come from the catalog, which must outlive the run.
class DungeonRun {
public:
    enum Phase {
        BETWEEN_ROOMS,  // no occupant: free actions, or walk on
        WALKING,        // walked on; the occupant is not yet in its place
        IN_ROOM,        // an occupant to strike, or one done and waiting to be paid
        EXCHANGE,       // moves under way
        PAYING,         // the room's pickups are on their way
        REVIVAL,        // dead, the revival offered
        OVER,           // the run has ended (getState().outcome)
    };
    enum Verdict { GO_ON, DEATH, CLEAR, DONE };

    // One pickup of a cleared room. Packs of the last room (a first clear's,
    // a tower block's) are held and stored with the run's end.
    struct Pickup {
        enum Kind { GOLD, CARD_PACK, GEAR_PACK, CARD_REWARD };
        Kind kind = GOLD;
        int refID = -1;
        bool held = false;
    };
    struct Walk {
        bool floorChange = false;
        bool lastRoom = false;
        bool emptyRoom = false;  // no occupant could be built: the way on stays open
        RunEvents events;
    };
    struct Arrival {
        bool exchangeStarted = false;  // a pass skill or a held tool acts on the event: play the exchange
        bool cleared = false;          // a meeting passive finished the monster
        RunEvents events;
    };
    struct Check {
        Verdict verdict = DONE;
        bool revivalOffered = false;  // DEATH: the revival may be bought
        RunEvents events;
    };

    DungeonRun(const RunState& state, const RunCatalog* catalog, RunRandom random);

    // The run's start: full hit points, the deck shuffled when it was put
    // together for the run (else kept in its order), the turn skills of the
    // worn gear at 0, the counters at the start, the next room's occupant.
    void start(bool shuffleDeck);

    const RunState& getState() const { return state_; }
    // For the callers that set a run up by hand (the screens' setters, tests).
    RunState& editState() { return state_; }
    RunRandom& getRandom() { return random_; }
    const RunRandom& getRandom() const { return random_; }
    Phase getPhase() const { return phase_; }
    bool isOver() const { return phase_ == OVER; }

    // ---- Between rooms ------------------------------------------------------
    // Whether the card may go into a hand now (not food at full health).
    bool mayEquip(int cardKey) const;
    // Into the hand (food is eaten) for a free action; empty when refused.
    RunEvents equip(int cardKey, int hand);
    // To the back of the deck for a free action; empty when refused.
    RunEvents cycle(int cardKey);
    // No occupant and no free action left: the run walks on.
    bool shouldWalkOn() const { return !state_.current && state_.actionCount == 0; }
    // Walks on; refused while a walk, a move, a payment or the revival is
    // under way. The screens offer it between rooms; walked on from a room
    // whose occupant still stands, the occupant is left behind unpaid.
    Walk walkOn();
    // The occupant is in its place: a pass skill or a held tool on an event,
    // the meeting passives on a monster.
    Arrival arrive();
    // Replaces the occupant prepared for the next room.
    void setNextOccupant(const RunOccupant& occupant);

    // ---- The exchange, move by move --------------------------------------------
    // Starts an exchange with a card of the row thrown at the room (-1: a
    // plain blow): the order is drawn and the gear charges a turn. Answers
    // whether the adventurer moves first; false when no exchange can start.
    bool beginExchange(int cardKey, RunEvents& events);
    bool isPlayerFirst() const { return exchange_.playerFirst; }
    // The card of the row the exchange throws (-1: a plain blow).
    int getExchangeCard() const { return exchange_.card; }
    // Whether the coming move is the adventurer's.
    bool isPlayerToMove() const;
    // Seconds the coming move takes, as the state is now.
    float moveTime() const;
    // The coming move; then firstCheck after the first and secondCheck after the second.
    RunEvents move();
    Check firstCheck();
    Check secondCheck();
    // The order alone, as the exchange would draw it (for the tests of the draw).
    bool decideOrder(int cardKey);
    // The same for a card the run may not hold (nullptr: a plain blow).
    bool decideOrder(const RunCard* card);

    // ---- After a room ------------------------------------------------------------
    // Whether the room's occupant is done and not paid yet.
    bool isRewardDue() const;
    // The cleared room's pickups (none due: empty and no change); the
    // adventurer's effects go and the room is empty.
    std::vector<Pickup> payRoom(RunEvents& events);
    // A pickup arrived: gold goes to the run's gold.
    void collect(const Pickup& pickup);
    // The room is paid: two free actions, or the run's end after the last room.
    bool roomPaid();

    // ---- Death and the end -----------------------------------------------------------
    bool offersRevival() const;
    RunEvents revive();
    // Ends the run: after a death (or a clear) the hands go back to the deck
    // and it is shuffled; after a death the effects and the occupant go. The
    // tutorial's clear ends it as it stands.
    RunEvents finish(RunState::Outcome outcome);
    // The player leaves the run (the exit question): nothing is paid.
    void leave();

    // ---- Any time ---------------------------------------------------------------------
    // The charged active skill of the worn gear at the place (0-5); the
    // charge goes back to 0 (spent for nothing when refused). Answers whether
    // it acted and whether it finished the room's monster.
    enum SkillResult { SKILL_REFUSED, SKILL_USED, SKILL_FINISHED };
    SkillResult useActive(int place, RunEvents& events);
    // A skill of the kind and amount acting as a worn gear's would (place -1:
    // of no worn gear); the damage kinds need a living monster in the room.
    SkillResult useSkill(Active_type type, int stat, int place, RunEvents& events);
    // One more turn of charge (the tutorial's strikes give one).
    void extraGearTurn(RunEvents& events);

    // The save rows changed since the last call, in order.
    std::vector<RunWrite> takeWrites();

    // ---- Whole actions --------------------------------------------------------------
    // The exchange to its end; a cleared room is paid and, without a
    // revival, a death ends the run.
    Verdict playExchange(int cardKey, RunEvents& events);
    // Walks on and arrives, playing what the arrival starts.
    void walkIn(RunEvents& events);
    // Pays the room whole: every pickup collected.
    void settleRoom(RunEvents& events);
    // The revival bought or refused.
    void decideRevival(bool buy, RunEvents& events);

    // ---- Rules ---------------------------------------------------------------------------
    // Whether a cleared room pays the stage's clear pack instead of gold.
    static bool paysClearPack(int roomCount, int lastFloor, bool stageClear, bool hasClearPack);
    static constexpr int REVIVAL_PRICE = 5;

private:
    ExchangeResolver::Context context(RunEvents& events);
    // The occupant of a room ahead.
    std::optional<RunOccupant> createOccupant(bool boss, bool forceMonster);
    std::optional<RunOccupant> monsterFor(const RunCatalog::MonsterKey& key);
    std::optional<RunOccupant> drawEvent(int stageTypeID);
    Check verdict(bool firstCheck, RunEvents events);
    void spendAction(RunEvents& events);

    struct Exchange {
        bool active = false;
        bool playerFirst = true;
        int card = -1;
        int moves = 0;  // moves made so far
    };

    RunState state_;
    const RunCatalog* catalog_;
    RunRandom random_;
    Phase phase_ = BETWEEN_ROOMS;
    Exchange exchange_;
    std::vector<RunWrite> writes_;
};
