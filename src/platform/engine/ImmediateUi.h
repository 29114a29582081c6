// The immediate-mode UI pass. Once a frame, in the UI phase of the frame loop (Engine.h), the
// behaviours' immediate-mode UI hooks draw buttons and learn at once whether each was pressed:
//
//     void onImmediateUi() override {
//         if (engine().immediateUi().button("Show Full", 200, 0, 100, 60)) showInterstitial();
//     }
//
// Nothing of a button outlives its pass: the next pass draws everything again. A backend draws the
// pass and reports presses (the desktop window); without one (headless) the pass is only recorded,
// and presses come from pressNext(), which the scenario runner's `press LABEL` calls.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace haulroad {

/// One button as drawn: screen pixels from the top-left corner of the screen.
struct ImmediateButton {
    std::string label;
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    bool operator==(const ImmediateButton&) const = default;
};

/// Draws a pass somewhere real. All calls come from the engine's main thread, inside the UI phase.
class ImmediateUiBackend {
  public:
    virtual ~ImmediateUiBackend() = default;
    virtual void beginPass() {}
    /// Draws the button; true when the player pressed it since the last pass.
    virtual bool button(const ImmediateButton& b) = 0;
    virtual void endPass() {}
};

class ImmediateUi {
  public:
    /// Draws a button of `w` x `h` pixels at (`x`, `y`); true when it was pressed. Outside a pass
    /// (no UI phase is running) nothing is drawn and the result is false.
    bool button(std::string label, float x, float y, float w, float h);

    /// Presses the first button labelled `label` in the next pass. Each call is one press, so two
    /// calls press the button in two passes in a row, never twice in one pass; a press whose label
    /// a pass does not draw is dropped at the end of that pass.
    void pressNext(std::string label);
    /// Presses queued and not yet taken by a pass.
    const std::vector<std::string>& pendingPresses() const { return pending_; }

    /// The buttons of the last finished pass, in drawing order.
    const std::vector<ImmediateButton>& lastPass() const { return last_; }
    /// True when the last finished pass drew a button with this label.
    bool drewLast(const std::string& label) const;

    /// The backend that draws the passes; nullptr (the default) records them only. Not owned.
    void setBackend(ImmediateUiBackend* backend) { backend_ = backend; }

    // The frame loop brackets the UI hooks with these.
    void beginPass();
    void endPass();
    bool inPass() const { return inPass_; }

  private:
    ImmediateUiBackend* backend_ = nullptr;
    std::vector<ImmediateButton> current_;
    std::vector<ImmediateButton> last_;
    std::vector<std::string> pending_;
    bool inPass_ = false;
};

}  // namespace haulroad
