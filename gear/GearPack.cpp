/*
 * Builds pack sprites and turns random draws into the SQL that picks one gear each. The two clause
 * helpers feed the query builders, the opening counter belongs to the caller, and the opening
 * itself is handed to the current ObjectLoader.
 */
#include "gear/GearPack.h"

#include "db/ObjectLoader.h"
#include "gear/Gear.h"

eng::RefPtr<GearPack> GearPack::createGearPack(int id, int refID) {
    auto pack = eng::makeRef<GearPack>(id, refID);
    if (!pack->initWithFile(pack->imagePath_)) return nullptr;
    return pack;
}

// Rebuilds from the two ids alone, so a picture path changed through setImagePath is not carried
// over.
eng::RefPtr<GearPack> GearPack::createGearPack(const GearPack* pack) {
    if (!pack) return nullptr;
    return createGearPack(pack->id_, pack->refID_);
}

GearPack::GearPack(int id, int refID) : id_(id), refID_(refID), imagePath_(getImagePathOf(refID)) {}

int GearPack::getGearCountOf(int refID) {
    if (refID == 2) return 5;
    if (refID == 1) return 3;
    return 1;
}

std::string GearPack::getImagePathOf(int refID) {
    return "cardpack/gear_" + std::to_string(getGearCountOf(refID)) + ".png";
}

const char* GearPack::typeClauseFor(int draw) {
    return draw < 8 ? "TYPE=3" : "TYPE<>3";
}

const char* GearPack::tierClauseFor(int draw) {
    // The tier-3 bands must be tested first, since 15..19 also lies below 60. Over 0..99 this
    // gives 10 draws to tier 3, 55 to tier 5 and 35 to tier 4.
    if ((draw >= 15 && draw <= 19) || (draw >= 65 && draw <= 69)) return "TIER=3";
    if (draw < 60) return "TIER=5";
    return "TIER=4";
}

bool GearPack::countOpening(int& openCount) {
    ++openCount;
    // A counter of 9 becomes 10 here, passes this test and is reset.
    if (openCount <= GUARANTEE_EVERY - 1) return false;
    openCount = 0;
    return true;
}

int GearPack::otherKindDraw(int kindDraw) {
    // Either result lands on the opposite side of typeClauseFor's limit: 3 gives 9, which selects
    // TYPE<>3.
    return kindDraw < 8 ? 9 : 0;
}

std::string GearPack::guaranteedQuery(int kindDraw) {
    return std::string(
               "select ID, NAME, STAT, TYPE, TIER, USABLE, PATH, TAKE, ZORDER, ERASE_DEFAULT from TB_GEAR "
               "where TIER=3 and ") +
           typeClauseFor(kindDraw) + " and TAKE=1 order by random() limit 1";
}

std::string GearPack::drawQuery(int kindDraw, int tierDraw) {
    return std::string(
               "select ID, NAME, STAT, TYPE, TIER, USABLE, PATH, TAKE, ZORDER, ERASE_DEFAULT from TB_GEAR "
               "where ") +
           tierClauseFor(tierDraw) + " and " + typeClauseFor(kindDraw) +
           " and TAKE=1 order by random() limit 1";
}

std::vector<eng::RefPtr<Gear>> GearPack::openGearPack(GearPack* pack) {
    return ObjectLoader::getCurrent()->openGearPack(pack);
}
