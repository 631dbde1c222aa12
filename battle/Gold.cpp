/*
 * Builds the gold card from two pictures, the panel as its own texture and the coin as a child,
 * and returns empty when either is missing.
 */
#include "battle/Gold.h"

eng::RefPtr<Gold> Gold::create(int gold) {
    eng::RefPtr<Gold> piece(new Gold());
    if (!piece->initGold(gold)) return nullptr;
    return piece;
}

bool Gold::initGold(int gold) {
    gold_ = gold;
    if (!initWithFile("reward/panel_gold.png")) return false;
    setCascadeOpacityEnabled(true);
    eng::RefPtr<eng::Sprite> coin = eng::Sprite::create("reward/coin.png");
    if (!coin) return false;
    coin->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    coin->setPosition(0, 0);
    addChild(coin);
    return true;
}
