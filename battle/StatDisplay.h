#pragma once

#include "engine/Color.h"
#include "engine/Vec2.h"

namespace eng {
class Node;
}

// The stat display that a monster's room picture and the adventurer's battle
// panel share: the attack and magic rows at the bottom left, the hit point,
// defence and resistance column at the top right, each row an icon and a
// number, with a background that fits the rows shown, and the floating
// numbers of stat changes. The two fighters differ only in the spacing and
// in the colours of the floating numbers (Layout). A stat whose total is
// below 1 is hidden; the hit point row always shows. Every operation does
// nothing for a node without the display (the small thumbnail form).
class StatDisplay {
public:
    struct Layout {
        eng::Vec2 botOrigin;  // the first bottom row's icon
        float botRowStep;     // from one bottom row to the next, upwards
        float botLabelGap;    // icon centre to number, bottom rows
        float topInset;       // top backgrounds from the top-right corner
        float topIconFromRight;
        float topIconFromTop;
        float topRowStep;        // from one top row to the next, downwards
        float topLabelGap;       // icon centre to number, top rows
        eng::Color4B riseHp;     // a gain of hit points
        eng::Color4B riseOther;  // a gain of any other stat
        eng::Color4B fall;       // a loss
    };
    static const Layout& monsterLayout();
    static const Layout& playerLayout();

    // Adds the backgrounds, icons and numbers, all hidden but the hit point row.
    static void build(eng::Node* owner, const Layout& layout);

    static void updateHp(const eng::Node* owner, int hp);
    // Shows the icon and number with the total, or hides both below 1.
    static void updateStat(const eng::Node* owner, int iconTag, int labelTag, int total);
    static void updateBotArea(const eng::Node* owner, const Layout& layout);
    static void updateTopArea(const eng::Node* owner, const Layout& layout);

    // A number that floats off the label with the tag: "+%d" drifting up, or
    // "%d" drifting down, fading out after 0.2 s and gone after 0.4 s.
    static void floatingNumber(eng::Node* owner, int tag, int delta, const Layout& layout);
    // How many rows of the bottom (0-2) and the top (1-3) area are shown.
    static int visibleBotRows(const eng::Node* owner);
    static int visibleTopRows(const eng::Node* owner);
};
