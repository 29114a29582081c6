/*
 * Turns the active scene into a flat list of UI elements in window pixels, ready to be drawn and
 * hit-tested. collect() clears the previous lists, then visit() descends from the scene's roots
 * and the persistent ones, passing down the parent's box, the layer and whether a rect has placed
 * the branch yet. shown() prunes hidden branches, and the add functions size and break the texts.
 * The finished list is sorted by layer, and presses go to the highest layer alone. markHeld() and
 * markFocused() write into that list, so they must be called again after each collect(), which
 * also ends the life of element pointers handed out before it.
 */
#include "present/UiTree.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameStateView.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiAxisControl.h"
#include "platform/engine/UiButton.h"
#include "platform/engine/UiImage.h"
#include "platform/engine/UiLayout.h"
#include "platform/engine/UiText.h"

namespace haulroad::present {
namespace {

// A disabled rect counts as none: the object then has no role and no showWhen, and takes its
// parent's box.
const UiRect* rectOf(const SceneObject& o) {
    const UiRect* r = o.component<UiRect>();
    return r && r->enabled() ? r : nullptr;
}

// Returns a reference, so the empty case needs a static string that outlives the call.
const std::string& roleOf(const SceneObject& o) {
    static const std::string none;
    const UiRect* r = rectOf(o);
    return r ? r->role : none;
}

// Looks at the object's own flag only. Inactive ancestors need no test here, because the walk does
// not descend below an object that is not shown.
bool visible(const SceneObject& o) {
    return o.activeSelf() && !o.isDestroyed();
}

std::string textOf(const SceneObject& o) {
    const UiText* t = o.component<UiText>();
    return t && t->enabled() ? t->text() : std::string();
}

// What a text is sized and placed for: the whole of a line being typed out, else what it shows.
const std::string& sizingTextOf(const SceneObject& o, const std::string& shown) {
    const UiText* t = o.component<UiText>();
    if (!t || !t->enabled()) return shown;
    const std::string& whole = t->sizedFor();
    return whole.size() > shown.size() && whole.compare(0, shown.size(), shown) == 0 ? whole : shown;
}

std::string textureOf(const SceneObject& o) {
    const UiImage* img = o.component<UiImage>();
    return img && img->enabled() ? img->texture : std::string();
}

bool holdsWidget(const SceneObject& o) {
    return o.component<UiText>() || o.component<UiButton>() || o.component<UiImage>() ||
           o.component<UiAxisControl>();
}

// A button's caption: its own text, else the first text below it that has no rect of its own (a
// text with a rect is drawn where that rect puts it).
std::string captionOf(const SceneObject& o) {
    if (std::string own = textOf(o); !own.empty()) return own;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const SceneObject& c = *o.child(i);
        if (!visible(c) || rectOf(c)) continue;
        if (std::string inner = captionOf(c); !inner.empty()) return inner;
    }
    return {};
}

// Searches all depths, but a hidden child also hides whatever lock lies below it.
bool lockShowing(const SceneObject& o) {
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const SceneObject& c = *o.child(i);
        if (!visible(c)) continue;
        if (roleOf(c) == "lock" || lockShowing(c)) return true;
    }
    return false;
}

// An element that takes no press: a panel, an image, a text.
UiElement plainElement(UiElement::Kind kind, const SceneObject& o, std::string name, std::string text,
                       std::string role, std::string texture, const UiRect::Box& box, float fontPx,
                       int layer) {
    // `interactable` keeps its default of false, which is what keeps these elements out of the
    // press lookups.
    UiElement e;
    e.kind = kind;
    e.object = &o;
    e.name = std::move(name);
    e.text = std::move(text);
    e.role = std::move(role);
    e.texture = std::move(texture);
    e.rect = box;
    e.fontPx = fontPx;
    e.layer = layer;
    return e;
}

