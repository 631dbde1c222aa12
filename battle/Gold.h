#pragma once

#include "cards/CustomSprite.h"

// A gold pickup: what a cleared room pays, one coin each, and the coin in a
// card pack. Its picture is the gold panel with the coin over it; collecting
// it adds its worth to the run's gold.
class Gold : public CustomSprite {
public:
    // Empty when the pictures cannot be loaded.
    static eng::RefPtr<Gold> create(int gold);

    int getDetailType() const override { return 4; }

    int getGold() const { return gold_; }
    void setGold(int gold) { gold_ = gold; }

private:
    Gold() = default;
    bool initGold(int gold);

    int gold_ = 0;
};
