#pragma once

// Where a card dragged in battle stands for a pointer at height y. A finger
// covers what it drags, so under a finger the card is held up at `bottom`
// (the card row, or the hand slots) while the finger goes lower, down to the
// line at which the card goes back; a mouse pointer covers nothing, so under
// a mouse the card's centre stays on the pointer down to that line. Both stop
// at the drag ceiling.
class DragRule {
public:
    static float cardHeight(float pointerY, float bottom, float ceiling, bool mouse);
};
