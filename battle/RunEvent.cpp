/*
 * Builds the text of a run event from its fields. describe() takes the kind's word from
 * kindName(), adds the side, then appends a further field when it differs from its default, so a
 * line stays as short as what the event carries. The event itself is not changed.
 */
#include "battle/RunEvent.h"

const char* RunEvent::kindName(Kind kind) {
    switch (kind) {
        case TICK:
            return "TICK";
        case HIT:
            return "HIT";
        case WOBBLE:
            return "WOBBLE";
        case HP_SHOWN:
            return "HP_SHOWN";
        case REFRESHED:
            return "REFRESHED";
        case WORN:
            return "WORN";
        case SHUFFLED:
            return "SHUFFLED";
        case THROWN:
            return "THROWN";
        case TOOL_USED:
            return "TOOL_USED";
        case CYCLED:
            return "CYCLED";
        case HAND_RETURNED:
            return "HAND_RETURNED";
        case EQUIPPED:
            return "EQUIPPED";
        case EATEN:
            return "EATEN";
        case GEAR_TURNED:
            return "GEAR_TURNED";
        case SPRUNG:
            return "SPRUNG";
        case DROPPED:
            return "DROPPED";
        case PASS_USED:
            return "PASS_USED";
        case HAND_TOOL_USED:
            return "HAND_TOOL_USED";
        case BROKEN:
            return "BROKEN";
        case TURN_ENDED:
            return "TURN_ENDED";
        case EFFECTS_CLEARED:
            return "EFFECTS_CLEARED";
        case KILLED:
            return "KILLED";
        case DIED:
            return "DIED";
        case ACTIVE_USED:
            return "ACTIVE_USED";
        case REVIVED:
            return "REVIVED";
        case SKILLS_SHOWN:
            return "SKILLS_SHOWN";
    }
    // The switch has no default label, so a value outside the enum ends up here and still gets a
    // printable word.
    return "?";
}

// effectSide, newEffect and count do not enter the text, so two events that differ in those alone
// read the same.
std::string RunEvent::describe() const {
    std::string text = kindName(kind);
    text += side == PLAYER ? " player" : " occupant";
    // For hand, card and place 0 is a real value and -1 means unset, hence the test against 0.
    // Card 3 thrown with amount 5 reads "THROWN player card 3 amount 5".
    if (hand >= 0) text += " hand " + std::to_string(hand);
    if (card >= 0) text += " card " + std::to_string(card);
    if (place >= 0) text += " place " + std::to_string(place);
    if (amount != 0) text += " amount " + std::to_string(amount);
    if (effect != EFFECT_NONE) text += " effect " + std::to_string(static_cast<int>(effect));
    if (destroyed) text += " destroyed";
    return text;
}
