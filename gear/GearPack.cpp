#include "gear/GearPack.h"

#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "gear/Gear.h"

#include "engine/Random.h"

eng::RefPtr<GearPack> GearPack::createGearPack(int id, int refID) {
    auto pack = eng::makeRef<GearPack>(id, refID);
    if (!pack->initWithFile(pack->imagePath_)) return nullptr;
    return pack;
}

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
    if ((draw >= 15 && draw <= 19) || (draw >= 65 && draw <= 69)) return "TIER=3";
    if (draw < 60) return "TIER=5";
    return "TIER=4";
}

namespace {

// The first gear of a GEAR_DEFINE query, if any.
eng::RefPtr<Gear> drawGear(const std::string& sql) {
    auto rows = DatabaseManager::getInstance()->select(sql, GEAR_DEFINE);
    if (!rows || rows->empty()) return nullptr;
    return rows->front().cast<Gear>();
}

std::string guaranteedQuery(const char* typeClause) {
    return std::string("select * from TB_GEAR where TIER=3 and ") + typeClause +
           " and TAKE=1 order by random() limit 1";
}

}  // namespace

std::vector<eng::RefPtr<Gear>> GearPack::openGearPack(GearPack* pack) {
    std::vector<eng::RefPtr<Gear>> result;
    if (!pack) return result;
    int n = getGearCountOf(pack->getRefID());

    // Every tenth pack starts with a tier-3 piece. The counter is written at
    // once, so that a pack opened just before the game is closed still counts.
    Account* account = Account::getInstance();
    account->incPackOpenCount();
    if (account->getPackOpenCount() > GUARANTEE_EVERY - 1) {
        account->setPackOpenCount(0);
        // The kind is drawn as for any piece; when no takeable tier-3 piece of
        // that kind exists (the seed has no tier-3 armour) the other kind is
        // asked, so that the promised piece comes whenever there is one.
        int kind = eng::Random::randomInt(0, 9);
        eng::RefPtr<Gear> gear = drawGear(guaranteedQuery(typeClauseFor(kind)));
        if (!gear) gear = drawGear(guaranteedQuery(typeClauseFor(kind < 8 ? 9 : 0)));
        if (gear) {
            result.push_back(gear);
            --n;
        }
    }
    DatabaseManager::getInstance()->updateAccount(account);

    for (; n > 0; --n) {
        const char* type = typeClauseFor(eng::Random::randomInt(0, 9));
        const char* tier = tierClauseFor(eng::Random::randomInt(0, 99));
        std::string sql = std::string("select * from TB_GEAR where ") + tier + " and " + type +
                          " and TAKE=1 order by random() limit 1";
        if (auto gear = drawGear(sql)) result.push_back(gear);
    }
    return result;
}
