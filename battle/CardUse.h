#pragma once

#include "battle/RunEvent.h"
#include "cards/Card.h"

#include "engine/FiniteTimeAction.h"
#include "engine/RefPtr.h"

#include <functional>
#include <string>
#include <vector>

class Character;
class DungeonClass;
class RegionClass;

// The battle's side of using a card (Card::UsingCard), as it is shown:
// equipping into a hand, eating, cycling a card to the back of the deck
// between rooms, using a tool on a dungeon event, and throwing or casting a
// card at a monster. The run's rules decide each use (ExchangeResolver);
// this shows what they answered: the card's departure up and out of the row,
// its hit on the room or the adventurer, the effect's markers and floating
// number, the faces rebuilt, the sounds. In a battle the scene's own run
// makes the use (BattleEffectHost::useCardInRun); a card used where no battle holds it
// (a fighter set up on its own) is resolved on the spot, its rows written at
// once.
class CardUse {
public:
    // What one throw at a monster did, for the tests of the rule on fighters.
    struct ThrowOutcome {
        Character* effectTarget = nullptr;   // who received the status effect (or would have)
        EffectType newEffect = EFFECT_NONE;  // the effect created, none when a stun was extended
        int effectStat = 0;
        bool stunExtended = false;
    };

    // The throw's rules on two fighters as they stand, the card's count
    // changed as the throw changes it; nothing is drawn or written.
    static ThrowOutcome applyThrow(Card* card, Character* player, Character* monster);
    // Whether a card may go into a hand now: a hand part, no occupant, and
    // not food while the adventurer is at full health.
    static bool canEquip(const Card* card, const Character* player, bool hasOccupant);
    // The hit picture of a throw type, and whether it is shown at the player.
    static std::string hitPicture(const Card* card, bool& atPlayer);
    // The floating-number tag of a stat effect (0 for the others) and its sign.
    static int effectLabelTag(EffectType type);
    static bool isUpEffect(EffectType type);

    // The flow of Card::UsingCard.
    static void use(Card* card, RegionClass* player, DungeonClass* dc, UsingOption option);

    using CardOf = std::function<Card*(int key)>;
    using Other = std::function<void(const RunEvent&)>;
    // Shows a use between rooms (into a hand, eaten, to the back); the other
    // events (the gear's charge) go to `other`.
    static void showUseBetweenRooms(const RunEvents& events, RegionClass* player, const CardOf& cardOf,
                                    const Other& other);
    // Shows a card used on the room (a tool on an event, a throw at a monster).
    static void showUseOnRoom(const RunEvents& events, RegionClass* player, DungeonClass* dc,
                              const CardOf& cardOf, const Other& other);

    // Puts a card's picture back to rest: no action running, full opacity,
    // no scale or tilt, not parked off screen, not faded as unpickable.
    static void resetLook(Card* card);

    // The departure of a card toward the room: up and out in 0.5 s, the row
    // re-laid, parked at (2000, 2000), unpickable, full opacity again.
    static void appendDeparture(std::vector<eng::RefPtr<eng::FiniteTimeAction>>& sequence, Card* card,
                                RegionClass* player, DungeonClass* dc);
};
