#pragma once

#include "battle/RunEvent.h"
#include "battle/RunRandom.h"
#include "battle/RunState.h"

#include <vector>

class PassiveTrigger;

// A change a run makes to a card's save row: its count (and priority and
// level) rewritten, or the row deleted once the card is used up or broken.
struct RunWrite {
    enum Op { UPDATE = 0, REMOVE = 1 };
    Op op = UPDATE;
    int card = -1;  // the card's key
    int id = -1;    // its TB_DECK row
};

// The rules of a run's moves as plain functions over its state: who strikes
// first (speed, and a coin on equal speed), the adventurer's and the
// monsters' blows with their poison, bleeding and healing ticks and stuns, a
// card thrown or cast at the monster (its amount, the status effect, a
// second stun adding its turns, a thrown item's wear), a tool on an event,
// the events springing, the triggered passives of the gear (meeting an
// enemy, being attacked, the end of a turn), the wear and breakage of hand
// cards, the turn's end, the cards used between rooms (into a hand, eaten,
// sent to the back) and the gold a cleared room pays. Each reports what
// happened, in order, as events, and the save rows it changed; the draws
// come from the run's random source, in the order the game has always drawn
// them.
class ExchangeResolver {
public:
    struct Context {
        RunState& state;
        RunRandom& random;
        RunEvents& events;
        std::vector<RunWrite>& writes;
    };

    // ---- Order --------------------------------------------------------------
    // Whether the adventurer moves first: always with no monster or a card
    // thrown at the self; else the faster one, the coin (0 or 1) on equal speed.
    static bool playerMovesFirst(bool monsterRoom, bool throwSelf, int playerSpeed, int monsterSpeed,
                                 int coin);
    // The same for the room and the card (none: a plain blow), drawing the
    // coin when the speeds are equal.
    static bool decideOrder(Context& c, const RunCard* card);
    // Seconds the adventurer's move takes (the card's, or the plain blow's
    // with its ticks and stun), and the occupant's.
    static float playerMoveTime(const RunState& s, const RunCard* card);
    static float occupantMoveTime(const RunState& s);

    // ---- Blows ----------------------------------------------------------------
    // The adventurer's plain blow on the room's monster (nothing against an
    // event): its own ticks first; stunned, it only wobbles.
    static void playerAttack(Context& c);
    // The occupant's turn: a monster's ticks and blow (or wobble), or the event springing.
    static void occupantTurn(Context& c);
    // A card of the deck used on the room: a tool on an event, or a card
    // thrown or cast at a monster; the card goes to the back of the deck or,
    // used up or broken, out of it.
    static void useOnRoom(Context& c, int cardKey);
    // The ticks of a side's poison, bleeding and healing.
    static void applyTicks(Context& c, int side);

    // ---- Passives and wear ------------------------------------------------------
    // Fires the triggered passives of a side's worn gear that answer the condition.
    static void runTriggers(Context& c, int ownerSide, int condition);
    static void activateTrigger(Context& c, const PassiveTrigger& trigger, int ownerSide);
    // Wears a hand card of the kind by amount damage points; the hand worn, or -1.
    static int gearBreak(Context& c, int side, int amount, bool shield);
    // Broken or used-up hand cards leave the hands (their rows deleted).
    static void removeBrokenHands(Context& c);
    // The turn's end: the lasting effects of both sides lose a turn, the
    // turn-end passives fire (the adventurer's, then the monster's).
    static void endTurn(Context& c);

    // ---- Between rooms --------------------------------------------------------
    // Whether a card may go into a hand now: a hand part, no occupant, and
    // not food while the adventurer is at full health.
    static bool canEquip(const RunState& s, const RunCard& card);
    static bool mayHold(const Handable* hand, int hp, int totalHp, bool hasOccupant);
    // Into the hand (the card held there goes back to the deck first); food
    // is eaten instead. False (nothing done) for a card without a hand part
    // or with an occupant in the room.
    static bool useInHand(Context& c, int cardKey, int hand);
    // Sent to the back of the deck.
    static bool cycle(Context& c, int cardKey);
    // The worn gear's turn skills charge one turn.
    static void addGearTurn(Context& c);

    // ---- Rewards --------------------------------------------------------------
    // The gold pieces a cleared occupant pays (a monster draws its roll).
    static int rewardCount(Context& c, const RunOccupant& occupant);

    // The fighter of a side: the adventurer, or the room's monster (none for an event or an empty room).
    static RunFighter* fighterOf(RunState& s, int side);
    // Shuffles the deck as the game does: a Mersenne twister seeded by one draw.
    static void shuffleDeck(RunState& s, RunRandom& random);

private:
    static void writeCount(Context& c, const RunCard& card);
    static void writeRemoval(Context& c, const RunCard& card);
    static void takeFromDeck(RunState& s, int key, RunCard& out);
    static void eventSprings(Context& c);
    static void returnHandToDeck(Context& c, int hand);
};
