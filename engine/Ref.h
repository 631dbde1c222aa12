#pragma once

#include <atomic>

namespace eng {

template <class T>
class RefPtr;

// Base of every reference-counted engine and game object (nodes, textures,
// actions, cards, quests, ...). The count is changed only by RefPtr, so game
// code never retains or releases by hand: an object lives exactly as long as
// some RefPtr (a parent's child list, a running action, a list in the account,
// a local handle) holds it.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    int getReferenceCount() const { return count_.load(std::memory_order_relaxed); }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    template <class T>
    friend class RefPtr;

    void retain() const { count_.fetch_add(1, std::memory_order_relaxed); }
    void release() const {
        if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

    mutable std::atomic<int> count_{0};
};

}  // namespace eng
