// Weak handles between scene objects and components: a handle reads as empty once its target is
// destroyed, so no field ever follows a dangling pointer.
#pragma once

#include <memory>

namespace haulroad {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }

    void reset(T* target = nullptr) {
        if (target) {
            ptr_ = std::static_pointer_cast<T>(target->shared_from_this());
        } else {
            ptr_.reset();
        }
        target_ = target;
    }

    /// The target, or nullptr when it was never set or has been destroyed.
    T* get() const {
        // Scene objects and components live on the engine's one thread: a target that has not
        // expired cannot go before this returns, so it is read without taking a share of it (two
        // atomic operations on every read, and the frame reads many handles).
        if (!target_ || ptr_.expired() || target_->isDestroyed()) return nullptr;
        return target_;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

  private:
    std::weak_ptr<T> ptr_;
    T* target_ = nullptr;  // read only while ptr_ has not expired
};

}  // namespace haulroad
