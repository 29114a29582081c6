// The level-failed panel's ad step: when it opens online (and the gameplay scene was entered
// online), its overlay shows, the third ad SDK's default placement comes 0.8 seconds after opening
// (at most once per opening, when one is ready), and at 2 seconds the overlay goes and the game
// freezes (time scale 0). Offline it shows nothing and changes no time scale.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

template <class T>
class TypeBuilder;

class FailedDlg : public Behaviour {
  public:
    static constexpr const char* kTypeName = "FailedDlg";
    static void describe(TypeBuilder<FailedDlg>& t);

    static constexpr double kAdDelay = 0.8;
    static constexpr double kOverlaySeconds = 2.0;

    /// The overlay shown during the ad step.
    Ref<SceneObject> Loading;

    void onEnabled() override;

  private:
    /// Shows the third ad SDK's default placement, at most once per opening.
    void showinter();
    /// Hides the overlay and stops game time (time scale 0).
    void loadingfalse();

    /// The ad was shown during this opening of the dialog.
    bool ads = false;
};

}  // namespace haulroad
