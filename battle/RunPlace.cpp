/*
 * Converts live game objects into the plain state a run starts from. ofStage() and ofTower() fill
 * in the place and load what its rooms draw from into the caller's catalog; takeAdventurer() then
 * adds the cards and the player to such a state. The state keeps IDs, levels and flags for the
 * place, not pointers to the stage or its monsters.
 */
#include "battle/RunPlace.h"

#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "battle/RunCatalogLoader.h"
#include "battle/RunSnapshot.h"
#include "battle/TowerLadder.h"
#include "gear/CardPack.h"
#include "world/Dungeon.h"
#include "world/Stage.h"

RunState RunPlace::ofStage(Dungeon* dungeon, Stage* stage, RunCatalog& catalog, sqlite3* connection) {
    RunState place;
    place.place = RunState::DUNGEON;
    // Without a stage the state has just its place set, and the catalog is left as it was.
    if (!stage) return place;
    place.dungeonID = dungeon ? dungeon->getID() : -1;
    place.stageRefID = stage->getRefID();
    place.stageTypeID = stage->getStageTypeID();
    place.lastFloor = stage->getLastFloor();
    place.stageCleared = stage->isClear();
    if (Monster* boss = stage->getBossMonster()) {
        place.hasBoss = true;
        place.boss = {boss->getRefID(), boss->getLevel()};
    }
    place.clearPackID = stage->getClearReward() ? stage->getClearReward()->getRefID() : -1;
    for (const eng::RefPtr<Monster>& m : stage->getMonsters())
        if (m) place.stageMonsters.push_back({m->getRefID(), m->getLevel()});
    RunCatalogLoader loader(connection);
    for (const RunCatalog::MonsterKey& key : place.stageMonsters) loader.loadMonster(catalog, key);
    // The boss is held apart from the stage's monsters, so it needs its own load.
    if (place.hasBoss) loader.loadMonster(catalog, place.boss);
    loader.loadEvents(catalog, place.stageTypeID);
    return place;
}

RunState RunPlace::ofTower(int record, RunCatalog& catalog, sqlite3* connection) {
    RunState place;
    place.place = RunState::TOWER;
    place.startFloor = TowerLadder::startFloor(record);
    RunCatalogLoader(connection).loadTower(catalog);
    return place;
}

// Replaces the deck, the player and the key counter. With no adventurer the deck ends up empty and
// the rest is untouched.
void RunPlace::takeAdventurer(RunState& state, RegionClass* adventurer) {
    state.deck.clear();
    if (!adventurer) return;
    int key = 0;
    for (const std::vector<eng::RefPtr<Card>>* list :
         {&adventurer->getDeck(), &adventurer->getGearCards(), &adventurer->getSkillCards(),
          &adventurer->getToolCards(), &adventurer->getFoodCards()})
        for (const eng::RefPtr<Card>& card : *list)
            if (card) state.deck.push_back(RunSnapshot::card(card.get(), key++));
    // Hand keys follow the deck's, and an empty hand uses none: after 12 deck cards (0 to 11) the
    // left hand gets 12 and the right 13, or the right gets 12 if the left is empty. Swapping
    // these two lines would change the keys.
    int left = adventurer->getLeftHand() ? key++ : -1;
    int right = adventurer->getRightHand() ? key++ : -1;
    state.player = RunSnapshot::fighter(adventurer, left, right);
    state.playerID = adventurer->getID();
    // The first unused key, so a card added later can take it without clashing.
    state.nextCardKey = key;
}
