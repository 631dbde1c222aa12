#pragma once

#include "engine/RefPtr.h"

#include <optional>
#include <string>
#include <vector>

class Card;
class Dungeon;
class Monster;
class Quest;
class Stage;
class CardPack;
class CustomSprite;
class Gear;
class GearPack;

// The reads a game object needs to build other objects, answered by the
// storage layer: the pack draws, the acquisition of a gear (a read and its
// rows), a monster's weapons and gear, the dungeons of a field map and the
// stages and monsters of a dungeon, the quests the player has accepted. The
// database manager implements it
// (the SQL lives there); objects reach it only through getCurrent(), so that
// their own entry points (CardPack::openCardPack, GearPack::openGearPack,
// Gear::acquire, Monster::loadWeapon, Monster::loadGear, FieldMap::loadDungeon,
// Dungeon::initDungeon, Stage::loadIndexKey) keep their names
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

    // The dungeons of a field map's dungeon query (ID, NAME, PATH_IMG, POS_X,
    // POS_Y, HIDDEN) with its values for the text's places, built once the
    // query has finished and appended; false with the result code when the
    // query fails (nothing appended).
    virtual bool selectDungeons(const std::string& sql, const std::vector<int>& values,
                                std::vector<eng::RefPtr<Dungeon>>& dungeons, int& resultCode) = 0;
    // A dungeon's stages with their progress, in stage order; the first
    // visit creates the progress rows, all locked. None when the query fails.
    virtual std::optional<std::vector<eng::RefPtr<Stage>>> loadDungeonStages(int dungeonID) = 0;
    // The monsters that appear in a stage (dictionary monsters at their level).
    virtual std::vector<eng::RefPtr<Monster>> selectStageMonsters(int stageRefID) = 0;
    // The dungeon of today's daily slot, -1 when there is none.
    virtual int getDailyDungeonID() = 0;
    // The quests the player has accepted (the account's list).
    virtual const std::vector<eng::RefPtr<Quest>>& getAcceptedQuests() = 0;

    // The one injection point: the loader set last, or the default one when
    // none is set. Not owned; set nullptr to go back.
    static ObjectLoader* getCurrent();
    static void setCurrent(ObjectLoader* loader);
    // The default is asked for at each call, so that it may be made on first
    // use; the game's database manager hands itself down here, which keeps
    // this interface free of it.
    using Source = ObjectLoader* (*)();
    static void setDefaultSource(Source source);

private:
    static ObjectLoader* current_;
    static Source defaultSource_;
};
