#pragma once

#include <functional>
#include <vector>

// What part of the player's account has just changed, for the screens that
// show it.
enum class AccountChange : int {
    CURRENCIES = 0,   // gold, diamonds or dust
    INVENTORY = 1,    // cards, packs or gear became the player's or left
    CARD_COUNTS = 2,  // owned cards' counts changed in place (charges, repairs)
    FIELD_MAP = 3,    // the dungeons of field map 0 changed (the daily dungeon)
};

// The one change notice of the account: a manager that has stored a change
// posts it, and every screen showing that part of the account hears it and
// redraws, so no manager has to find a screen in the running scene. A screen
// holds a Subscription for as long as it listens; the subscription ends when
// it is destroyed. Listeners added or removed while a notice is delivered
// take effect with the next one. Main thread only.
class AccountNotice {
public:
    using Listener = std::function<void(AccountChange)>;

    // Listens until destroyed (or reset); movable, not copyable.
    class Subscription {
    public:
        Subscription() = default;
        ~Subscription() { reset(); }
        Subscription(Subscription&& other) noexcept : id_(other.id_) { other.id_ = 0; }
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        bool isActive() const { return id_ != 0; }
        void reset();

    private:
        friend class AccountNotice;
        explicit Subscription(int id) : id_(id) {}
        int id_ = 0;
    };

    static Subscription subscribe(Listener listener);
    // Tells every listener, in the order they subscribed.
    static void post(AccountChange change);
    static size_t getListenerCount();

private:
    struct Entry {
        int id;
        Listener listener;
    };
    static void remove(int id);
    static std::vector<Entry>& entries();
    static int nextId_;
};