// The margin is a share of the shorter side and is the same on all four edges: a 200 x 50 box with
// share 0.12 loses 6 pixels on each edge and leaves 188 x 38. Sizes stop at 0.
UiRect::Box inset(const UiRect::Box& b, float share) {
    const float d = std::min(b.w, b.h) * share;
    return {b.x + d, b.y + d, std::max(0.0f, b.w - 2 * d), std::max(0.0f, b.h - 2 * d)};
}

}  // namespace

// What stays the same during one collect(), handed down the recursion. It refers to the caller's
// measure and to the game's state, so it must not outlive that call.
struct UiTree::Walk {
    const Measure& measure;
    UiRect::Box window;
    bool portrait = false;
    const GameStateView& state;
    UiCamera camera;
};

namespace {

// A showWhen word and its test. The tests are plain function pointers, so the lambdas in the table
// cannot capture anything.
struct Condition {
    const char* word;
    bool (*holds)(const GameStateView&);
};

// The whole vocabulary of showWhen: holds() and knownCondition() both read this table, so a word
// added here is known to both. Several words can hold at once, such as "playing" and "loading".
// Neither truck word holds while the garage is not shown.
const Condition kConditions[] = {
    {"to-pickup", [](const GameStateView& s) { return s.objective == ObjectiveStep::ToPickUp; }},
    {"to-delivery", [](const GameStateView& s) { return s.objective == ObjectiveStep::ToDelivery; }},
    {"to-finish", [](const GameStateView& s) { return s.objective == ObjectiveStep::ToFinish; }},
    {"loading", [](const GameStateView& s) { return s.standWork == StandWork::Loading; }},
    {"unloading", [](const GameStateView& s) { return s.standWork == StandWork::Unloading; }},
    {"playing", [](const GameStateView& s) { return s.outcome == LevelOutcome::Open; }},
    // The truck answers its controls: the level is played and the truck neither waits for Drive
    // nor is held by the pause or a stand.
    {"driving",
     [](const GameStateView& s) {
         return s.outcome == LevelOutcome::Open && s.hasTruck && s.truckFree && !s.paused;
     }},
    {"won", [](const GameStateView& s) { return s.outcome == LevelOutcome::Won; }},
    {"failed", [](const GameStateView& s) { return s.outcome == LevelOutcome::Failed; }},
    {"failed-water", [](const GameStateView& s) { return s.failure == FailureCause::Water; }},
    {"failed-barrier", [](const GameStateView& s) { return s.failure == FailureCause::FailureObject; }},
    {"failed-terrain", [](const GameStateView& s) { return s.failure == FailureCause::Terrain; }},
    {"failed-time", [](const GameStateView& s) { return s.failure == FailureCause::TimeUp; }},
    {"truck-owned", [](const GameStateView& s) { return s.garage.shown && s.garage.owned; }},
    {"truck-locked", [](const GameStateView& s) { return s.garage.shown && !s.garage.owned; }},
};

// Out-of-range values are clamped, not carried over: 2 and 5 give "2:05", while 1 and 75 give
// "1:59".
std::string clockText(const CountdownView& c) {
    const int m = std::max(0, c.minutes), sec = std::clamp(c.seconds, 0, 59);
    return std::to_string(m) + ":" + (sec < 10 ? "0" : "") + std::to_string(sec);
}

}  // namespace

