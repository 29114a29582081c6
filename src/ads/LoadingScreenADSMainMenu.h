// The main menu's loading overlay: when it is shown on the way into a level (online, and the menu
// was entered online), the ad manager's interstitial follows 0.8 seconds later.
#pragma once

#include "platform/engine/Behaviour.h"

namespace haulroad {

template <class T>
class TypeBuilder;

class LoadingScreenADSMainMenu : public Behaviour {
  public:
    static constexpr const char* kTypeName = "LoadingScreenADSMainMenu";
    static void describe(TypeBuilder<LoadingScreenADSMainMenu>& t);

    static constexpr double kAdDelay = 0.8;

    void onEnabled() override;

  private:
    /// Run by name 0.8 s after the overlay is shown; a destroyed overlay (the scene changed) runs nothing.
    void showinter();

    /// Cleared at every opening; nothing reads it.
    bool ads = false;
};

}  // namespace haulroad
