#pragma once

// Drops the game's singletons that hold a data directory's save or settings
// (ads, account, shop, database, game and sound settings), so that a test or a
// benchmark starts on a directory of its own, and leaves nothing behind.
#include "app/GameManager.h"
#include "app/SettingOption.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "shop/Shop.h"

#include "engine/AdsKit.h"

inline void dropGameSingletons() {
    eng::AdsKit::destroyInstance();
    Account::destroyInstance();
    Shop::destroyInstance();
    DatabaseManager::destroyInstance();
    GameManager::destroyInstance();
    SettingOption::destroyInstance();
}
