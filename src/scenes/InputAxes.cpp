/*
 * Reads the key, gamepad and action bindings from the input file and checks them against fixed
 * lists of names. Loading collects errors and carries on, so one pass reports many mistakes and
 * the result may be partly filled; callers have to look at the errors before using it. Axis keys
 * and window actions share one record of used keys, which is why the axes are read before the
 * actions. Once the bindings are loaded, the on-screen controls of the scenes can be checked
 * against the declared axes.
 */
#include "scenes/InputAxes.h"

#include <algorithm>
#include <functional>
#include <map>

#include "platform/engine/Input.h"
#include "platform/engine/UiAxisControl.h"
#include "platform/services/ClosestMatch.h"
#include "scenes/Content.h"
#include "scenes/PadInputs.h"
#include "scenes/TomlFile.h"

namespace haulroad {

// Built once on the first call and then shared by reference: 14 named keys, 26 letters, 10 digits,
// 7 editing and paging keys and 12 function keys, 69 in all. Spelling and case must match exactly,
// so "up" is not "Up". A key missing here cannot be bound from the file.
const std::vector<std::string>& InputAxes::keyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out = {"Up",        "Down",       "Left",      "Right",      "Space",
                                        "Return",    "Tab",        "Backspace", "Left Shift", "Right Shift",
                                        "Left Ctrl", "Right Ctrl", "Left Alt",  "Right Alt"};
        for (char c = 'A'; c <= 'Z'; ++c) out.push_back(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) out.push_back(std::string(1, c));
        for (const char* k : {"Escape", "Insert", "Delete", "Home", "End", "PageUp", "PageDown"})
            out.push_back(k);
        for (int f = 1; f <= 12; ++f) out.push_back("F" + std::to_string(f));
        return out;
    }();
    return names;
}

// The braces fill the structs by position: axes, gamepad, actions, and within an axis its name,
// positive keys, negative keys, then the two gamepad lists. Reordering fields in those structs
// would shift the values here, often without a compile error. The empty braces leave the gamepad
// at its own initial values.
InputAxes InputAxes::defaults() {
    return {{{"Vertical", {"Up", "W"}, {"Down", "S"}, {"Right Trigger"}, {"Left Trigger"}},
             {"Horizontal",
              {"Right", "D"},
              {"Left", "A"},
              {"Left Stick Right", "D-Pad Right"},
              {"Left Stick Left", "D-Pad Left"}}},
            {},
            {{"back", {"Escape"}}, {"debug", {"F3"}}, {"reload", {"F5"}}, {"screenshot", {"F12"}}}};
}

// The only action names load() accepts, in the order its message lists them. A new action has to
// be added here before the file can bind it, and in defaults() if it should have a key without a
// file.
const std::vector<std::string>& InputAxes::actionNames() {
    static const std::vector<std::string> names = {"back", "debug", "reload", "screenshot"};
    return names;
}

// An unknown action and one without keys look the same to the caller: an empty list.
std::vector<std::string> InputAxes::keysOf(const std::string& action) const {
    for (const KeyAction& a : actions) {
        if (a.name == action) return a.keys;
    }
    return {};
}

// The pointer's axes come last. load() refuses an axis table with one of their names, so bindings
// read from the file cannot make a name appear twice here.
std::vector<std::string> InputAxes::names() const {
    std::vector<std::string> out;
    for (const AxisBinding& a : axes) out.push_back(a.name);
    for (const char* pointer : {Input::kMouseX, Input::kMouseY, Input::kScrollWheel}) out.push_back(pointer);
    return out;
}

