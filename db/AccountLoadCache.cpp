/*
 * Looks up by id what the account load has already read; a miss adds no entry and gives null or a
 * shared empty list.
 */
#include "db/AccountLoadCache.h"

AccountLoadCache::AccountLoadCache() = default;
AccountLoadCache::~AccountLoadCache() = default;

const AccountLoadCache::CardParts* AccountLoadCache::findCard(int cardId) const {
    auto it = cards_.find(cardId);
    return it == cards_.end() ? nullptr : &it->second;
}

const AccountLoadCache::GearPassives* AccountLoadCache::findGear(int gearId) const {
    auto it = gears_.find(gearId);
    return it == gears_.end() ? nullptr : &it->second;
}

const std::vector<eng::RefPtr<eng::Ref>>& AccountLoadCache::ownedOf(int kind, int inventoryId) const {
    // Static because a reference is returned: both kinds of miss need a vector that outlives the
    // call.
    static const std::vector<eng::RefPtr<eng::Ref>> none;
    auto byKind = owned_.find(kind);
    if (byKind == owned_.end()) return none;
    auto rows = byKind->second.find(inventoryId);
    return rows == byKind->second.end() ? none : rows->second;
}
