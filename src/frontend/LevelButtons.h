// The level buttons of a level panel: child k is the button of level k + 1 and its child 0 the
// lock overlay. The level selection's start-up and the menu's coin shop both open them from a
// stored unlock count.
#pragma once

#include <cstdint>
#include <string_view>

namespace haulroad {

class Behaviour;
class SceneObject;

namespace levelbuttons {

/// Opens the first `count` buttons of `panel`; the buttons from `count` on keep their state. Play
/// never stores a count below 0 or above the buttons there are: such a count (a damaged save) is
/// logged, naming `key`, and opens none or all of them. A missing panel is reported as `what`.
void open(const Behaviour& who, SceneObject* panel, std::int32_t count, std::string_view key,
          std::string_view what);

}  // namespace levelbuttons
}  // namespace haulroad
