#include "present/BoundPresses.h"

#include "present/DesktopInput.h"
#include "present/WindowPresenter.h"

namespace haulroad::present {

GamepadInput::Presses pressBoundButtons(DesktopInput& input, WindowPresenter& presenter) {
    const bool away = input.takeFocusLost();
    const GamepadInput::Presses p = input.takePresses();
    // Looking away only ever pauses; the pad's pause button both pauses and resumes (a player
    // holding a pad has no pointer to reach the panel's Resume with).
    if (away) {
        presenter.pressRole("pause");
    } else if (p.pause) {
        presenter.pressPauseOrResume();
    }
    // Drive by its own button, or by the first push of the axis bound to it.
    if (p.drive && presenter.pressRole("drive")) return p;
    for (const std::string& axis : p.pushed) presenter.pressBoundTo(axis);
    return p;
}

}  // namespace haulroad::present
