// The deck rows the town's deck-setting page writes.
#include "cards/Card.h"
#include "db/DatabaseManager.h"

#include "engine/Log.h"

#include <string>

// The card needs its row ID beforehand; one fresh from getRandomCardSelect still has -1 and is
// refused. EQUIP is fixed at 0, so the row loads as a deck card, not a held one.
bool DatabaseManager::insertDeck(Card* card, int playableId) {
    if (!card || card->getID() < 0) {
        eng::log("insert Error! Chack Request : %d", static_cast<int>(DECK));
        ++writeFailures_;  // a row that was meant to be written and is not
        return false;
    }
    if (executeWrite("insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) "
                     "values (?, ?, ?, ?, ?, ?, 0)",
                     {card->getID(), card->getCount(), card->getLevel(), playableId, card->getRefID(),
                      card->getPriority()})) {
        eng::log("Successed insert Type : Deck");
        return true;
    }
    eng::log("error code : %d, error msg : %s", lastResultCode_, lastErrorMessage_.c_str());
    return false;
}

// Moves the character's held cards back to the deck. PRIORITY is kept, so on the next load they
// sort among the deck cards by their old value.
bool DatabaseManager::releaseHands(int playableId) {
    if (executeWrite("update TB_DECK set EQUIP=0 where EQUIP=1 and PLAYABLE_ID=?", {playableId})) return true;
    eng::log("error code : %d, error msg : %s", lastResultCode_, lastErrorMessage_.c_str());
    return false;
}
