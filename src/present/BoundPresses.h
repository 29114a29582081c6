// The presses the player's input stands for, made once a frame before it runs, by the window and
// the browser alike: the pause button (role "pause") when the window or page lost the player's
// attention or a gamepad asks for it, Drive (role "drive") by a gamepad, and for each axis pushed
// (the first throttle press) the button whose UiRect.pressedBy names it. Each is queued as the
// click it stands for, on the buttons the last frame showed; `sim` knows none of this.
#pragma once

#include "present/GamepadInput.h"

namespace haulroad::present {

class DesktopInput;
class WindowPresenter;

/// Returns the pad's presses it took, for the menus' focus.
GamepadInput::Presses pressBoundButtons(DesktopInput& input, WindowPresenter& presenter);

}  // namespace haulroad::present
