#pragma once

#include "battle/StatDisplay.h"
#include "cards/Character.h"

namespace eng {
class Node;
}

// A character whose stats are drawn on a node of its own by the StatDisplay:
// the number rows, their backgrounds and the floating numbers of changes,
// all laid out by the fighter's StatDisplay::Layout. The monster's room
// picture and the adventurer's battle panel are this one display with a
// layout each; they only say which node and which layout.
class ShownCharacter : public Character {
public:
    using Character::Character;

    void updateLabelHp() const override;
    void updateLabelDef() const override;
    void updateLabelMrg() const override;
    void updateLabelAtk() const override;
    void updateLabelMgc() const override;
    void updateBotArea() const override;
    void updateTopArea() const override;
    void statUpdateAction(int tag, int delta) override;

protected:
    // The node the display is built on, and its layout.
    virtual eng::Node* getStatNode() const = 0;
    virtual const StatDisplay::Layout& getStatLayout() const = 0;
    // A height of the 1920-tall battle layout on this screen: the layout is
    // kept to the top, and the banner's revision height comes off it.
    static float battleY(float layoutY);

private:
    // One row: its number (hidden below 1), then the area it stands in.
    void showStat(int iconTag, int labelTag, int total, bool topArea) const;
};
