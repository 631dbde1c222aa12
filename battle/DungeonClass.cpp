/*
 * Pays a cleared occupant as separate gold pieces, one for each count of its virtual rewardCount,
 * leaving out a piece that could not be built.
 */
#include "battle/DungeonClass.h"

#include "battle/Gold.h"

eng::RefPtr<Gold> DungeonClass::rewardCard(DungeonClass*) {
    return Gold::create(1);
}

std::vector<eng::RefPtr<CustomSprite>> DungeonClass::rewardCards(DungeonClass* dc) {
    std::vector<eng::RefPtr<CustomSprite>> rewards;
    if (!dc) return rewards;
    int count = dc->rewardCount();
    for (int i = 0; i < count; ++i) {
        eng::RefPtr<Gold> gold = rewardCard(dc);
        if (gold) rewards.push_back(gold);
    }
    return rewards;
}
