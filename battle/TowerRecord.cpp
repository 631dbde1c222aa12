/*
 * Writes a tower run's gold, record, history row and reward packs inside one SaveTransaction, then
 * brings the account in memory into line with the outcome. The account's gold and record change
 * before the commit, so their old values are read first and put back if it fails. The packs join
 * the account's lists only once the commit holds, so a failure leaves no list entries to take out.
 */
#include "battle/TowerRecord.h"

#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"
#include "gear/CardPack.h"
#include "gear/GearPack.h"

#include "engine/Log.h"

bool TowerRecord::settle(DatabaseManager* db, Account* account, int gold, int record,
                         const std::vector<eng::RefPtr<CustomSprite>>& packs,
                         const RunHistory::Entry* history, const RunSettlement::RunEnd& end) {
    if (!db || !account) return false;
    int oldGold = account->getGold();
    int oldRecord = account->getInfinityRecord();
    // nothing to write
    if (gold == 0 && record == oldRecord && packs.empty() && !history && !end.write) return true;

    SaveTransaction unit(db, "Tower run end");
    if (end.write) end.write();
    if (gold != 0) account->addGold(gold);
    if (record != oldRecord) account->setInfinityRecord(record);
    if (history) RunHistory::record(db, *history);
    // A null reward, or one that is neither kind of pack, matches no cast and is passed over.
    for (const eng::RefPtr<CustomSprite>& reward : packs) {
        if (auto* pack = dynamic_cast<CardPack*>(reward.get())) {
            pack->setID(RunSettlement::insertID(db, CARDPACK, end));
            db->insert(pack, CARDPACK);
        } else if (auto* gearPack = dynamic_cast<GearPack*>(reward.get())) {
            gearPack->setID(RunSettlement::insertID(db, GEARPACK, end));
            db->insert(gearPack, GEARPACK);
        }
    }
    if (unit.commit()) {
        for (const eng::RefPtr<CustomSprite>& reward : packs) {
            if (auto* pack = dynamic_cast<CardPack*>(reward.get()))
                account->getCardPacks().push_back(eng::refOf(pack));
            if (auto* gearPack = dynamic_cast<GearPack*>(reward.get()))
                account->getGearPacks().push_back(eng::refOf(gearPack));
        }
        return true;
    }
    // The ids given above belong to rows that were not kept, so the packs go back to -1.
    for (const eng::RefPtr<CustomSprite>& reward : packs) {
        if (auto* pack = dynamic_cast<CardPack*>(reward.get())) pack->setID(-1);
        if (auto* gearPack = dynamic_cast<GearPack*>(reward.get())) gearPack->setID(-1);
    }

    eng::log("Tower run end not saved; gold %d and record %d kept", oldGold, oldRecord);
    // Only gold and record return to the values read at the top; the rest is passed back as it now
    // stands.
    account->initAccount(account->getAccountName(), oldGold, account->getDiamond(), account->getDust(),
                         account->getPayment(), account->getPackOpenCount(), account->getSelectedCharacter(),
                         oldRecord);
    return false;
}
