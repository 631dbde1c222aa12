// The deck rows the town's deck-setting page writes.
#include "cards/Card.h"
#include "db/DatabaseManager.h"

#include "engine/Log.h"

#include <string>

bool DatabaseManager::insertDeck(Card* card, int playableId) {
    // A negative id marks a card that cannot serve as a row key. The null test comes first so that
    // getID() is not called on a missing card.
    if (!card || card->getID() < 0) {
        eng::log("insert Error! Chack Request : %d", static_cast<int>(DECK));
        ++writeFailures_;  // a row that was meant to be written and is not
        return false;
    }
    // The card's getID() becomes the row's key and getRefID() the link to TB_CARD. The closing 0
    // is EQUIP, so loadingRegion will load the row as a deck card, not a held one.
    std::string sql =
        std::string("insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) ") +
        "values (" + std::to_string(card->getID()) + ", " + std::to_string(card->getCount()) + ", " +
        std::to_string(card->getLevel()) + ", " + std::to_string(playableId) + ", " +
        std::to_string(card->getRefID()) + ", " + std::to_string(card->getPriority()) + ", 0)";
    if (executeWrite(sql)) {
        eng::log("Successed insert Type : Deck");
        return true;
    }
    eng::log("error code : %d, error msg : %s", lastResultCode_, lastErrorMessage_.c_str());
    return false;
}

// Turns the character's held cards back into deck cards in the table; regions in memory are
// untouched. With nothing held, the update matches no row, which SQLite still counts as success.
bool DatabaseManager::releaseHands(int playableId) {
    if (executeWrite("update TB_DECK set EQUIP=0 where EQUIP=1 and PLAYABLE_ID=" +
                     std::to_string(playableId)))
        return true;
    eng::log("error code : %d, error msg : %s", lastResultCode_, lastErrorMessage_.c_str());
    return false;
}
