// The pause and level-complete panels' ad step: when the panel opens online (and the gameplay scene
// was entered online), its overlay shows for 2 seconds and the ad manager's interstitial comes
// 0.8 seconds after opening. The time scale is never touched.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

template <class T>
class TypeBuilder;

class PauseCompleteDlg : public Behaviour {
  public:
    static constexpr const char* kTypeName = "PauseCompleteDlg";
    static void describe(TypeBuilder<PauseCompleteDlg>& t);

    static constexpr double kAdDelay = 0.8;
    static constexpr double kOverlaySeconds = 2.0;

    /// The overlay shown during the ad step.
    Ref<SceneObject> Loading;

    void onEnabled() override;

  private:
    /// Asks the ad manager to show its interstitial; without a manager, nothing.
    void showinter();
    /// Hides the overlay.
    void loadingfalse();

    /// Cleared at every opening; nothing reads it.
    bool ads = false;
};

}  // namespace haulroad
