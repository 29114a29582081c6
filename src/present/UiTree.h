// The UI of the active scene as the window draws it, read without any UI library: every active
// object placed by a UiRect (or inheriting its parent's rect) gives the elements it holds: a panel
// background, a button with its caption, a text, an image. Rects are fractions of the parent's
// rect, so one layout serves every window shape; what an element is to the HUD (countdown, drive,
// lock, dialog, ...) is its rect's role, never its name. Kept apart from the drawing so that tests
// and the screenshot layout files read exactly what is drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/UiRect.h"

namespace haulroad {
class Engine;
struct GameStateView;
class SceneObject;
class UiAxisControl;
class UiButton;
}  // namespace haulroad

namespace haulroad::present {

struct UiElement {
    enum class Kind { Panel, Text, Button, Image, Bar, Pointer, Control };
    Kind kind = Kind::Text;
    const SceneObject* object = nullptr;
    std::string name;           // the object's path from its root, for layout files and messages
    std::string text;           // a text's words, a button's caption
    std::string role;           // from the content's rect; empty for a plain element
    std::string texture;        // an image's (or a button's or panel's background) texture; may be empty
    UiRect::Box rect;           // pixels, origin top left
    float fontPx = 0;           // text height in pixels, for texts and captions
    bool interactable = false;  // a button that takes a press now (active, enabled, interactable)
    bool locked = false;        // a button whose lock (a child with the role "lock") shows
    int layer = 0;              // drawn over every lower layer; each dialog opens one more
    Ref<UiButton> button;
    float value = 0;  // a bar's filled share (0 to 1), a pointer's direction (radians, 0 up, clockwise),
                      // what a control holds its axis at (-1 to 1)
    std::string pressedBy;           // the input axis whose first push presses it (UiRect::pressedBy)
    std::string axis;                // the input axis an on-screen control holds (UiAxisControl)
    bool held = false;               // an on-screen control a finger or the mouse holds now
    bool focused = false;            // the button the gamepad's focus rests on (PadFocus), drawn highlighted
    std::string background;          // a button without an image of its own: the screens' button texture
    UiRect::Box textBox;             // where its text is centred: a text's rect, a button's within its
                                     // margins, a pointer's below the arrow
    std::vector<std::string> lines;  // the text broken as it is drawn: at fontPx, within textBox.w
    UiRect::Box textDrawn;           // what those lines cover, centred in textBox (for a line
                                     // being typed, what the whole line will cover)
};

/// Where the view looks from and at, in the ground plane (x, z): the next point's pointer turns
/// by the direction to it relative to where the camera looks.
struct UiCamera {
    float eyeX = 0, eyeZ = 0, targetX = 0, targetZ = 1;
};

class UiTree {
  public:
    /// Measures a line of text `px` high, in pixels. The default guesses from the length, for
    /// tests; the window measures with its font.
    using Measure = std::function<float(const std::string& text, float px)>;
    static float estimateWidth(const std::string& text, float px);

    /// Which way the pointer turns to show `to` from `from` in a view from `camera`: radians in
    /// (-pi, pi], 0 straight ahead (up on the screen), clockwise (to the right) positive.
    static float pointerAngle(const Vec3& from, const Vec3& to, const UiCamera& camera);

    /// A line of text takes this many times its height, the gap to the next line included.
    static constexpr float kLineHeight = 1.15f;
    /// A button's caption keeps this far (pixels) from its left and right edges.
    static constexpr float kCaptionMargin = 4;

    /// The smallest text height, as a share of the window's height, that anything is drawn at.
    static constexpr float kMinTextShare = 0.025f;
    /// The largest, for a title or a screen-wide notice.
    static constexpr float kMaxTextShare = 0.1f;

    /// Reads the active scene and the persistent set for a window of `width` x `height` pixels.
    /// What the HUD shows of the game (the countdown, the balance, the objective, a stand's
    /// progress, the pointer) comes from the game's state for the presentation.
    void collect(const Engine& engine, int width, int height, const Measure& measure = estimateWidth,
                 const UiCamera& camera = {});

