// The scenario language of `haulroad sim`: the typed steps a script parses into, the parser, and
// the helpers that write steps, paths and values back in script form for messages. The step table
// is in ScenarioStepTable.cpp, the line parser in ScenarioParser.cpp, the path syntax in
// ScenePathParser.cpp and the writers in ScenarioFormat.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace haulroad::scenario {

/// One segment of a scene path. Resolution against a scene is the runner's job; this only keeps
/// what was written.
struct PathSegment {
    enum class Kind {
        Root,            // `Name` as first segment: a root object of the scene
        Search,          // `~Name`: the first object of that name anywhere
        Component,       // `@Type`: the object of the first behaviour of that type
        ComponentField,  // `@Type.field`: the object a reference field of Type points to
        Child,           // `/Name`: a child by name
        Index,           // `/#k`: a child by position, k from 0
    };
    Kind kind = Kind::Root;
    std::string name;        // object name (Root, Search, Child) or type name (Component*)
    std::string field;       // ComponentField only
    std::int32_t index = 0;  // Index only
    bool operator==(const PathSegment&) const = default;
};

struct ScenePath {
    std::vector<PathSegment> segments;  // never empty once parsed
    bool operator==(const ScenePath&) const = default;
};

/// `Type.member`: a field or an operation of a reflected class.
struct MemberName {
    std::string type;
    std::string member;
    bool operator==(const MemberName&) const = default;
};

/// A value operand of `set` and `expect`, typed as written. Bare yes/no/true/false read as bool, a
/// quoted token is always a string, and a bare word that is not a number stays a word (the runner
/// may resolve it as a path to a referenced object). `text` keeps the token as written, unquoted.
struct Literal {
    enum class Kind { Int, Float, Bool, String, Word };
    Kind kind = Kind::Word;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;  // also set for an Int, so numeric checks can read either
    bool boolValue = false;
    std::string text;
    bool quoted = false;
    bool operator==(const Literal&) const = default;
};

/// The argument of a `call` and the value of a `pref`: an int, a float or a string.
using Value = std::variant<std::int32_t, float, std::string>;

/// A local date and time, validated (month lengths and leap years included).
struct ClockTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const ClockTime&) const = default;
};

enum class NetworkMode { None, Carrier, Lan };
enum class AdSdk { First, Second, Third };

// --- Steps: one struct per step, in script order below. -----------------------------------------

