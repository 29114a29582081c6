// An event of an ad SDK with any number of subscribers. SDKs emit only from their per-frame pump,
// so handlers always run on the main thread and never inside the request that caused them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/services/AdSubscription.h"

namespace haulroad {

template <typename... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;

    /// The handler stays subscribed while the returned subscription lives. The subscription may
    /// outlive the event; it then does nothing.
    AdSubscription subscribe(Handler handler) {
        std::uint64_t id = state_->next++;
        state_->handlers.emplace_back(id, std::move(handler));
        std::weak_ptr<State> weak = state_;
        return AdSubscription([weak, id] {
            if (auto s = weak.lock()) {
                std::erase_if(s->handlers, [id](const auto& h) { return h.first == id; });
            }
        });
    }

    /// Calls the handlers in subscription order. One that a handler unsubscribes meanwhile is skipped;
    /// one subscribed meanwhile is first called by the next emit.
    void emit(Args... args) const {
        auto state = state_;  // a handler may destroy the event's owner
        auto snapshot = state->handlers;
        for (auto& [id, handler] : snapshot) {
            bool live = std::any_of(state->handlers.begin(), state->handlers.end(),
                                    [id = id](const auto& h) { return h.first == id; });
            if (live && handler) handler(args...);
        }
    }

    std::size_t subscriberCount() const { return state_->handlers.size(); }

  private:
    struct State {
        std::vector<std::pair<std::uint64_t, Handler>> handlers;
        std::uint64_t next = 1;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace haulroad
