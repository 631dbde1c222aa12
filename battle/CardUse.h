#pragma once

#include "cards/Card.h"

#include "engine/FiniteTimeAction.h"
#include "engine/RefPtr.h"

#include <string>
#include <vector>

class Character;
class DungeonClass;
class RegionClass;

// The battle's side of using a card (Card::UsingCard): equipping into a
// hand, eating, cycling a card to the back of the deck between rooms, using
// a tool on a dungeon event, and throwing or casting a card at a monster.
// The rule arithmetic is in the plain functions below (they change the
// fighters and the card and report what happened, drawing nothing); the
// flow around them moves the card, shows the hit, and writes every change of
// the card's count (or its destruction) to TB_DECK at once.
class CardUse {
public:
    // What one throw at a monster did, for the animation and the tests.
    struct ThrowOutcome {
        int amount = 0;                      // int(A), the levelled amount with its sample
        Character* effectTarget = nullptr;   // who received the status effect (or would have)
        EffectType newEffect = EFFECT_NONE;  // the effect created, none when a stun was extended
        int effectStat = 0;
        bool stunExtended = false;
        bool countChanged = false;  // a thrown item's wear or charge
    };

    // The throw's rules on the fighters: the amount against its target, the
    // 2001 rule, the status effect (a second stun adds its turns), a thrown
    // item's wear or charge. Nothing is drawn or written.
    static ThrowOutcome applyThrow(Card* card, Character* player, Character* monster);
    // Food into a hand: the player's hit points grow by the food's phy.
    static void applyFood(Card* card, Character* player);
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

    // The card's save row after a change of its count: updated while it
    // lasts, deleted once it is used up or broken.
    static void storeCount(Card* card);
    static void storeDestroyed(Card* card);

    // Puts a card's picture back to rest: no action running, full opacity,
    // no scale or tilt, not parked off screen, not faded as unpickable.
    static void resetLook(Card* card);

    // The departure of a card toward the room: up and out in 0.5 s, the row
    // re-laid, parked at (2000, 2000), unpickable, full opacity again.
    static void appendDeparture(std::vector<eng::RefPtr<eng::FiniteTimeAction>>& sequence, Card* card,
                                RegionClass* player, DungeonClass* dc);

private:
    static void useOnRoom(Card* card, RegionClass* player, DungeonClass* dc);
    static void useInHand(Card* card, RegionClass* player, DungeonClass* dc, UsingOption option);
    static void returnHandToDeck(RegionClass* player, bool left);
};
