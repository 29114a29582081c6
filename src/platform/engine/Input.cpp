/*
 * Holds the touches and axis values of the current frame beside a queue for the next one. Axis
 * names are interned process-wide as indexes, and each Input keeps its values in a vector by
 * index. beginFrame() swaps the queue in, and fromQueue_ records whether the current input expires
 * after its frame or stays until changed.
 */
#include "platform/engine/Input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace haulroad {
namespace {

std::map<std::string, std::size_t, std::less<>>& axisNames() {
    static std::map<std::string, std::size_t, std::less<>> names;
    return names;
}

void put(std::vector<float>& values, std::size_t at, float value) {
    // Grows the table only as far as needed: index 4 in an empty table makes five entries, the
    // first four 0.
    if (values.size() <= at) values.resize(at + 1, 0.0f);
    values[at] = std::isfinite(value) ? value : 0.0f;
}

}  // namespace

InputAxis::InputAxis(std::string_view name) {
    auto& names = axisNames();
    auto it = names.find(name);
    // The size before insertion is the new index: 0, then 1, then 2. No name is ever removed, so
    // indexes held by InputAxis objects stay valid.
    if (it == names.end()) it = names.emplace(std::string(name), names.size()).first;
    index_ = it->second;
}

bool InputAxis::find(std::string_view name, std::size_t& index) {
    // Looks up without interning, so reading an unknown name adds nothing to the table.
    const auto& names = axisNames();
    auto it = names.find(name);
    if (it == names.end()) return false;
    index = it->second;
    return true;
}

std::string InputAxis::nameOf(std::size_t index) {
    for (const auto& [name, at] : axisNames()) {
        if (at == index) return name;
    }
    return {};
}

std::vector<std::pair<std::string, float>> Input::nonZeroAxes() const {
    std::vector<std::pair<std::string, float>> out;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (values_[i] != 0.0f) out.emplace_back(InputAxis::nameOf(i), values_[i]);
    }
    // The table is in the order names were first used, which can differ between runs; sorting
    // makes the result independent of it.
    std::sort(out.begin(), out.end());
    return out;
}

Touch Input::touch(int i) const {
    if (i < 0 || i >= touchCount()) return {};
    return touches_[static_cast<std::size_t>(i)];
}

float Input::axis(std::string_view name) const {
    std::size_t at = 0;
    return InputAxis::find(name, at) && at < values_.size() ? values_[at] : 0.0f;
}

void Input::setAxis(const std::string& name, float value) {
    put(values_, InputAxis(name).index(), value);
    fromQueue_ = false;
}

void Input::queueAxis(const std::string& name, float value) {
    put(queuedValues_, InputAxis(name).index(), value);
    queued_ = true;
}

bool Input::hasQueuedTouch(std::int32_t fingerId) const {
    for (const Touch& t : queuedTouches_) {
        if (t.fingerId == fingerId) return true;
    }
    return false;
}

void Input::beginFrame() {
    // A back is an action, not a state: one raise is one press, seen by one frame only.
    back_ = std::exchange(backQueued_, false);
    if (queued_) {
        // The queue replaces everything: if only an axis was queued, the touches become empty and
        // the other axes read 0.
        touches_ = std::exchange(queuedTouches_, {});
        values_ = std::exchange(queuedValues_, {});
        queued_ = false;
        fromQueue_ = true;
    } else if (fromQueue_) {
        clear();
    }
}

void Input::clear() {
    touches_.clear();
    values_.clear();
    fromQueue_ = false;
}

}  // namespace haulroad
