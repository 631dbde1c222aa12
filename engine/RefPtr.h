#pragma once

#include "engine/Ref.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace eng {

// The owning handle of a Ref-derived object: copying it shares ownership,
// destroying or resetting it gives ownership up. An empty handle is how a
// factory says "no object" (a missing picture, a missing row); callers test it
// like a pointer.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    explicit RefPtr(T* object) : ptr_(object) { retainPtr(); }
    RefPtr(const RefPtr& other) : ptr_(other.ptr_) { retainPtr(); }
    RefPtr(RefPtr&& other) noexcept : ptr_(other.ptr_) { other.ptr_ = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(const RefPtr<U>& other) : ptr_(other.get()) {
        retainPtr();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(RefPtr<U>&& other) noexcept : ptr_(other.leak()) {}
    ~RefPtr() { releasePtr(); }

    RefPtr& operator=(const RefPtr& other) {
        RefPtr(other).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        RefPtr(std::move(other)).swap(*this);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    void reset(T* object = nullptr) { RefPtr(object).swap(*this); }
    void swap(RefPtr& other) noexcept { std::swap(ptr_, other.ptr_); }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }

    // The handle of the same object as a derived type, empty when it is not one.
    template <class U>
    RefPtr<U> cast() const {
        return RefPtr<U>(dynamic_cast<U*>(ptr_));
    }

    // Gives up the pointer without releasing it; only for moving between handles.
    T* leak() {
        T* p = ptr_;
        ptr_ = nullptr;
        return p;
    }

private:
    void retainPtr() const {
        if (ptr_) ptr_->retain();
    }
    void releasePtr() const {
        if (ptr_) ptr_->release();
    }

    T* ptr_ = nullptr;
};

template <class T, class U>
bool operator==(const RefPtr<T>& a, const RefPtr<U>& b) {
    return a.get() == b.get();
}
template <class T>
bool operator==(const RefPtr<T>& a, std::nullptr_t) {
    return a.get() == nullptr;
}
template <class T>
bool operator==(const RefPtr<T>& a, const T* b) {
    return a.get() == b;
}

// Creates an object in a handle: auto h = makeRef<Sprite>();
template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

// A handle to an object that something else already holds.
template <class T>
RefPtr<T> refOf(T* object) {
    return RefPtr<T>(object);
}

}  // namespace eng