struct SetPref {
    std::string key;
    Value value;
    bool operator==(const SetPref&) const = default;
};
struct DeletePref {
    std::string key;
    bool operator==(const DeletePref&) const = default;
};
struct Network {
    NetworkMode mode = NetworkMode::None;
    bool operator==(const Network&) const = default;
};
struct Clock {
    ClockTime time;
    bool operator==(const Clock&) const = default;
};
struct Ads {
    AdSdk sdk = AdSdk::First;
    bool fill = true;
    bool showFails = false;    // `noshow`: loads are filled, shows fail to display
    bool closedEarly = false;  // `skip`: loads are filled, the player closes every shown ad at once
    bool operator==(const Ads&) const = default;
};
/// `android refuse CALL`: that call of the simulated Android runtime fails from now on.
struct AndroidRefuse {
    std::string call;
    bool operator==(const AndroidRefuse&) const = default;
};
struct Boot {
    bool operator==(const Boot&) const = default;
};
struct Frames {
    std::int32_t count = 0;
    bool operator==(const Frames&) const = default;
};
struct Seconds {
    float seconds = 0.0f;
    bool operator==(const Seconds&) const = default;
};
/// Runs frames until the named scene is current, failing after `timeout` seconds of game time.
struct UntilScene {
    std::string scene;
    float timeout = 10.0f;
    bool operator==(const UntilScene&) const = default;
};
struct Load {
    std::string scene;
    bool operator==(const Load&) const = default;
};
/// `level summer N`, `level winter N` or `level free`: starts that level as the level selection
/// does, whatever is unlocked, and runs frames until it has started.
struct OpenLevel {
    enum class Mode { Summer, Winter, Free };
    Mode mode = Mode::Summer;
    std::int32_t number = 0;  // from 1; 0 for free
    bool operator==(const OpenLevel&) const = default;
};
/// Runs frames until the journal gains an entry of KIND containing TEXT (entries already there do
/// not count), failing after `timeout` seconds.
struct UntilJournal {
    std::string kind;
    std::string text;
    float timeout = 10.0f;
    bool operator==(const UntilJournal&) const = default;
};
/// Runs frames until the scene NAME is next made current, even when it is current already (a
/// restart), failing after `timeout` seconds.
struct UntilLoad {
    std::string scene;
    float timeout = 10.0f;
    bool operator==(const UntilLoad&) const = default;
};
struct Call {
    ScenePath target;
    MemberName operation;
    std::optional<Value> argument;
    bool operator==(const Call&) const = default;
};
/// `press LABEL`: presses the immediate-mode button of that label in the next pass.
struct Press {
    std::string label;
    bool operator==(const Press&) const = default;
};
struct Click {
    ScenePath target;
    bool operator==(const Click&) const = default;
};
struct SetField {
    ScenePath target;
    MemberName field;
    Literal value;
    bool operator==(const SetField&) const = default;
};
struct SetStatic {
    MemberName field;
    Literal value;
    bool operator==(const SetStatic&) const = default;
};
struct Enter {
    ScenePath body, trigger;
    bool operator==(const Enter&) const = default;
};
struct Leave {
    ScenePath body, trigger;
    bool operator==(const Leave&) const = default;
};
struct Collide {
    ScenePath body, other;
    bool operator==(const Collide&) const = default;
};
/// `touch ID began|moved|stationary|ended X Y [DX DY]`: one touch of the next frame, in pixels.
struct TouchInput {
    enum class Phase { Began, Moved, Stationary, Ended };
    std::int32_t finger = 0;
    Phase phase = Phase::Began;
    float x = 0.0f, y = 0.0f;
    float dx = 0.0f, dy = 0.0f;  // movement since the last frame
    bool operator==(const TouchInput&) const = default;
};
/// `axis NAME VALUE`: an input axis ("Mouse X", "Mouse ScrollWheel", "Vertical") for the next frame.
struct AxisInput {
    std::string name;
    float value = 0.0f;
    bool operator==(const AxisInput&) const = default;
};
/// `hold S NAME VALUE [NAME VALUE ...]`: runs S seconds of frames with each input axis NAME at
/// VALUE in every one of them (a pedal held down), then lets go.
struct HoldAxes {
    float seconds = 0.0f;
    std::vector<AxisInput> axes;  // at least one
    bool operator==(const HoldAxes&) const = default;
};
/// `back`: the player's back (Escape, a phone's back gesture) for the next frame.
struct Back {
    bool operator==(const Back&) const = default;
};
struct JournalClear {
    bool operator==(const JournalClear&) const = default;
};
struct Dump {
    std::optional<ScenePath> target;
    bool operator==(const Dump&) const = default;
};

struct ExpectScene {
    std::string scene;
    bool operator==(const ExpectScene&) const = default;
};
/// `expect active|self|exists|interactable|kinematic PATH yes|no`: one flag of an object.
struct ExpectFlag {
    enum class Flag {
        Active,        // active in the hierarchy
        Self,          // its own active flag
        Exists,        // the path resolves
        Interactable,  // the widget accepts input
        Kinematic,     // its rigid body is kinematic
    };
    Flag flag = Flag::Active;
    ScenePath target;
    bool expected = true;
    bool operator==(const ExpectFlag&) const = default;
};
struct ExpectText {
    ScenePath target;
    std::string text;
    bool operator==(const ExpectText&) const = default;
};
struct ExpectEnabled {
    ScenePath target;
    std::string type;
    bool expected = true;
    bool operator==(const ExpectEnabled&) const = default;
};
struct ExpectField {
    ScenePath target;
    MemberName field;
    Literal value;
    bool operator==(const ExpectField&) const = default;
};
struct ExpectStatic {
    MemberName field;
    Literal value;
    bool operator==(const ExpectStatic&) const = default;
};
/// `expect pref KEY VALUE`, or `expect pref KEY absent` when `value` is empty.
struct ExpectPref {
    std::string key;
    std::optional<Literal> value;
    bool operator==(const ExpectPref&) const = default;
};
struct ExpectTimescale {
    float scale = 1.0f;
    bool operator==(const ExpectTimescale&) const = default;
};
/// `expect splat PATH I J LAYER VALUE`: one weight of the splat map of the terrain on PATH.
struct ExpectSplat {
    ScenePath target;
    std::int32_t i = 0, j = 0, layer = 0;
    float value = 0.0f;
    bool operator==(const ExpectSplat&) const = default;
};
/// `expect journal` (present) or `expect no-journal` (absent); an empty text matches any entry.
struct ExpectJournal {
    std::string kind;
    std::string text;
    bool present = true;
    bool operator==(const ExpectJournal&) const = default;
};