namespace {

using ErrorAt = std::function<void(const toml::node&, std::string)>;

// A list of gamepad inputs by name; an unknown one is refused with the nearest name.
void readPadList(const toml::node& v, const std::string& what, std::vector<std::string>& into,
                 const ErrorAt& error) {
    const toml::array* list = v.as_array();
    if (!list) {
        error(v, what + " must be a list of gamepad inputs such as [\"Right Trigger\"]");
        return;
    }
    for (const toml::node& item : *list) {
        const auto name = item.value<std::string>();
        if (!name) {
            error(item, "a gamepad input of " + what + " must be a string such as \"A\"");
            continue;
        }
        if (!padSourceNamed(*name)) {
            error(item,
                  what + ": unknown gamepad input '" + *name + "'" + didYouMean(*name, padSourceNames()));
            continue;
        }
        into.push_back(*name);
    }
}

GamepadBindings readGamepad(const toml::node& node, const ErrorAt& error) {
    // Starts from the struct's own values, so a key left out of the table keeps its initial
    // binding.
    GamepadBindings pad;
    const toml::table* t = node.as_table();
    if (!t) {
        error(node, "'gamepad' must be a table with drive, pause and deadZone");
        return pad;
    }
    for (auto&& [k, v] : *t) {
        const std::string field(k.str());
        // Maps names to members, so a new list needs a line here and its name in the message and
        // suggestions below.
        const std::pair<const char*, std::vector<std::string>*> lists[] = {
            {"drive", &pad.drive}, {"pause", &pad.pause}, {"up", &pad.up},       {"down", &pad.down},
            {"left", &pad.left},   {"right", &pad.right}, {"press", &pad.press},
        };
        std::vector<std::string>* list = nullptr;
        for (const auto& [name, l] : lists) {
            if (field == name) list = l;
        }
        if (list) {
            // The file's list replaces the initial one instead of adding to it; an empty list
            // therefore unbinds the function.
            list->clear();
            readPadList(v, "the gamepad's '" + field + "'", *list, error);
        } else if (field == "deadZone") {
            const auto value = v.value<double>();
            // Written as a negated "inside" test so that nan, which fails both comparisons, is
            // refused; testing for below 0 or above 0.9 would let it through.
            if (!value || !(*value >= 0 && *value <= 0.9)) {
                error(v, "the gamepad's deadZone must be a number from 0 to 0.9");
                continue;
            }
            pad.deadZone = static_cast<float>(*value);
        } else {
            error(v, "unknown key '" + field +
                         "' of the gamepad (expected drive, pause, up, down, left, right, press, deadZone)" +
                         didYouMean(field, std::vector<std::string>{"drive", "pause", "up", "down", "left",
                                                                    "right", "press", "deadZone"}));
        }
    }
    return pad;
}

}  // namespace

// Nothing falls back on defaults() here: when the file does not parse, the result has no axes and
// no actions, and choosing a substitute is up to the caller.
InputAxes InputAxes::load(const std::filesystem::path& root, std::vector<ContentError>& errors) {
    InputAxes result;
    auto doc = TomlFile::parse(root, kFile, errors);
    if (!doc) return result;
    auto error = [&](const toml::node& at, std::string message) {
        errors.push_back({kFile, TomlFile::line(at), std::move(message)});
    };
    for (auto&& [key, node] : *doc) {
        // An unknown table is reported but does not stop the load, so mistakes in the known ones
        // still come out in the same run.
        if (key.str() != "axes" && key.str() != "gamepad" && key.str() != "keys")
            error(node, "unknown key '" + std::string(key.str()) +
                            "' (the file holds [axes.NAME] tables, a [gamepad] table and a [keys] table)" +
                            didYouMean(key.str(), std::vector<std::string>{"axes", "gamepad", "keys"}));
    }
    // What each key does so far: a key does one thing, so a second use is told where it is.
    std::map<std::string, std::string> used;
    // Returns true only when the key exists and was free; callers bind it only then. With F5 a
    // positive key of Vertical, a later reload = ["F5"] gives "action 'reload': the key 'F5' is a
    // positive key of axis Vertical already". Naming a key twice in one list is refused the same
    // way.
    auto takeKey = [&](const toml::node& at, const std::string& owner, const std::string& key,
                       const std::string& use) {
        if (std::find(keyNames().begin(), keyNames().end(), key) == keyNames().end()) {
            error(at, owner + ": unknown key '" + key + "'" + didYouMean(key, keyNames()));
            return false;
        }
        // emplace leaves an existing entry alone, so `first` still holds the earlier use for the
        // message.
        const auto [first, fresh] = used.emplace(key, use);
        if (!fresh) {
            error(at,
                  owner + ": the key '" + key + "' is " + first->second + " already; a key does one thing");
            return false;
        }
        return true;
    };
    // Read ahead of the axes, so the gamepad bindings are kept even when missing axes end the load
    // below.
    if (const toml::node* pad = doc->get("gamepad")) result.gamepad = readGamepad(*pad, error);
    const toml::node* axes = doc->get("axes");
    if (!axes || !axes->as_table()) {
        errors.push_back({kFile, axes ? TomlFile::line(*axes) : 0,
                          "no [axes.NAME] tables: the game reads the axes Vertical and Horizontal"});
        return result;
    }
    const std::vector<std::string> pointer = {Input::kMouseX, Input::kMouseY, Input::kScrollWheel};
    for (auto&& [name, node] : *axes->as_table()) {
        AxisBinding binding;
        binding.name = std::string(name.str());
        // The engine feeds these names from the pointer, and names() adds them itself, so a table
        // for one is skipped whole.
        if (std::find(pointer.begin(), pointer.end(), binding.name) != pointer.end()) {
            error(node, "'" + binding.name + "' is the pointer's own axis; it takes no keys");
            continue;
        }
        const toml::table* t = node.as_table();
        if (!t) {
            error(node, "axis '" + binding.name + "' must be a table with positive and negative key lists");
            continue;
        }
        for (auto&& [k, v] : *t) {
            const std::string field(k.str());
            // Gamepad inputs have their own set of names and bypass takeKey, so "A" the button and
            // "A" the letter key do not clash.
            if (field == "padPositive" || field == "padNegative") {
                readPadList(v, "'" + field + "' of axis '" + binding.name + "'",
                            field == "padPositive" ? binding.padPositive : binding.padNegative, error);
                continue;
            }
            if (field != "positive" && field != "negative") {
                const std::vector<std::string> fields = {"positive", "negative", "padPositive",
                                                         "padNegative"};
                error(v, "unknown key '" + field + "' of axis '" + binding.name +
                             "' (expected positive, negative, padPositive, padNegative)" +
                             didYouMean(field, fields));
                continue;
            }
            const toml::array* keys = v.as_array();
            if (!keys) {
                error(v, "'" + field + "' of axis '" + binding.name + "' must be a list of key names");
                continue;
            }
            for (const toml::node& item : *keys) {
                const auto keyName = item.value<std::string>();
                if (!keyName) {
                    error(item, "a key of axis '" + binding.name + "' must be a string such as \"Up\"");
                    continue;
                }
                if (!takeKey(item, "axis '" + binding.name + "'", *keyName,
                             "a " + field + " key of axis " + binding.name))
                    continue;
                (field == "positive" ? binding.positive : binding.negative).push_back(*keyName);
            }
        }
        // The axis is added even if its keys were refused, so checkControls() does not also
        // complain that it is undeclared.
        result.axes.push_back(std::move(binding));
    }
    // The window's actions: action = [keys]; an action left out has no key.
    if (const toml::node* keys = doc->get("keys")) {
        const toml::table* t = keys->as_table();
        if (!t) {
            error(*keys, "'keys' must be a table of action = [key names]");
            return result;
        }
        for (auto&& [name, node] : *t) {
            const std::string action(name.str());
            // Checked before any key is taken, so an unknown action does not use up keys that a
            // valid one needs.
            if (std::find(actionNames().begin(), actionNames().end(), action) == actionNames().end()) {
                std::string list;
                for (const std::string& a : actionNames()) list += (list.empty() ? "" : ", ") + a;
                error(node, "unknown action '" + action + "' (the window's actions: " + list + ")" +
                                didYouMean(action, actionNames()));
                continue;
            }
            KeyAction a{action, {}};
            const toml::array* list = node.as_array();
            if (!list) {
                error(node, "the action '" + action + "' must be a list of key names such as [\"F5\"]");
                continue;
            }
            for (const toml::node& item : *list) {
                const auto keyName = item.value<std::string>();
                if (!keyName) {
                    error(item, "a key of the action '" + action + "' must be a string such as \"F5\"");
                    continue;
                }
                if (takeKey(item, "action '" + action + "'", *keyName, "the key of the action " + action))
                    a.keys.push_back(*keyName);
            }
            // An action with an empty list is kept, and keysOf() then answers with no keys, just
            // as for an action left out.
            result.actions.push_back(std::move(a));
        }
    }
    return result;
}

}  // namespace haulroad

