/*
 * Finds the owned card, changes its count and level in memory, then writes its row in a
 * transaction. If the commit fails, the old values are put back, so memory and store agree.
 */
#include "town/SkillLevelUp.h"

#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"

#include "engine/Log.h"

#include <climits>
#include <cmath>

// Doubles per level: level 1 costs 10 and level 4 costs 80. From level 29 on the product exceeds
// INT_MAX and is capped, since converting such a double to int is undefined.
int SkillLevelUp::cost(int level) {
    const double copies = 10.0 * std::pow(2.0, static_cast<double>(level - 1));
    return copies >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(copies);
}

SkillLevelUp::Result SkillLevelUp::run(int refID) {
    if (!db_ || !account_) return {NOT_OWNED, nullptr};
    // The owned card of the ref id and the kind of its row: the inventory
    // first, then the selected adventurer's skill deck.
    Card* owned = nullptr;
    // Must match where the card was found, because update uses it to choose the kind of row to
    // write.
    Request kind = CARD;
    for (const eng::RefPtr<Card>& card : account_->getInventoryCards())
        if (card && card->getRefID() == refID) {
            owned = card.get();
            break;
        }
    auto& regions = account_->getRegions();
    const int selected = account_->getSelectedCharacter();
    if (!owned && selected >= 0 && selected < static_cast<int>(regions.size()) && regions[selected]) {
        RegionClass* region = regions[selected].get();
        for (auto* list : {&region->getSkillCards(), &region->getDeck()})
            for (const eng::RefPtr<Card>& card : *list)
                if (!owned && card && card->getCardType() == CARD_SKILL && card->getRefID() == refID) {
                    owned = card.get();
                    kind = DECK;
                }
    }
    if (!owned) {
        eng::log("skill level up failed... check in the code.");
        return {NOT_OWNED, nullptr};
    }
    const int price = cost(owned->getLevel());
    if (owned->getCount() < price) {
        // Copies the card does not hold are not spent: no level for nothing.
        eng::log("skill level up refused: %d copies of %d", owned->getCount(), price);
        return {TOO_FEW, owned};
    }
    // Kept before the change, as the rollback below needs both.
    const int count = owned->getCount();
    const int level = owned->getLevel();
    owned->subCount(price);
    owned->levelUp();
    SaveTransaction action(db_, "Skill level up");
    db_->update(owned, kind, owned->getID());
    if (!action.commit()) {
        owned->setCount(count);
        owned->setLevel(level);
        return {NOT_SAVED, owned};
    }
    return {RAISED, owned};
}