    /// Whether `condition` (UiRect::showWhen) holds in `state`; false for a word it does not know.
    static bool holds(const std::string& condition, const GameStateView& state);
    /// Whether `condition` is a word holds() knows (the empty condition included).
    static bool knownCondition(const std::string& condition);

    /// The texture drawn behind every button that has no image of its own (WorldLook::buttonTexture).
    void setButtonBackground(std::string texture) { buttonBackground_ = std::move(texture); }

    /// What is drawn, lowest layer first and in scene order within a layer.
    const std::vector<UiElement>& elements() const { return elements_; }
    /// Widgets that are active but have no rect of their own nor one to inherit: drawn nowhere,
    /// listed so that a test of the shipped content can say which.
    const std::vector<std::string>& unplaced() const { return unplaced_; }
    /// Rects whose showWhen no state matches, as "PATH: showWhen 'WORD' is no state".
    const std::vector<std::string>& problems() const { return problems_; }
    /// The button a press of the axis `axis` (or of the role `role`) goes to: interactable, on the
    /// top layer; nullptr when none shows.
    const UiElement* pressedByAxis(const std::string& axis) const;
    const UiElement* buttonWithRole(const std::string& role) const;
    /// The button a pause input (the gamepad's) presses: the level's pause button ("pause") or,
    /// while the pause panel is open over it, that panel's "resume" button; nullptr when neither
    /// takes presses on the top layer.
    const UiElement* pauseOrResume() const;
    /// Marks the on-screen controls of these objects as held (what the input says), for the drawing.
    void markHeld(const std::vector<const SceneObject*>& held);
    /// Marks the button of path `name` that takes presses on the top layer as focused.
    void markFocused(const std::string& name);
    /// The highest layer drawn (0 when no dialog is open).
    int topLayer() const { return topLayer_; }

    /// The font height for `text` in a box: about 60 % of the box's height, made smaller to fit the
    /// width, never under kMinTextShare of the window's height.
    static float fontFor(const std::string& text, const UiRect::Box& box, float windowHeight,
                         const Measure& measure);

    /// The truck's speed as the HUD gives it: whole kilometres an hour, 0 for a speed that is no
    /// number.
    static int kilometresAnHour(float metresASecond);

    /// Coins as a player reads them: 18750 as "18,750".
    static std::string groupedNumber(std::int64_t n);

    /// Breaks `text` into lines no wider than `width` at `px`, at spaces; a word wider than the
    /// line stands on a line of its own.
    static std::vector<std::string> wrapLines(const std::string& text, float px, float width,
                                              const Measure& measure);

  private:
    struct Walk;
    void visit(const SceneObject& o, const UiRect::Box& parent, int layer, bool placed,
               const std::string& path, Walk& walk);
    bool shown(const SceneObject& o, const std::string& path, Walk& walk);
    void addStateElement(const SceneObject& o, const std::string& role, const UiRect::Box& box, int layer,
                         const std::string& path, Walk& walk);
    void addControl(const SceneObject& o, const UiAxisControl& c, const UiRect::Box& box, int layer,
                    const std::string& path);
    void addButton(const SceneObject& o, UiButton& b, const UiRect::Box& box, int layer,
                   const std::string& path, Walk& walk);
    /// Breaks an element's text into the lines drawn in `textBox` and notes what they cover, or
    /// will once `whole` (the text it is the beginning of) shows.
    static void breakText(UiElement& e, const UiRect::Box& textBox, const Measure& measure,
                          const std::string& whole = {});

    std::vector<UiElement> elements_;
    std::vector<std::string> unplaced_;
    std::vector<std::string> problems_;
    int topLayer_ = 0;
    std::string buttonBackground_;
};

}  // namespace haulroad::present
