#pragma once

#include "cards/CustomSprite.h"

#include "engine/RefPtr.h"

#include <string>
#include <vector>

class Gear;

// A sealed gear pack: one, three or five new pieces of gear, drawn by tier
// and kind, with a counter on the account that puts a tier-3 piece into every
// tenth gear pack opened. Its dictionary id fixes the number and the picture.
// An owned pack has its TB_INVEN_GEARPACK id, a dictionary pack -1.
class GearPack : public CustomSprite {
public:
    // Every tenth gear pack opened starts with a guaranteed tier-3 piece.
    static constexpr int GUARANTEE_EVERY = 10;

    static eng::RefPtr<GearPack> createGearPack(int id, int refID);
    static eng::RefPtr<GearPack> createGearPack(const GearPack* pack);

    GearPack(int id, int refID);

    int getDetailType() const override { return 3; }

    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    int getRefID() const { return refID_; }
    void setRefID(int id) { refID_ = id; }
    const std::string& getImagePath() const { return imagePath_; }
    void setImagePath(const std::string& path) { imagePath_ = path; }

    static int getGearCountOf(int refID);  // 5 for pack 2, 3 for pack 1, else 1
    static std::string getImagePathOf(int refID);

    // The draw clauses: a type clause from a draw in 0..9, a tier clause from one in 0..99.
    static const char* typeClauseFor(int draw);
    static const char* tierClauseFor(int draw);

    // Counts one opening on the account's counter: true when this pack is
    // the tenth and carries the guaranteed tier-3 piece (the counter goes
    // back to 0).
    static bool countOpening(int& openCount);
    // The query of the guaranteed piece for a kind draw (0..9). The kind is
    // drawn as for any piece; when no takeable tier-3 piece of that kind
    // exists (the seed has no tier-3 armour) the other kind is asked
    // (otherKindDraw), so that the promised piece comes whenever there is one.
    static std::string guaranteedQuery(int kindDraw);
    static int otherKindDraw(int kindDraw);
    // The query of an ordinary piece for a kind draw (0..9) and a tier draw (0..99).
    static std::string drawQuery(int kindDraw, int tierDraw);
    // Dictionary gear (id -1) in draw order; counts the opening on the
    // account. The storage layer runs the draws (ObjectLoader::openGearPack).
    static std::vector<eng::RefPtr<Gear>> openGearPack(GearPack* pack);

private:
    int id_ = -1;
    int refID_ = -1;
    std::string imagePath_;
};
