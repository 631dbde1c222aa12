#include "gear/CardPack.h"

#include "battle/Gold.h"
#include "cards/Card.h"
#include "db/DatabaseManager.h"

#include "engine/Random.h"

#include <algorithm>
#include <random>

eng::RefPtr<CardPack> CardPack::createCardPack(int id, int refID, PackType type) {
    auto pack = eng::makeRef<CardPack>(id, refID, type);
    if (pack->imagePath_.empty() || !pack->initWithFile(pack->imagePath_)) return nullptr;
    return pack;
}

eng::RefPtr<CardPack> CardPack::createCardPack(const CardPack* pack) {
    if (!pack) return nullptr;
    return createCardPack(pack->id_, pack->refID_, pack->type_);
}

CardPack::CardPack(int id, int refID, PackType type)
    : id_(id),
      refID_(refID),
      rewardCase_(getRewardCaseOf(type)),
      type_(type),
      imagePath_(getImagePathOf(type)) {}

int CardPack::getRewardCaseOf(int type) {
    switch (type) {
        case PACK_WEAPON:
            return PACK_REWARD_WEAPON;
        case PACK_SKILL:
            return PACK_REWARD_SKILL;
        case PACK_POTION:
            return PACK_REWARD_FOOD;
        case PACK_REWARD:
            return PACK_REWARD_FOOD | PACK_REWARD_SKILL | PACK_REWARD_WEAPON;
        case PACK_ALL:
            return PACK_REWARD_GOLD | PACK_REWARD_FOOD | PACK_REWARD_TOOL | PACK_REWARD_SKILL |
                   PACK_REWARD_WEAPON;
        case PACK_TOOL:
            return PACK_REWARD_TOOL;
        default:
            return 0;
    }
}

std::string CardPack::getImagePathOf(int type) {
    switch (type) {
        case PACK_WEAPON:
            return "cardpack/weapon.png";
        case PACK_SKILL:
            return "cardpack/skill.png";
        case PACK_POTION:
            return "cardpack/potion.png";
        case PACK_REWARD:
            return "cardpack/reward.png";
        case PACK_ALL:
            return "cardpack/all.png";
        case PACK_TOOL:
            return "cardpack/tool.png";
        default:
            return "";
    }
}

std::vector<int> CardPack::getRewardKinds(int rewardCase) {
    std::vector<int> kinds;
    for (int bit :
         {PACK_REWARD_GOLD, PACK_REWARD_FOOD, PACK_REWARD_TOOL, PACK_REWARD_SKILL, PACK_REWARD_WEAPON})
        if (rewardCase & bit) kinds.push_back(bit);
    return kinds;
}

namespace {

int cardTypeOfReward(int kind) {
    switch (kind) {
        case PACK_REWARD_FOOD:
            return CARD_FOOD;
        case PACK_REWARD_TOOL:
            return CARD_TOOL;
        case PACK_REWARD_SKILL:
            return CARD_SKILL;
        case PACK_REWARD_WEAPON:
            return CARD_GEAR;
        default:
            return 0;
    }
}

}  // namespace

std::vector<eng::RefPtr<CustomSprite>> CardPack::openCardPack(CardPack* pack) {
    std::vector<eng::RefPtr<CustomSprite>> result;
    if (!pack) return result;
    std::vector<int> kinds = getRewardKinds(pack->getRewardCase());
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<eng::RefPtr<CustomSprite>> candidates;
        for (int kind : kinds) {
            if (kind == PACK_REWARD_GOLD) {
                if (auto gold = Gold::create(1)) candidates.push_back(gold);
                continue;
            }
            if (auto card = DatabaseManager::getInstance()->getRandomCardSelect(cardTypeOfReward(kind)))
                candidates.push_back(card);
        }
        if (candidates.empty()) continue;
        std::mt19937 generator(eng::Random::deviceSeed());
        std::shuffle(candidates.begin(), candidates.end(), generator);
        result.push_back(candidates.front());
    }
    return result;
}
