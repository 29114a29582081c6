// A subscription to an ad SDK event. It ends when it is destroyed or reset, so a handler that
// captures a behaviour can never be called after that behaviour is gone.
#pragma once

#include <functional>
#include <utility>

namespace haulroad {

class [[nodiscard]] AdSubscription {
  public:
    AdSubscription() = default;
    explicit AdSubscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    AdSubscription(AdSubscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    AdSubscription& operator=(AdSubscription&& other) noexcept {
        if (this != &other) {
            reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    AdSubscription(const AdSubscription&) = delete;
    AdSubscription& operator=(const AdSubscription&) = delete;
    ~AdSubscription() { reset(); }

    void reset() {
        if (cancel_) std::exchange(cancel_, nullptr)();
    }
    bool active() const { return static_cast<bool>(cancel_); }

  private:
    std::function<void()> cancel_;
};

}  // namespace haulroad
