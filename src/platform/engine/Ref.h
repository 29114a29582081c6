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
    }

    /// The target, or nullptr when it was never set or has been destroyed.
    T* get() const {
        auto p = ptr_.lock();
        if (!p || p->isDestroyed()) return nullptr;
        return p.get();
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

  private:
    std::weak_ptr<T> ptr_;
};

}  // namespace haulroad
