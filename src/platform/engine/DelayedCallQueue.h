// Delayed calls of a registered operation by name, counted in scaled game time. Calls due in the
// same frame run in the order they were scheduled; one scheduled while due calls are being run
// waits for a later frame even with a delay of 0; a call never runs on a destroyed component.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace haulroad {

class Component;

class DelayedCallQueue {
  public:
    void schedule(Component& target, std::string operation, double delaySeconds);
    /// Cancels every pending call of this operation on this component.
    void cancel(const Component& target, const std::string& operation);
    void cancelAllOf(const Component& target);
    bool isPending(const Component& target, const std::string& operation) const;
    std::size_t count() const;

    void advanceTime(double scaledSeconds);
    /// Runs the due calls through `invoke` (which looks the operation up by name).
    void runDue(const std::function<void(Component&, const std::string&)>& invoke);

  private:
    struct Call {
        std::weak_ptr<Component> target;
        std::string operation;
        double remaining = 0;
        bool cancelled = false;
    };
    std::vector<Call> calls_;
};

}  // namespace haulroad
