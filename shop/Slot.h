#pragma once

#include "cards/CustomSprite.h"

#include "engine/RefPtr.h"

#include <vector>

// One place on a shop shelf: its number within its side (0 for the pack
// slot, 0 to 2 for the item slots, the ID of its save row), the gold price of
// each item it offers, and the offered objects themselves. Several identical
// copies form a quantity; buying takes copies out one by one. A slot knows
// nothing of the database or the account: the shop stores it.
class Slot {
public:
    Slot(int id, int cost);
    ~Slot();
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    int getCost() const { return cost_; }
    void setCost(int cost) { cost_ = cost; }

    const std::vector<eng::RefPtr<CustomSprite>>& getItems() const { return items_; }
    int getQuantity() const { return static_cast<int>(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    CustomSprite* getFirstItem() const { return items_.empty() ? nullptr : items_.front().get(); }
    // The dictionary id of an offered card, pack or gear; -1 for none.
    static int dictionaryIdOf(const CustomSprite* item);

    void addItem(const eng::RefPtr<CustomSprite>& item);
    bool holds(const CustomSprite* item) const;
    // Takes the item out of the list (it stays on screen); false when the
    // slot does not hold it.
    bool removeItem(const CustomSprite* item);
    // Puts an item back at its place in the list (undoing removeItem).
    void insertItem(size_t index, const eng::RefPtr<CustomSprite>& item);
    // The place of the item in the list, or -1.
    int indexOf(const CustomSprite* item) const;

    // Removes every item from the screen and empties the list.
    void selfRemoveItem();

private:
    int id_;
    int cost_;
    std::vector<eng::RefPtr<CustomSprite>> items_;
};
