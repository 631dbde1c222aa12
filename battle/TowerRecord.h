#pragma once

#include "battle/RunHistory.h"
#include "battle/RunSettlement.h"
#include "battle/TowerLadder.h"
#include "cards/CustomSprite.h"
#include "engine/RefPtr.h"

#include <vector>

class Account;
class DatabaseManager;

// The end of an infinity tower run in the save: the run's gold and the new
// record written as one unit, so that a block can never be paid without the
// record moving on (which would let it be farmed). The ladder's rules are
// TowerLadder's.
class TowerRecord : public TowerLadder {
public:
    // Pays the gold, stores the block's packs and the record, and the run's
    // row of the history when given, as one unit. False when it could not be
    // kept: the account then holds its old gold, packs and record again.
    // The run's own end writes (RunSettlement::RunEnd) go into the same unit.
    static bool settle(DatabaseManager* db, Account* account, int gold, int record,
                       const std::vector<eng::RefPtr<CustomSprite>>& packs = {},
                       const RunHistory::Entry* history = nullptr, const RunSettlement::RunEnd& end = {});
};
