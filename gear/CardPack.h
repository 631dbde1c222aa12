#pragma once

#include "cards/CustomSprite.h"

#include "engine/RefPtr.h"

#include <string>
#include <vector>

// The kind of a card pack (TB_CARDPACK.TYPE). 3 and every other value are
// no pack: no picture and nothing inside.
enum PackType : int {
    PACK_WEAPON = 0,  // reward case 16, "cardpack/weapon.png"
    PACK_SKILL = 1,   // 8, "cardpack/skill.png"
    PACK_POTION = 2,  // 2, "cardpack/potion.png"
    PACK_REWARD = 4,  // 26, "cardpack/reward.png"
    PACK_ALL = 5,     // 31, "cardpack/all.png"
    PACK_TOOL = 6,    // 4, "cardpack/tool.png"
};

// The reward kinds of a pack, in the order its candidates are built.
enum PackReward : int {
    PACK_REWARD_GOLD = 1,     // one gold coin
    PACK_REWARD_FOOD = 2,     // a random food or potion card
    PACK_REWARD_TOOL = 4,     // a random tool card
    PACK_REWARD_SKILL = 8,    // a random skill card
    PACK_REWARD_WEAPON = 16,  // a random hand-held card
};

// A sealed card pack the player collects and opens in town: three items, each
// drawn from the pack's reward kinds (a card of a card type, or a gold coin).
// An owned pack has its TB_INVEN_CARDPACK id, a dictionary pack -1.
class CardPack : public CustomSprite {
public:
    // Empty when the pack type has no picture.
    static eng::RefPtr<CardPack> createCardPack(int id, int refID, PackType type);
    static eng::RefPtr<CardPack> createCardPack(const CardPack* pack);

    CardPack(int id, int refID, PackType type);

    int getDetailType() const override { return 1; }

    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    int getRefID() const { return refID_; }
    void setRefID(int id) { refID_ = id; }
    int getRewardCase() const { return rewardCase_; }
    void setRewardCase(int rewardCase) { rewardCase_ = rewardCase; }
    PackType getType() const { return type_; }
    void setType(PackType type) { type_ = type; }
    const std::string& getImagePath() const { return imagePath_; }
    void setImagePath(const std::string& path) { imagePath_ = path; }

    static int getRewardCaseOf(int type);
    static std::string getImagePathOf(int type);
    // The reward kinds a case names, in candidate order.
    static std::vector<int> getRewardKinds(int rewardCase);

    // The card type a reward kind draws (0 for gold and unknown kinds).
    static int getCardTypeOfReward(int kind);

    // A pack gives this many items.
    static constexpr int ITEM_COUNT = 3;
    // Three reward sprites (cards and gold coins) in draw order, drawn by
    // the storage layer (ObjectLoader::openCardPack).
    static std::vector<eng::RefPtr<CustomSprite>> openCardPack(CardPack* pack);

private:
    int id_ = -1;
    int refID_ = -1;
    int rewardCase_ = 0;
    PackType type_ = PACK_WEAPON;
    std::string imagePath_;
};
