// The window as the engine's presentation backend: in beginFrame it reads the scene and draws it,
// then opens the UI frame with the scene's panels; the immediate-mode UI hooks draw their buttons
// into the same frame; endFrame adds the desktop overlays and the F3 debug overlay and shows the
// result. Presses of scene buttons are queued for the program to run between frames.
//
// The engine owns the backend; the program keeps a pointer and must hand the engine another
// backend (ending this one's stop()) before the window closes.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/ImmediateUi.h"
#include "platform/engine/PresentationBackend.h"
#include "present/DesktopOverlays.h"
#include "present/GlSceneRenderer.h"
#include "present/PadFocus.h"
#include "present/PresentWindow.h"
#include "present/SceneDrawList.h"
#include "present/ShotFolder.h"
#include "present/UiPainter.h"
#include "present/UiTextures.h"
#include "present/UiTree.h"
#include "present/WorldLook.h"

namespace haulroad {
class Engine;
}

namespace haulroad::present {

struct FrameStats {
    double frameMs = 0;   // wall time between the last two presented frames
    double renderMs = 0;  // time spent reading the scene and drawing it, the swap excluded
    int drawCalls = 0;    // scene draw calls of the last frame (the UI's own not counted)
    std::int64_t frames = 0;
};

class WindowPresenter final : public PresentationBackend, public ImmediateUiBackend {
  public:
    explicit WindowPresenter(PresentWindow& window);

    // PresentationBackend
    std::string start(Engine& engine) override;
    void beginFrame(Engine& engine) override;
    void endFrame(Engine& engine) override;
    void stop(Engine& engine) override;

    // ImmediateUiBackend: the buttons of the behaviours' immediate-mode UI hooks.
    bool button(const ImmediateButton& b) override;

    /// Draws the current state again, between frames, writes it as the PNG file `name` of `folder`
    /// (ShotFolder::write: whole or not at all, no link followed) and shows it; the immediate-mode
    /// buttons of the last pass are drawn as they were. Returns what failed, or an empty string.
    std::string screenshot(Engine& engine, const ShotFolder& folder, const std::string& name);
    /// Shows the last game step again without running the game (a display frame that falls
    /// between two steps): the scene at the engine's pose blend, the UI and the immediate-mode
    /// buttons of the last pass. Presses made on it count as those of a stepped frame.
    void redraw(Engine& engine);
    /// Runs after each shown frame (the desktop effects).
    void setAfterFrame(std::function<void()> f) { afterFrame_ = std::move(f); }

    /// Scripted runs draw buttons but take no presses, so only the script drives the game.
    void setAcceptClicks(bool on) { acceptClicks_ = on; }
    std::vector<Ref<UiButton>> takeClicks() { return painter_.takeClicks(); }
    /// A touch is or was a gesture since the last frame: the next one takes no press.
    void setTouchGesture(bool on) { painter_.setTouchGesture(on); }
    /// Presses, as a click would, the button bound to the first push of `axis` (UiRect::pressedBy)
    /// or the one of `role` ("pause": the window lost its focus), if the last frame showed one that
    /// takes presses. True when one was pressed.
    bool pressBoundTo(const std::string& axis) { return press(uiTree_.pressedByAxis(axis)); }
    bool pressRole(const std::string& role) { return press(uiTree_.buttonWithRole(role)); }
    /// Pauses the level, or resumes it when its pause panel is open (UiTree::pauseOrResume).
    bool pressPauseOrResume() { return press(uiTree_.pauseOrResume()); }
    /// The gamepad's focus in the menus, drawn as a highlight while `showPadFocus(true)`.
    PadFocus& padFocus() { return padFocus_; }
    void showPadFocus(bool on) { showPadFocus_ = on; }
    /// Presses the focused button, as a click would. True when one was pressed.
    bool pressFocused() { return press(padFocus_.focused(uiTree_)); }
    void setTextureFiles(std::map<std::string, std::filesystem::path> files) {
        uiTextures_.setFiles(files);
        renderer_.setTextureFiles(std::move(files));
    }
    /// The on-screen controls the input holds now, drawn pressed.
    void setHeldControls(std::vector<const SceneObject*> held) { heldControls_ = std::move(held); }
    /// How the levels are dressed (content/world.toml); without one they are drawn plain.
    void setWorldLook(WorldLook look) {
        uiTree_.setButtonBackground(look.buttonTexture);
        look_ = std::move(look);
    }
    /// What the UI drew in the last frame (the screenshot layout files read it).
    const UiTree& uiTree() const { return uiTree_; }
    void toggleDebugOverlay() { debugOverlay_ = !debugOverlay_; }
    bool debugOverlay() const { return debugOverlay_; }
    DesktopOverlays& overlays() { return overlays_; }
    const FrameStats& stats() const { return stats_; }

  private:
    void drawScene(Engine& engine);
    void finishUi(Engine& engine);
    /// Shows what was drawn and hands the presses it took to the next pass.
    void present(Engine& engine);
    void drawDebugOverlay(Engine& engine);
    bool press(const UiElement* e);
    /// The elements the ImGui windows draw over the scene's UI, for the layout files.
    std::vector<UiElement> drawnOverTheUi(Engine& engine) const;

    PresentWindow& window_;
    WorldLook look_;
    GlSceneRenderer renderer_;
    SceneDrawList drawList_;
    UiTree uiTree_;
    UiPainter painter_;
    UiTextures uiTextures_;
    DesktopOverlays overlays_;
    FrameStats stats_;
    bool acceptClicks_ = true;
    bool debugOverlay_ = false;
    bool started_ = false;
    bool inFrame_ = false;
    std::chrono::steady_clock::time_point lastPresent_{}, frameBegin_{};
    std::function<void()> afterFrame_;
    std::vector<const SceneObject*> heldControls_;
    // Immediate-mode buttons pressed in a drawn frame, handed to the next pass (ImmediateUi::
    // pressNext) so that a press in a frame that runs no step counts as one in a stepped frame.
    std::vector<std::string> immediatePresses_;
    PadFocus padFocus_;
    bool showPadFocus_ = false;
};

}  // namespace haulroad::present