// Works on the printed digits, so the lowest 64-bit value needs no negation, which would overflow.
std::string UiTree::groupedNumber(std::int64_t n) {
    const std::string digits = std::to_string(n);
    const std::size_t sign = n < 0 ? 1 : 0;
    std::string out = digits.substr(0, sign);
    for (std::size_t i = sign; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: in 18750 that is before
        // the 7, with three left. The test against `sign` keeps one from leading, so -123 does not
        // become "-,123".
        if (i > sign && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

namespace {

// What a text shows: the game's state where its role says so (the text the logic writes is not
// read then), else its own words.
std::string displayedText(const SceneObject& o, const GameStateView& state) {
    const std::string& role = roleOf(o);
    if (role == "countdown") return clockText(state.countdown);
    if (role == "balance") return std::to_string(state.coins);
    if (role == "truck-name") return state.garage.shown ? state.garage.name : std::string();
    if (role == "price")
        return state.garage.shown ? UiTree::groupedNumber(state.garage.price) : std::string();
    if (role == "speed") {
        std::string text = textOf(o);
        // Only the first "{kmh}" is replaced; 5 is the length of that mark. A text without it is
        // shown as written.
        if (const std::size_t at = text.find("{kmh}"); at != std::string::npos)
            text.replace(at, 5, std::to_string(UiTree::kilometresAnHour(state.truckSpeed)));
        return text;
    }
    return textOf(o);
}

// `{}` in a text becomes the text its rect's textFrom names, as that element draws it (the price the
// garage shows, not the logic's count).
std::string repeatTextFrom(const SceneObject& o, std::string text, const GameStateView& state) {
    const UiRect* r = rectOf(o);
    const SceneObject* from = r ? r->textFrom.get() : nullptr;
    if (!from) return text;
    if (const std::size_t at = text.find("{}"); at != std::string::npos)
        text.replace(at, 2, displayedText(*from, state));
    return text;
}

}  // namespace

// An empty condition sets no limit and holds. An unknown word gives false just like a state that
// does not apply, so shown() asks knownCondition() first to tell the two apart.
bool UiTree::holds(const std::string& condition, const GameStateView& state) {
    if (condition.empty()) return true;
    for (const Condition& c : kConditions) {
        if (condition == c.word) return c.holds(state);
    }
    return false;
}

bool UiTree::knownCondition(const std::string& condition) {
    if (condition.empty()) return true;
    for (const Condition& c : kConditions) {
        if (condition == c.word) return true;
    }
    return false;
}

// Decides whether an object and everything below it take part in this pass. Without a rect only
// its active flag counts; with one, its screen, its showWhen and then its role must all agree.
bool UiTree::shown(const SceneObject& o, const std::string& path, Walk& walk) {
    if (!visible(o)) return false;
    const UiRect* r = rectOf(o);
    if (!r) return true;
    // A rect may depend on a screen elsewhere in the scene, which is why that screen's whole chain
    // of parents is checked. A rect that names no screen skips this test.
    if (const SceneObject* screen = r->screen.get(); screen && !screen->activeInHierarchy()) return false;
    if (!knownCondition(r->showWhen)) {
        // visit() drops a child that fails here before descending into it, so the message is added
        // once per pass and not twice.
        problems_.push_back(path + ": showWhen '" + r->showWhen + "' is no state");
        return false;
    }
    if (!holds(r->showWhen, walk.state)) return false;
    // What the HUD shows of a level is there only while the game has it to show.
    const GameStateView& s = walk.state;
    if (r->role == "countdown") return s.countdown.shown;
    if (r->role == "objective") return s.outcome == LevelOutcome::Open;
    if (r->role == "progress") return s.standWork != StandWork::None;
    if (r->role == "pointer") return s.hasNextPoint && s.hasTruck && s.outcome == LevelOutcome::Open;
    if (r->role == "speed") return s.hasTruck;
    return true;
}

// Handles the two roles drawn from the game's state alone. Anything other than "progress" is built
// as a pointer, so the caller must pass only those two.
void UiTree::addStateElement(const SceneObject& o, const std::string& role, const UiRect::Box& box, int layer,
                             const std::string& path, Walk& walk) {
    const GameStateView& s = walk.state;
    UiElement e;
    e.object = &o;
    e.name = path;
    e.role = role;
    e.rect = box;
    e.layer = layer;
    if (role == "progress") {
        e.kind = UiElement::Kind::Bar;
        // The finite test has to come first, because clamp would let a NaN through.
        e.value = std::clamp(std::isfinite(s.standProgress) ? s.standProgress : 0.0f, 0.0f, 1.0f);
        elements_.push_back(std::move(e));
        return;
    }
    e.kind = UiElement::Kind::Pointer;
    e.value = pointerAngle(s.truckPosition, s.nextPoint, walk.camera);
    // Height is left out: the distance is measured in the ground plane, so offsets of 3 and 4 read
    // as 5 metres.
    const float dx = s.nextPoint.x - s.truckPosition.x, dz = s.nextPoint.z - s.truckPosition.z;
    const float metres = std::sqrt(dx * dx + dz * dz);
    std::string text = textOf(o);
    if (const std::size_t at = text.find("{m}"); at != std::string::npos) {
        text.replace(at, 3,
                     std::to_string(std::isfinite(metres) ? static_cast<long long>(std::lround(metres)) : 0));
    }
    e.text = std::move(text);
    if (!e.text.empty()) {
        // The arrow takes the square at the top, the distance the rest below it.
        const float side = std::min(box.w, box.h * 0.7f);
        // In a box 100 wide and 60 high the arrow's side is 42, which leaves a strip 18 high for
        // the distance. A narrow box limits the side by its width instead.
        const UiRect::Box below{box.x, box.y + side, box.w, box.h - side};
        e.fontPx = fontFor(e.text, below, walk.window.h, walk.measure);
        breakText(e, below, walk.measure);
    }
    elements_.push_back(std::move(e));
}

// The sign is dropped, so reversing reads as a positive speed: -25 metres a second gives 90.
int UiTree::kilometresAnHour(float metresASecond) {
    // A speed that is no number, or one no truck reaches, reads as standing still.
    if (!std::isfinite(metresASecond)) return 0;
    const float kmh = std::fabs(metresASecond) * 3.6f;
    return kmh < 1000.0f ? static_cast<int>(std::lround(kmh)) : 0;
}

float UiTree::pointerAngle(const Vec3& from, const Vec3& to, const UiCamera& camera) {
    // Both directions in the ground plane, as headings: 0 along +z, growing towards +x. The world
    // is left-handed (looking along +z, +x is to the right on the screen), so a point whose heading
    // is greater than the camera's lies to the right: the angle turns clockwise, as the pointer's.
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float fx = camera.targetX - camera.eyeX, fz = camera.targetZ - camera.eyeZ;
    // Without a usable direction on either side, such as the truck standing exactly on the point,
    // the pointer goes straight up.
    if (!std::isfinite(dx) || !std::isfinite(dz) || !std::isfinite(fx) || !std::isfinite(fz)) return 0;
    if ((dx == 0 && dz == 0) || (fx == 0 && fz == 0)) return 0;
    // Each heading lies within pi of zero, so the difference is at most a full turn off and one
    // correction is enough. With the point at -3/4 pi and the camera at 3/4 pi, the difference of
    // -3/2 pi becomes pi/2, a turn to the right.
    float angle = std::atan2(dx, dz) - std::atan2(fx, fz);
    constexpr float kPi = 3.14159265358979f;
    if (angle > kPi) angle -= 2 * kPi;
    if (angle <= -kPi) angle += 2 * kPi;
    return angle;
}

// Counts bytes, not characters: ten bytes at 20 pixels give 116.
float UiTree::estimateWidth(const std::string& text, float px) {
    return static_cast<float>(text.size()) * px * 0.58f;
}

float UiTree::fontFor(const std::string& text, const UiRect::Box& box, float windowHeight,
                      const Measure& measure) {
    // Both limits are rounded up from the same window height, so the lower one cannot pass the
    // upper one, which clamp requires. A window 720 high gives 18 and 72.
    const float least = std::ceil(windowHeight * kMinTextShare);
    float px = std::clamp(std::floor(box.h * 0.6f), least, std::ceil(windowHeight * kMaxTextShare));
    if (text.empty() || box.w <= 0) return px;
    const float wide = measure(text, px);
    // Assumes that width grows in proportion to height: 30 pixels measuring 400 wide in a box of
    // 300 become 22. If the least size is still too wide, the text keeps that size and breakText()
    // wraps it.
    if (wide > box.w) px = std::max(least, std::floor(px * box.w / wide));
    return px;
}

// Fills each line greedily, measuring the joined text rather than adding up word widths. An empty
// text gives one empty line, so the result is never empty.
std::vector<std::string> UiTree::wrapLines(const std::string& text, float px, float width,
                                           const Measure& measure) {
    std::vector<std::string> lines;
    std::string line;
    // The first word of a line is accepted without measuring, so the caller has to cut words that
    // are too wide beforehand.
    auto place = [&](const std::string& word) {
        const std::string joined = line.empty() ? word : line + " " + word;
        if (line.empty() || measure(joined, px) <= width) {
            line = joined;
            return;
        }
        lines.push_back(line);
        line = word;
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of(" \n", pos);
        if (end == std::string::npos) end = text.size();
        // Two spaces in a row give an empty word here, which place() joins as one more space, so
        // wider gaps within a line survive.
        std::string word = text.substr(pos, end - pos);
        // A word wider than the line (a file path) is cut where it reaches the edge.
        while (word.size() > 1 && measure(word, px) > width) {
            // At least one character is taken even if it is too wide, so the word shrinks on each
            // round and the loop ends. With estimateWidth at 10 pixels and a width of 30,
            // "abcdefgh" becomes "abcde" and "fgh". The last piece stays on the open line, and
            // later words may join it.
            std::size_t fit = 1;
            while (fit < word.size() && measure(word.substr(0, fit + 1), px) <= width) ++fit;
            place(word.substr(0, fit));
            lines.push_back(line);
            line.clear();
            word.erase(0, fit);
        }
        place(word);
        if (end < text.size() && text[end] == '\n') {
            lines.push_back(line);
            line.clear();
        }
        pos = end + 1;
    }
    // A newline at the very end adds no blank line, while two in a row leave an empty line between
    // them.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

// The element's text and fontPx must be set before this call, since both the breaking and the
// measuring read them.
void UiTree::breakText(UiElement& e, const UiRect::Box& textBox, const Measure& measure,
                       const std::string& whole) {
    e.textBox = textBox;
    e.lines.clear();
    // An empty text leaves a zero-sized block at the centre of its box.
    e.textDrawn = {textBox.x + textBox.w / 2, textBox.y + textBox.h / 2, 0, 0};
    if (e.text.empty()) return;
    e.lines = wrapLines(e.text, e.fontPx, textBox.w, measure);
    // The block is placed for the whole text, so a line being typed starts where it will end up.
    const std::vector<std::string> wholeLines =
        whole.empty() || whole == e.text ? e.lines : wrapLines(whole, e.fontPx, textBox.w, measure);
    float widest = 0;
    for (const std::string& line : wholeLines) widest = std::max(widest, measure(line, e.fontPx));
    const float high =
        e.fontPx * kLineHeight * static_cast<float>(std::max(wholeLines.size(), e.lines.size()));
    // Two lines at 20 pixels are 46 high, so in a box 100 high they start 27 below its top. A
    // block larger than its box gives a negative offset and sticks out equally on both sides.
    e.textDrawn = {textBox.x + (textBox.w - widest) / 2, textBox.y + (textBox.h - high) / 2, widest, high};
}

void UiTree::collect(const Engine& engine, int width, int height, const Measure& measure,
                     const UiCamera& camera) {
    elements_.clear();
    unplaced_.clear();
    problems_.clear();
    topLayer_ = 0;
    Walk walk{measure,
              {0, 0, static_cast<float>(std::max(width, 0)), static_cast<float>(std::max(height, 0))},
              height > width,
              engine.gameState(),
              camera};
    for (const auto& root : engine.sceneRoots()) visit(*root, walk.window, 0, false, root->name(), walk);
    for (const auto& root : engine.persistentRoots()) visit(*root, walk.window, 0, false, root->name(), walk);
    // The walk goes depth first, so an early dialog's elements precede its later siblings on lower
    // layers. The sort has to be stable: a dialog's dimming, its panel and its contents share a
    // layer and must keep the order they were added in.
    std::stable_sort(elements_.begin(), elements_.end(),
                     [](const UiElement& a, const UiElement& b) { return a.layer < b.layer; });
    for (const UiElement& e : elements_) topLayer_ = std::max(topLayer_, e.layer);
}

// `placed` says whether this object or an ancestor has given the branch a position; until then
// `parent` is just the whole window. The order of the steps matters: the object's own elements are
// added before its children, which are therefore drawn over it.
void UiTree::visit(const SceneObject& o, const UiRect::Box& parent, int layer, bool placed,
                   const std::string& path, Walk& walk) {
    if (!shown(o, path, walk)) return;
    UiRect::Box box = parent;
    std::string role;
    if (const UiRect* r = rectOf(o)) {
        box = r->place(parent, walk.portrait);
        role = r->role;
        placed = true;
    }
    if (placed && (role == "dialog" || role == "screen")) {
        // A dialog or a screen opened over another opens a layer of its own: only its buttons take
        // presses. A dialog dims what lies under it.
        ++layer;
        if (role == "dialog")
            elements_.push_back(
                plainElement(UiElement::Kind::Panel, o, path + "#dim", {}, "dim", {}, walk.window, 0, layer));
    }
    // A button ends the walk here, and addButton() decides which of its children are visited.
    // Without a position it is only listed by path, and nothing below it is read.
    if (UiButton* b = o.component<UiButton>()) {
        if (!placed) {
            unplaced_.push_back(path);
            return;
        }
        addButton(o, *b, box, layer, path, walk);
        return;
    }
    if (const UiAxisControl* c = o.component<UiAxisControl>()) {
        if (!placed) {
            unplaced_.push_back(path);
            return;
        }
        addControl(o, *c, box, layer, path);
        return;
    }
    // Unlike a button or a control, this does not stop the walk: a child may still have a rect of
    // its own.
    if (!placed && holdsWidget(o)) unplaced_.push_back(path);
    if (placed && (role == "progress" || role == "pointer")) {
        addStateElement(o, role, box, layer, path, walk);
        return;
    }
    if (placed) {
        const std::string texture = textureOf(o);
        const bool isPanel = role == "panel" || role == "dialog" || role == "screen";
        if (isPanel || !texture.empty()) {
            const UiElement::Kind kind = isPanel ? UiElement::Kind::Panel : UiElement::Kind::Image;
            elements_.push_back(plainElement(kind, o, path, {}, role, texture, box, 0, layer));
        }
        std::string text = repeatTextFrom(o, displayedText(o, walk.state), walk.state);
        if (!text.empty()) {
            // A status line is small print: the least size, wrapped in its box.
            const std::string& sizing = sizingTextOf(o, text);
            const float px = role == "status" ? std::ceil(walk.window.h * kMinTextShare)
                                              : fontFor(sizing, box, walk.window.h, walk.measure);
            std::string whole = sizing;  // a copy before `text` moves away
            UiElement e =
                plainElement(UiElement::Kind::Text, o, path, std::move(text), role, {}, box, px, layer);
            breakText(e, box, walk.measure, whole);
            elements_.push_back(std::move(e));
        }
    }
    const UiLayout* grid = o.component<UiLayout>();
    if (grid && !grid->enabled()) grid = nullptr;
    std::vector<const SceneObject*> children;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const SceneObject& c = *o.child(i);
        // Hidden children are removed before the grid is asked for cells, so they leave no gaps
        // among those shown.
        if (shown(c, path + "/" + c.name(), walk)) children.push_back(&c);
    }
    const std::vector<UiRect::Box> cells =
        grid ? grid->cells(static_cast<int>(children.size()), box, walk.window.h, walk.portrait)
             : std::vector<UiRect::Box>{};
    for (std::size_t i = 0; i < children.size(); ++i) {
        const SceneObject& c = *children[i];
        // A grid's cell takes the place of the parent's box and counts as a position, so a child
        // without a rect fills its cell. The grid must supply a cell for every child counted
        // above, since each index is read.
        visit(c, grid ? cells[i] : box, layer, placed || grid, path + "/" + c.name(), walk);
    }
}

// Matches by object identity and sets the flag both ways, so a control missing from `held` is
// released.
void UiTree::markHeld(const std::vector<const SceneObject*>& held) {
    for (UiElement& e : elements_) {
        if (e.kind == UiElement::Kind::Control)
            e.held = std::find(held.begin(), held.end(), e.object) != held.end();
    }
}

// Assigns the flag on each element, so an earlier focus is cleared in the same pass, and an empty
// name clears the focus altogether.
void UiTree::markFocused(const std::string& name) {
    for (UiElement& e : elements_) {
        e.focused = !name.empty() && e.kind == UiElement::Kind::Button && e.interactable &&
                    e.layer == topLayer_ && e.name == name;
    }
}

const UiElement* UiTree::pressedByAxis(const std::string& axis) const {
    // Buttons without an axis have an empty `pressedBy`, so an empty request would otherwise match
    // the first of them.
    if (axis.empty()) return nullptr;
    for (const UiElement& e : elements_) {
        if (e.kind == UiElement::Kind::Button && e.interactable && e.layer == topLayer_ &&
            e.pressedBy == axis)
            return &e;
    }
    return nullptr;
}

// If several buttons qualify, the first in drawing order answers.
const UiElement* UiTree::buttonWithRole(const std::string& role) const {
    for (const UiElement& e : elements_) {
        if (e.kind == UiElement::Kind::Button && e.interactable && e.layer == topLayer_ && e.role == role)
            return &e;
    }
    return nullptr;
}

const UiElement* UiTree::pauseOrResume() const {
    // Only the top layer takes presses, so at most one of the two can answer: the HUD's pause
    // button is under the open panel, and the panel's resume button is not up while playing.
    if (const UiElement* pause = buttonWithRole("pause")) return pause;
    return buttonWithRole("resume");
}

void UiTree::addControl(const SceneObject& o, const UiAxisControl& c, const UiRect::Box& box, int layer,
                        const std::string& path) {
    UiElement e;
    e.kind = UiElement::Kind::Control;
    e.object = &o;
    e.name = path;
    e.role = roleOf(o);
    e.texture = textureOf(o);
    e.rect = box;
    // A control that is disabled or names no axis is still added to the list, but takes no press.
    e.interactable = c.enabled() && !c.axis.empty();
    e.axis = c.axis;
    e.value = std::isfinite(c.value) ? std::clamp(c.value, -1.0f, 1.0f) : 0.0f;
    e.layer = layer;
    elements_.push_back(std::move(e));
}

void UiTree::addButton(const SceneObject& o, UiButton& b, const UiRect::Box& box, int layer,
                       const std::string& path, Walk& walk) {
    UiElement e;
    e.kind = UiElement::Kind::Button;
    e.object = &o;
    e.name = path;
    // The caption comes first, because both the font size and the line breaks below are worked out
    // from it.
    e.text = repeatTextFrom(o, captionOf(o), walk.state);
    e.role = roleOf(o);
    e.texture = textureOf(o);
    if (e.texture.empty()) e.background = buttonBackground_;
    e.rect = box;
    // The size is chosen for the box less 12 % of its shorter side, but the lines may use the full
    // height and all but the fixed side margins. A 200 x 50 button in a window 720 high gets at
    // most 22 pixels, from an inner height of 38, and wraps at 192.
    e.fontPx = fontFor(e.text, inset(box, 0.12f), walk.window.h, walk.measure);
    breakText(e, {box.x + kCaptionMargin, box.y, std::max(0.0f, box.w - 2 * kCaptionMargin), box.h},
              walk.measure);
    e.interactable = b.enabled() && b.interactable;
    // A button placed only by its parent's box has no rect to name an axis, so none presses it.
    if (const UiRect* r = rectOf(o)) e.pressedBy = r->pressedBy;
    e.locked = lockShowing(o);
    e.layer = layer;
    e.button.reset(&b);
    elements_.push_back(std::move(e));
    // Children with rects of their own (the lock, an icon, a price line) are drawn over the button.
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const SceneObject& c = *o.child(i);
        // A child without a rect is not visited, so its text can appear only as the caption. The
        // others are placed within the button's box, on its layer unless they open one of their
        // own.
        if (visible(c) && rectOf(c)) visit(c, box, layer, true, path + "/" + c.name(), walk);
    }
}

}  // namespace haulroad::present
