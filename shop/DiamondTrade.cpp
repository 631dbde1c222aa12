/*
 * Trades diamonds for one offer's gold and gear packs as a single save: checks come first, then
 * packs and new balances are written, and only after the commit does the account receive the packs
 * and the notices go out.
 */
#include "shop/DiamondTrade.h"

#include "db/Account.h"
#include "db/AccountNotice.h"
#include "db/DatabaseBridge.h"
#include "db/DatabaseManager.h"
#include "db/SaveRange.h"
#include "db/SaveTransaction.h"
#include "gear/GearPack.h"
#include "shop/Shop.h"

#include "engine/Log.h"

ShopOutcome DiamondTrade::run(int offer, std::vector<eng::RefPtr<CustomSprite>>* bought) {
    if (!db_ || !account_) return SHOP_INVALID_ITEM;
    const auto& offers = Shop::getDiamondOffers();
    if (offer < 0 || offer >= static_cast<int>(offers.size())) return SHOP_INVALID_ITEM;
    const DiamondOffer& o = offers[static_cast<size_t>(offer)];
    Account* account = account_;
    // Having exactly the price is enough; this check also keeps the subtraction below from going
    // under zero.
    if (account->getDiamond() < o.diamonds) return SHOP_NEED_DIAMOND;

    DatabaseManager* save = db_;
    SaveTransaction action(db_, "Diamond trade");
    std::vector<eng::RefPtr<GearPack>> packs;
    for (int n = 0; n < o.packCount; ++n) {
        eng::RefPtr<GearPack> pack = DatabaseBridge::getInstance()->requestGearPackForPremium(o.gearPackID);
        if (!pack) {
            // Not one diamond for an offer that cannot be given whole.
            eng::log("데이터가 없습니다.");
            return SHOP_MISSING_PACK;
        }
        save->insert(pack.get(), GEARPACK);
        packs.push_back(pack);
    }
    // Kept because the account must hold the new balances before updateAccount is given it, and a
    // failed commit has to put them back: 50 diamonds less 30 become 20, then 50 again.
    int goldBefore = account->getGold();
    int diamondBefore = account->getDiamond();
    account->setGold(SaveRange::sum(goldBefore, o.gold, SaveRange::kCurrency));
    account->setDiamond(
        SaveRange::sum(diamondBefore, -static_cast<int64_t>(o.diamonds), SaveRange::kCurrency));
    save->updateAccount(account);
    if (!action.commit()) {
        account->setGold(goldBefore);
        account->setDiamond(diamondBefore);
        eng::log("Diamond trade not saved: nothing bought, nothing paid");
        return SHOP_NOT_SAVED;
    }
    // Packs join the account only now, so a failed commit has no list entries to undo.
    for (const eng::RefPtr<GearPack>& pack : packs) {
        account->getGearPacks().push_back(pack);
        if (bought) bought->push_back(pack);
    }
    AccountNotice::post(AccountChange::CURRENCIES);
    if (!packs.empty()) AccountNotice::post(AccountChange::INVENTORY);
    return SHOP_DONE;
}