namespace haulroad {

// Needs the bindings already loaded and scenes whose component types are resolved, since a
// component without a type is skipped. Only declared axes count: a control on one of the pointer's
// axes is reported, although names() lists it.
void InputAxes::checkControls(const Content& content, std::vector<ContentError>& errors) const {
    std::vector<std::string> declared;
    for (const AxisBinding& a : axes) declared.push_back(a.name);
    for (const SceneDef& scene : content.scenes) {
        for (std::size_t i = 0; i < scene.objects.size(); ++i) {
            for (const ComponentDef& c : scene.objects[i].components) {
                if (!c.type || c.type->name != UiAxisControl::kTypeName) continue;
                const FieldDef* field = nullptr;
                for (const FieldDef& f : c.fields) {
                    // There is no break, so if the field occurs twice the last one is checked.
                    if (f.name == "axis") field = &f;
                }
                const std::string* axis = field ? field->value.literal.as<std::string>() : nullptr;
                // Points at the axis field when there is one, otherwise at the component that
                // lacks it.
                const SourcePos& at = field ? field->pos : c.pos;
                const std::string where = scene.pathOf(static_cast<int>(i)) + ": ";
                // A missing field and an empty name get the same message; only a real name goes on
                // to the search and its suggestion.
                if (!axis || axis->empty()) {
                    errors.push_back({at.file, at.line,
                                      where + "the on-screen control holds no axis: give it an axis "
                                              "that content/input.toml declares"});
                } else if (std::find(declared.begin(), declared.end(), *axis) == declared.end()) {
                    errors.push_back({at.file, at.line,
                                      where + "the on-screen control holds the axis '" + *axis +
                                          "', which content/input.toml does not declare" +
                                          didYouMean(*axis, declared)});
                }
            }
        }
    }
}

}  // namespace haulroad
