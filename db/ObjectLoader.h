#pragma once

#include "engine/RefPtr.h"

#include <vector>

class Card;
class CardPack;
class CustomSprite;
class Gear;
class GearPack;

// The reads a game object needs to build other objects, answered by the
// storage layer: the pack draws, the acquisition of a gear (a read and its
// rows), a monster's weapons and gear. The database manager implements it
// (the SQL lives there); objects reach it only through getCurrent(), so that
// their own entry points (CardPack::openCardPack, GearPack::openGearPack,
// Gear::acquire, Monster::loadWeapon, Monster::loadGear) keep their names
// while the objects stay free of the database. Tests may set a loader of
// their own.
class ObjectLoader {
public:
    virtual ~ObjectLoader() = default;

    // The three items of a card pack, in draw order.
    virtual std::vector<eng::RefPtr<CustomSprite>> openCardPack(CardPack* pack) = 0;
    // The pieces of a gear pack (dictionary gear, id -1) in draw order; the
    // opening is counted on the account and written.
    virtual std::vector<eng::RefPtr<Gear>> openGearPack(GearPack* pack) = 0;
    // A dictionary gear becomes the player's: id, rows, rolled bonuses, slot
    // panel, a place in the account's bag.
    virtual void acquireGear(Gear* gear) = 0;
    // The weapon cards and the gear of a monster of a dictionary id at a
    // level, in row order; empty when it has none or the query fails.
    virtual std::vector<eng::RefPtr<Card>> selectMonsterWeapons(int monsterRefID, int level) = 0;
    virtual std::vector<eng::RefPtr<Gear>> selectMonsterGear(int monsterRefID, int level) = 0;

    // The one injection point: the loader set last, or the game's database
    // manager when none is set. Not owned; set nullptr to go back.
    static ObjectLoader* getCurrent();
    static void setCurrent(ObjectLoader* loader);

private:
    static ObjectLoader* current_;
};
