// Small guarded steps on scene wiring that the scene author may have left empty: each one skips
// its work with a log line naming the behaviour, its object and the missing piece.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class GameController;
class PrefsStore;

namespace wiring {

/// Logs "<Type> on '<object>': <what> is missing; <step> skipped."
void reportMissing(const Component& who, std::string_view what, std::string_view step = "step");

/// Activates or deactivates `target`; an empty reference is reported as `what`.
void setActive(const Behaviour& who, const Ref<SceneObject>& target, bool on, std::string_view what);
void setActive(const Behaviour& who, SceneObject* target, bool on, std::string_view what);

/// Activates or deactivates child `index` of `parent`; a missing parent or child is reported.
void setChildActive(const Behaviour& who, SceneObject* parent, std::size_t index, bool on,
                    std::string_view what);

/// Freezes (kinematic) or releases the rigid body on `body`; a missing object or body is reported.
void setKinematic(const Behaviour& who, SceneObject* body, bool on, std::string_view what);

/// The controller, or nullptr after reporting it missing.
GameController* controller(const Behaviour& who, const Ref<GameController>& ref);

/// The prefs store of the engine's services, or nullptr after reporting it missing for `step`.
PrefsStore* prefs(const Component& who, std::string_view step = "step");

/// Writes what happened in play to the journal as kind "game", in plain words ("level failed:
/// water"); the texts are listed in docs/journal.md. Without services nothing is written.
void gameEvent(const Component& who, std::string text);

/// The interface click of the persistent SoundManager; without one, a log line.
void buttonClick(const Component& who);

}  // namespace wiring
}  // namespace haulroad
