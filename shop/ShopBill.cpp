/*
 * Turns a cart into the texts the shop screen shows. The bill is built by walking the side's slots
 * in shelf order and checking which of their items are in the cart, so the order in which items
 * were taken does not matter. The gear warning works in two steps: unwearableGear picks the pieces
 * out of the cart, and unwearableQuestion names them. Nothing here changes the shop or the cart.
 */
#include "shop/ShopBill.h"

#include "cards/Card.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "shop/Shop.h"

#include <algorithm>

std::string ShopBill::packWord(int packType) {
    switch (packType) {
        case PACK_WEAPON:
            return "Weapon pack : ";
        case PACK_SKILL:
            return "Skill pack : ";
        case PACK_POTION:
            return "Potion pack : ";
        case PACK_REWARD:
            return "Reward pack : ";
        case PACK_ALL:
            return "Random pack : ";
        // Any type not listed above is billed as a tool pack.
        default:
            return "Tool pack : ";
    }
}

std::string ShopBill::cardWord(int cardType) {
    switch (cardType) {
        case CARD_GEAR:
            return "Weapon - ";
        case CARD_SKILL:
            return "Skill - ";
        case CARD_TOOL:
            return "Tool - ";
        // Any type not listed above, food included, reads as a potion.
        default:
            return "Potion - ";
    }
}

std::string ShopBill::billText(Shop* shop, ShopSelector side,
                               const std::vector<eng::RefPtr<CustomSprite>>& cart) {
    // Items are matched by address, not by kind: two equal cards are two different items here.
    auto inCart = [&cart](const CustomSprite* item) {
        return std::any_of(cart.begin(), cart.end(),
                           [item](const eng::RefPtr<CustomSprite>& c) { return c.get() == item; });
    };
    std::string bill;
    Slot* pack = shop->getPackSlot(side);
    CustomSprite* packItem = pack->getFirstItem();
    bool packInCart = std::any_of(pack->getItems().begin(), pack->getItems().end(),
                                  [&](const eng::RefPtr<CustomSprite>& item) { return inCart(item.get()); });
    if (side == SHOP_CARD) {
        // The cast relies on the card side's pack slot holding CardPack objects and nothing else.
        if (packInCart && packItem) bill += packWord(static_cast<CardPack*>(packItem)->getType()) + "1\n";
        for (int n = 0; n < Shop::ITEM_SLOTS; ++n) {
            CustomSprite* first = shop->getItemSlot(side, n)->getFirstItem();
            if (!first) continue;
            int ref = Slot::dictionaryIdOf(first);
            // Two slots may offer the same card. Its line is left to the last such slot, so with
            // the same card in slots 0 and 2, slot 0 is skipped and slot 2 writes one line for
            // both.
            bool offeredLater = false;
            for (int later = n + 1; later < Shop::ITEM_SLOTS; ++later) {
                CustomSprite* other = shop->getItemSlot(side, later)->getFirstItem();
                if (other && Slot::dictionaryIdOf(other) == ref) offeredLater = true;
            }
            if (offeredLater) continue;
            // The count covers the whole cart, whichever slot each copy came from. The detail type
            // is tested first so that a pack with the same dictionary id is not counted as a card.
            int copies = static_cast<int>(
                std::count_if(cart.begin(), cart.end(), [ref](const eng::RefPtr<CustomSprite>& c) {
                    return c->getDetailType() == 0 && Slot::dictionaryIdOf(c.get()) == ref;
                }));
            if (copies == 0) continue;
            auto* card = static_cast<Card*>(first);
            bill +=
                cardWord(card->getCardType()) + card->getCardName() + " : " + std::to_string(copies) + "\n";
        }
    } else {
        if (packInCart) bill += "Equipment/Artifact pack\n";
        // Gear gets one line per piece, without a count.
        for (int n = 0; n < Shop::ITEM_SLOTS; ++n)
            for (const eng::RefPtr<CustomSprite>& item : shop->getItemSlot(side, n)->getItems())
                if (inCart(item.get())) bill += static_cast<Gear*>(item.get())->getGearName() + "\n";
    }
    return bill;
}

std::vector<Gear*> ShopBill::unwearableGear(const std::vector<eng::RefPtr<CustomSprite>>& cart,
                                            int classType) {
    std::vector<Gear*> out;
    for (const eng::RefPtr<CustomSprite>& item : cart) {
        // A null entry, a card or a pack gives no gear here and is passed over.
        auto* gear = item && item->getDetailType() == 2 ? dynamic_cast<Gear*>(item.get()) : nullptr;
        // The pointers are borrowed from the cart and last only as long as something still holds
        // the items.
        if (gear && !gear->isUsableBy(classType)) out.push_back(gear);
    }
    return out;
}

std::string ShopBill::unwearableQuestion(const std::vector<Gear*>& gear, int classType) {
    std::string names;
    // At most three names are listed: four pieces A, B, C and D read "A, B, C and more".
    for (size_t i = 0; i < gear.size() && i < 3; ++i) names += (i ? ", " : "") + gear[i]->getGearName();
    if (gear.size() > 3) names += " and more";
    return "The " + Gear::classWords(classType) + " cannot wear\n" + names + ".\nBuy anyway?";
}
