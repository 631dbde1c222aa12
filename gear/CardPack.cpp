/*
 * Builds sealed pack sprites and holds the tables that tie a pack type to its picture and its
 * reward kinds. The type picks a set of reward bits, getRewardKinds splits that set, and
 * getCardTypeOfReward maps each bit to a card type. Opening a pack is handed to the current
 * ObjectLoader.
 */
#include "gear/CardPack.h"

#include "cards/Card.h"
#include "db/ObjectLoader.h"

eng::RefPtr<CardPack> CardPack::createCardPack(int id, int refID, PackType type) {
    auto pack = eng::makeRef<CardPack>(id, refID, type);
    // An unknown type has an empty path and is turned away before any image is loaded, so callers
    // must expect null.
    if (pack->imagePath_.empty() || !pack->initWithFile(pack->imagePath_)) return nullptr;
    return pack;
}

eng::RefPtr<CardPack> CardPack::createCardPack(const CardPack* pack) {
    if (!pack) return nullptr;
    // The copy is rebuilt from id, refID and type, so a reward case or image path changed through
    // a setter is not carried over.
    return createCardPack(pack->id_, pack->refID_, pack->type_);
}

// The reward case and the picture path are worked out from the type only here; a later setType
// leaves both as they are.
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
            // The reward values are single bits, so they combine with OR: 2 | 8 | 16 = 26.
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
    // Tests the bits in a fixed order from low to high: case 26 gives 2, 8, 16, and case 0 gives
    // an empty list.
    for (int bit :
         {PACK_REWARD_GOLD, PACK_REWARD_FOOD, PACK_REWARD_TOOL, PACK_REWARD_SKILL, PACK_REWARD_WEAPON})
        if (rewardCase & bit) kinds.push_back(bit);
    return kinds;
}

int CardPack::getCardTypeOfReward(int kind) {
    switch (kind) {
        case PACK_REWARD_FOOD:
            return CARD_FOOD;
        case PACK_REWARD_TOOL:
            return CARD_TOOL;
        case PACK_REWARD_SKILL:
            return CARD_SKILL;
        case PACK_REWARD_WEAPON:
            return CARD_GEAR;
        // Gold lands here too, as it is a coin and not a card; callers have to tell it apart by
        // its kind.
        default:
            return 0;
    }
}

std::vector<eng::RefPtr<CustomSprite>> CardPack::openCardPack(CardPack* pack) {
    return ObjectLoader::getCurrent()->openCardPack(pack);
}
