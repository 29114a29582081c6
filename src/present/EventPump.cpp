#include "present/EventPump.h"

#include <optional>

#include "present/DesktopInput.h"
#include "present/DesktopWindow.h"

namespace haulroad::present {
namespace {

std::optional<DesktopInput::Key> keyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_W:
            return DesktopInput::Key::Up;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_S:
            return DesktopInput::Key::Down;
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_A:
            return DesktopInput::Key::Left;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_D:
            return DesktopInput::Key::Right;
        default:
            return std::nullopt;
    }
}

}  // namespace

void EventPump::pump() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT) closed_ = true;
        const bool uiOwns = window_.uiTakesEvent(ev);
        if (!input_) continue;
        if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            input_->releaseAll();
            if (focusLost_) focusLost_();
        }
        if (ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP) {
            key(ev.key, uiOwns);
        } else {
            mouse(ev, uiOwns);
        }
    }
}

void EventPump::key(const SDL_KeyboardEvent& e, bool uiOwns) {
    const bool down = e.type == SDL_KEYDOWN;
    if (down && e.repeat == 0) {
        if (auto it = bindings_.find(e.keysym.scancode); it != bindings_.end()) it->second();
    }
    // Releases always count, so a key let go over a panel does not stick.
    if (auto k = keyOf(e.keysym.scancode); k && (!uiOwns || !down)) {
        if (down && e.repeat == 0 && *k == DesktopInput::Key::Up && throttlePressed_) throttlePressed_();
        input_->keyChanged(*k, down);
    }
}

void EventPump::mouse(const SDL_Event& ev, bool uiOwns) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT && (!uiOwns || ev.type == SDL_MOUSEBUTTONUP))
                input_->buttonChanged(ev.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(ev.button.x),
                                      static_cast<float>(ev.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (!uiOwns)
                input_->pointerMoved(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y),
                                     static_cast<float>(ev.motion.xrel), static_cast<float>(ev.motion.yrel));
            break;
        case SDL_MOUSEWHEEL:
            if (!uiOwns) input_->wheel(static_cast<float>(ev.wheel.y));
            break;
        default:
            break;
    }
}

}  // namespace haulroad::present
