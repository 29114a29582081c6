// The gameplay scene's loading overlay (restart, next level, back to the menu): an interstitial of
// the ad manager 0.8 seconds after it is shown, but only once "Mission" is above 4, online, and the
// scene was entered online. Nothing writes "Mission" today, so the ad stays off.
#pragma once

#include "platform/engine/Behaviour.h"

namespace haulroad {

template <class T>
class TypeBuilder;

class LoadingScreenADS : public Behaviour {
  public:
    static constexpr const char* kTypeName = "LoadingScreenADS";
    static void describe(TypeBuilder<LoadingScreenADS>& t);

    static constexpr double kAdDelay = 0.8;
    /// The ad needs "Mission" above this.
    static constexpr int kMissionsBeforeAds = 4;

    void onEnabled() override;

  private:
    /// Asks the ad manager to show its interstitial; without a manager, nothing.
    void showinter();

    /// Cleared at every opening; nothing reads it.
    bool ads = false;
};

}  // namespace haulroad
