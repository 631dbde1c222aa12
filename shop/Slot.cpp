/*
 * Keeps the copies a shelf place offers and tells them apart by pointer, not by dictionary id.
 * Both holds and removeItem rest on the search in indexOf. To undo a removal, the caller asks
 * indexOf for the place before removeItem and hands it to insertItem afterwards.
 */
#include "shop/Slot.h"

#include "cards/Card.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"

#include <algorithm>

Slot::Slot(int id, int cost) : id_(id), cost_(cost) {}

Slot::~Slot() {
    items_.clear();
}

void Slot::addItem(const eng::RefPtr<CustomSprite>& item) {
    if (item) items_.push_back(item);
}

int Slot::indexOf(const CustomSprite* item) const {
    for (size_t n = 0; n < items_.size(); ++n)
        if (items_[n].get() == item) return static_cast<int>(n);
    return -1;
}

bool Slot::holds(const CustomSprite* item) const {
    return item && indexOf(item) >= 0;
}

bool Slot::removeItem(const CustomSprite* item) {
    int index = indexOf(item);
    if (!item || index < 0) return false;
    items_.erase(items_.begin() + index);
    return true;
}

void Slot::insertItem(size_t index, const eng::RefPtr<CustomSprite>& item) {
    if (!item) return;
    // The index is clamped to the size: with two items left, index 5 appends instead of forming an
    // iterator past the end.
    items_.insert(items_.begin() + static_cast<long>(std::min(index, items_.size())), item);
}

void Slot::selfRemoveItem() {
    for (const eng::RefPtr<CustomSprite>& item : items_)
        if (item->getParent()) item->removeFromParent();
    items_.clear();
}

int Slot::dictionaryIdOf(const CustomSprite* item) {
    if (!item) return -1;
    // The casts below are unchecked, so the detail type must match the object's real class.
    switch (item->getDetailType()) {
        case 0:
            return static_cast<const Card*>(item)->getRefID();
        case 1:
            return static_cast<const CardPack*>(item)->getRefID();
        case 2:
            return static_cast<const Gear*>(item)->getRefID();
        case 3:
            return static_cast<const GearPack*>(item)->getRefID();
        default:
            return -1;
    }
}
