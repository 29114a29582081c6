// Opening level buttons from a stored count; see LevelButtons.h.
#include "frontend/LevelButtons.h"

#include <string>

#include "core/Wiring.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad::levelbuttons {

// Unlocks level buttons by hiding the lock overlay, child 0 of each button. An out-of-range count
// is logged first and then limited by the loop itself. Locks are only ever hidden here, never
// shown again.
void open(const Behaviour& who, SceneObject* panel, std::int32_t count, std::string_view key,
          std::string_view what) {
    if (!panel) {
        wiring::reportMissing(who, what);
        return;
    }
    const std::size_t buttons = panel->childCount();
    const std::string prefix = who.type().name + " on '" + who.object().name() + "': the stored " +
                               std::string(key) + " " + std::to_string(count);
    if (count < 0) {
        who.log(prefix + " is below 0; no button of " + std::string(what) + " opens.");
    } else if (static_cast<std::uint64_t>(count) > buttons) {
        // The cast to unsigned is sound because negative counts took the branch above.
        who.log(prefix + " is more than the " + std::to_string(buttons) + " buttons of " + std::string(what) +
                "; all of them open.");
    }
    // Compared as signed 64-bit, so a count of -1 opens nothing instead of turning into a huge
    // unsigned number. A count of 3 with 10 buttons hides the locks of children 0 to 2, levels 1
    // to 3.
    for (std::size_t k = 0; k < buttons && static_cast<std::int64_t>(k) < count; ++k) {
        wiring::setChildActive(who, panel->child(k), 0, false, std::string(what) + " button");
    }
}

}  // namespace haulroad::levelbuttons
