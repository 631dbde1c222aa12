// The account's change notice: every subscriber hears each post in order,
// a subscription ends with its holder, and a listener may end its own or
// another's subscription while a notice is delivered.
#include "db/AccountNotice.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(AccountNotice, SubscribersHearEachPostUntilTheirSubscriptionEnds) {
    const size_t before = AccountNotice::getListenerCount();
    std::vector<int> heard;
    {
        AccountNotice::Subscription a =
            AccountNotice::subscribe([&](AccountChange c) { heard.push_back(10 + static_cast<int>(c)); });
        AccountNotice::Subscription b =
            AccountNotice::subscribe([&](AccountChange c) { heard.push_back(20 + static_cast<int>(c)); });
        AccountNotice::post(AccountChange::INVENTORY);
        EXPECT_EQ(heard, (std::vector<int>{11, 21}));
        AccountNotice::Subscription moved = std::move(a);
        EXPECT_FALSE(a.isActive());
        b.reset();
        AccountNotice::post(AccountChange::FIELD_MAP);
        EXPECT_EQ(heard, (std::vector<int>{11, 21, 13}));
    }
    EXPECT_EQ(AccountNotice::getListenerCount(), before);
    AccountNotice::post(AccountChange::CURRENCIES);
    EXPECT_EQ(heard.size(), 3u);
}

TEST(AccountNotice, AListenerThatClosesAnotherScreenWhileHearingIsSafe) {
    std::vector<int> heard;
    auto second = std::make_unique<AccountNotice::Subscription>();
    AccountNotice::Subscription first = AccountNotice::subscribe([&](AccountChange) {
        heard.push_back(1);
        second.reset();  // the other screen closes
    });
    *second = AccountNotice::subscribe([&](AccountChange) { heard.push_back(2); });
    AccountNotice::post(AccountChange::CARD_COUNTS);
    EXPECT_EQ(heard, (std::vector<int>{1}));
}
