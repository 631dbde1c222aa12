#pragma once

#include "engine/RefPtr.h"
#include "shop/Shop.h"

#include <string>
#include <vector>

class CustomSprite;
class Gear;

// The shop's words about a cart, as texts tests read without the screen:
// the bill of a side's cart (one line per kind), the words of its lines, and
// the gear of a cart that the chosen adventurer cannot wear with the question
// asked before it is bought. The shop screen shows them.
class ShopBill {
public:
    // The bill of a side's cart, one line per kind, each ending in a line break.
    static std::string billText(Shop* shop, ShopSelector side,
                                const std::vector<eng::RefPtr<CustomSprite>>& cart);
    // The word of a card pack's bill line by its pack type.
    static std::string packWord(int packType);
    static std::string cardWord(int cardType);
    // The gear of a cart that an adventurer of the class cannot wear, and the
    // question asked before such gear is bought.
    static std::vector<Gear*> unwearableGear(const std::vector<eng::RefPtr<CustomSprite>>& cart,
                                             int classType);
    static std::string unwearableQuestion(const std::vector<Gear*>& gear, int classType);
};
