#include "scenes/InputAxes.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/services/ClosestMatch.h"
#include "scenes/TomlFile.h"

namespace haulroad {

const std::vector<std::string>& InputAxes::keyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out = {"Up",        "Down",       "Left",      "Right",      "Space",
                                        "Return",    "Tab",        "Backspace", "Left Shift", "Right Shift",
                                        "Left Ctrl", "Right Ctrl", "Left Alt",  "Right Alt"};
        for (char c = 'A'; c <= 'Z'; ++c) out.push_back(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) out.push_back(std::string(1, c));
        return out;
    }();
    return names;
}

InputAxes InputAxes::defaults() {
    return {{{"Vertical", {"Up", "W"}, {"Down", "S"}}, {"Horizontal", {"Right", "D"}, {"Left", "A"}}}};
}

std::vector<std::string> InputAxes::names() const {
    std::vector<std::string> out;
    for (const AxisBinding& a : axes) out.push_back(a.name);
    for (const char* pointer : {Input::kMouseX, Input::kMouseY, Input::kScrollWheel}) out.push_back(pointer);
    return out;
}

InputAxes InputAxes::load(const std::filesystem::path& root, std::vector<ContentError>& errors) {
    InputAxes result;
    auto doc = TomlFile::parse(root, kFile, errors);
    if (!doc) return result;
    auto error = [&](const toml::node& at, std::string message) {
        errors.push_back({kFile, TomlFile::line(at), std::move(message)});
    };
    for (auto&& [key, node] : *doc) {
        if (key.str() != "axes")
            error(node, "unknown key '" + std::string(key.str()) + "' (the file holds [axes.NAME] tables)" +
                            didYouMean(key.str(), std::vector<std::string>{"axes"}));
    }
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
            if (field != "positive" && field != "negative") {
                error(v, "unknown key '" + field + "' of axis '" + binding.name +
                             "' (expected positive, negative)" +
                             didYouMean(field, std::vector<std::string>{"positive", "negative"}));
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
                if (std::find(keyNames().begin(), keyNames().end(), *keyName) == keyNames().end()) {
                    error(item, "axis '" + binding.name + "': unknown key '" + *keyName + "'" +
                                    didYouMean(*keyName, keyNames()));
                    continue;
                }
                (field == "positive" ? binding.positive : binding.negative).push_back(*keyName);
            }
        }
        result.axes.push_back(std::move(binding));
    }
    return result;
}

}  // namespace haulroad
