#include "db/AccountNotice.h"

#include <algorithm>

int AccountNotice::nextId_ = 1;

std::vector<AccountNotice::Entry>& AccountNotice::entries() {
    // Never destroyed: a screen may end its subscription while the process
    // is already tearing down its statics.
    static auto* all = new std::vector<Entry>();
    return *all;
}

AccountNotice::Subscription& AccountNotice::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        reset();
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void AccountNotice::Subscription::reset() {
    if (id_ != 0) AccountNotice::remove(id_);
    id_ = 0;
}

AccountNotice::Subscription AccountNotice::subscribe(Listener listener) {
    if (!listener) return Subscription();
    const int id = nextId_++;
    entries().push_back({id, std::move(listener)});
    return Subscription(id);
}

void AccountNotice::post(AccountChange change) {
    // A copy: a listener may subscribe or end a subscription (close its screen).
    const std::vector<Entry> now = entries();
    for (const Entry& entry : now) {
        const auto& live = entries();
        const bool stillThere =
            std::any_of(live.begin(), live.end(), [&entry](const Entry& e) { return e.id == entry.id; });
        if (stillThere) entry.listener(change);
    }
}

size_t AccountNotice::getListenerCount() {
    return entries().size();
}

void AccountNotice::remove(int id) {
    auto& all = entries();
    all.erase(std::remove_if(all.begin(), all.end(), [id](const Entry& e) { return e.id == id; }), all.end());
}
