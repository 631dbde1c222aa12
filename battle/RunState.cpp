/*
 * Works out how many rooms a run has and finds deck cards by key, reading nothing but the run's
 * own values.
 */
#include "battle/RunState.h"

#include "battle/TowerLadder.h"

int RunState::roomsInRun() const {
    switch (place) {
        case TOWER:
            return TowerLadder::ROOMS_PER_RUN;
        // In room 2 with 3 occupants still to come the total is 5; an empty list makes the present
        // room the last.
        case TUTORIAL:
            return room + static_cast<int>(scriptedRooms.size());
        case DUNGEON:
        default:
            return lastFloor * TowerLadder::ROOMS_PER_FLOOR;
    }
}

RunCard* RunState::findDeckCard(int key) {
    for (RunCard& card : deck)
        if (card.key == key) return &card;
    return nullptr;
}

const RunCard* RunState::findDeckCard(int key) const {
    for (const RunCard& card : deck)
        if (card.key == key) return &card;
    return nullptr;
}

int RunState::deckIndexOf(int key) const {
    for (size_t i = 0; i < deck.size(); ++i)
        if (deck[i].key == key) return static_cast<int>(i);
    return -1;
}
