#pragma once

#include "engine/Vec2.h"

#include <string>

namespace eng {
class Node;
}
class Card;
class RegionClass;
enum UsingOption : int;

// What the fighters ask of the battle screen around them: to show a hit
// picture at a place, with the screen shake when it is a hit, and to make
// the use of a card when its run holds the user. The battle scene
// implements it; a monster or the adventurer finds the nearest implementer
// among its ancestors (find), so that it works at any depth. A fighter with
// none above it (a gallery page, a rule test) shows nothing and uses its
// cards by itself.
class BattleEffectHost {
public:
    virtual ~BattleEffectHost();
    virtual void callBattleEffect(const std::string& picture, const eng::Vec2& position, bool hit) = 0;
    // The card's use by its user, made by the host's run; false when the
    // host runs none for that user (the caller then makes it).
    virtual bool useCardInRun(Card* /*card*/, RegionClass* /*user*/, UsingOption /*option*/) { return false; }

    // The nearest host among node and its ancestors, or none.
    static BattleEffectHost* find(eng::Node* node);
};
