#include "battle/TowerRecord.h"

#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"

#include "engine/Log.h"

bool TowerRecord::settle(DatabaseManager* db, Account* account, int gold, int record) {
    if (!db || !account) return false;
    int oldGold = account->getGold();
    int oldRecord = account->getInfinityRecord();
    if (gold == 0 && record == oldRecord) return true;  // nothing to write

    SaveTransaction end(db, "Tower run end");
    if (gold != 0) account->addGold(gold);
    if (record != oldRecord) account->setInfinityRecord(record);
    if (end.commit()) return true;

    eng::log("Tower run end not saved; gold %d and record %d kept", oldGold, oldRecord);
    account->initAccount(account->getAccountName(), oldGold, account->getDiamond(), account->getDust(),
                         account->getPayment(), account->getPackOpenCount(), account->getSelectedCharacter(),
                         oldRecord);
    return false;
}