/// `expect button LABEL [X Y W H]` or `expect no-button LABEL`: the last immediate-mode pass drew
/// (or did not draw) a button of that label, at that place and size when given.
struct ExpectButton {
    std::string label;
    std::optional<std::array<float, 4>> rect;
    bool present = true;
    bool operator==(const ExpectButton&) const = default;
};
/// `expect position PATH X Y Z [TOL]`: the object's world position is within TOL of (X, Y, Z).
struct ExpectPosition {
    ScenePath target;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float tolerance = 0.01f;
    bool operator==(const ExpectPosition&) const = default;
};
/// `expect near PATH OTHER DIST`: the two objects' world positions are at most DIST apart.
struct ExpectNear {
    ScenePath target, other;
    float distance = 0.0f;
    bool operator==(const ExpectNear&) const = default;
};
/// `expect order KIND "TEXT" "TEXT" ...`: entries of KIND containing each text, in that order.
struct ExpectOrder {
    std::string kind;
    std::vector<std::string> texts;
    bool operator==(const ExpectOrder&) const = default;
};

/// Every step; a new one also needs its entry in the step table (see ScenarioStepTable.h).
using Action = std::variant<SetPref, DeletePref, Network, Clock, Ads, AndroidRefuse, Boot, Frames, Seconds,
                            UntilScene, Load, UntilJournal, UntilLoad, OpenLevel, Call, Press, Click,
                            SetField, SetStatic, Enter, Leave, Collide, TouchInput, AxisInput, HoldAxes, Back,
                            JournalClear, Dump, ExpectScene, ExpectFlag, ExpectText, ExpectEnabled,
                            ExpectField, ExpectStatic, ExpectPref, ExpectTimescale, ExpectSplat,
                            ExpectJournal, ExpectButton, ExpectOrder, ExpectPosition, ExpectNear>;

struct Step {
    int line = 0;  // 1-based line of the script
    Action action;
    bool operator==(const Step&) const = default;
};

struct ScenarioError {
    int line = 0;
    std::string message;
    std::string text;  // "SCRIPT:LINE: message", ready to print
};

struct ParsedScenario {
    std::vector<Step> steps;            // empty when there are errors: a bad script runs nothing
    std::vector<ScenarioError> errors;  // in line order
    bool ok() const { return errors.empty(); }
};

/// Journal kinds that `expect journal` and `expect no-journal` accept; a misspelt kind would make a
/// `no-journal` check pass vacuously, so it is refused when the script is read.
inline constexpr std::string_view kJournalKinds[] = {"log",          "scene", "ad",   "link", "android",
                                                     "notification", "sound", "quit", "game"};

/// The phases of `touch`, in the order of TouchInput::Phase.
inline constexpr std::string_view kTouchPhases[] = {"began", "moved", "stationary", "ended"};

/// Parses a whole script. Never throws; every malformed line is reported. With `declaredAxes`, an
/// `axis` or `hold` that names an axis not among them is malformed too (a misspelt axis would
/// otherwise leave the truck standing while the script passes).
ParsedScenario parseScenario(std::string_view text, std::string_view scriptName,
                             const std::vector<std::string>* declaredAxes = nullptr);

/// Parses one PATH operand (the token unquoted; a name holds spaces only when its token was quoted,
/// which the tokeniser already guarantees). Returns the reason on failure.
std::variant<ScenePath, std::string> parseScenePath(std::string_view token);

/// A class, field or operation name: a letter or underscore, then letters, digits or underscores.
bool isIdentifier(std::string_view name);

/// A token written back as a script would have it: bare when it reads back the same, otherwise
/// in double quotes with \" and \\ escaped. `quoted` forces the quotes.
std::string formatToken(std::string_view text, bool quoted = false);
std::string formatPath(const ScenePath& path);
std::string formatValue(const Value& value);
std::string formatLiteral(const Literal& literal);
std::string formatClock(const ClockTime& time);
/// The step as one script line (without its line number); parsing it again gives the same step.
std::string formatStep(const Action& action);

}  // namespace haulroad::scenario
