/*
 * Turns a Request value into its log label by using the value as an array index.
 */
#include "db/Request.h"

namespace {

// The order has to follow the enum. Leaving out an entry still compiles, but shifts the later
// labels and leaves the last pointer null.
const char* const kLabels[kRequestCount] = {
    "MONSTER",
    "MONSTER_DEFINE",
    "DUNGEON_EVENT",
    "DUNGEON_EVENT_DEFINE",
    "CARD",
    "DECK",
    "CARD_DEFINE",
    "CARDPACK",
    "CARDPACK_DEFINE",
    "REGION",
    "FIELDMAP",
    "DUNGEON",
    "SATGE",
    "QUEST",
    "QUEST_DEFINE",
    "TALK",
    "GEAR_DEFINE",
    "GEAR",
    "GEARPACK",
    "GEARPACK_DEFINE",
    "GEARSKILL_PASSIVE_STAT",
    "GEARSKILL_PASSIVE_STAT_DEFINE",
    "GEARSKILL_PASSIVE_STAT_DEFINE",
    "GEARSKILL_PASSIVE_PASS",
    "GEARSKILL_PASSIVE_PASS_DEFINE",
    "GEARSKILL_PASSIVE_SKILL_DEFINE",
    "GEARSKILL_PASSIVE_TRIGGER_DEFINE",
    "GEARSKILL_ACTIVE",
    "GEARSKILL_ACTIVE_DEFINE",
};

}  // namespace

const char* getRequestLabel(int kind) {
    // With 29 kinds, 28 is the last valid index.
    if (kind < 0 || kind >= kRequestCount) return "";
    return kLabels[kind];
}
