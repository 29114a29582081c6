// The steps both cargo stands take (the cargo mission handler shows the same load panel): which
// cargo model a stand's tag shows on the truck, the truck-load panel, and the end of the pause.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/engine/GameStateView.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class Behaviour;
class GameController;
class SceneObject;

namespace stands {

/// The child of the cargo holder that shows the cargo of a stand tagged `tag`: "wood" 0,
/// "crate" 1, "cement" 2, "drum" 3, "wheel" 4, "block" 5, "barrel" 6; none for other tags.
std::optional<std::size_t> cargoIndexOf(const std::string& tag);

/// Shows or hides, on `truck`'s cargo holder (its child 0), the cargo model of `who`'s tag.
void setCargoShown(const Behaviour& who, SceneObject* truck, bool on);

/// Shows the truck-load panel with only its child `indicator` (0 loading, 1 unloading) on.
void showLoadPanel(const Behaviour& who, const Ref<GameController>& controller, std::size_t indicator);

/// Tells the presentation that the truck is being loaded or unloaded for `seconds` from now.
void beginWork(const Behaviour& who, StandWork work, float seconds);
/// The loading or unloading is over.
void endWork(const Behaviour& who);

/// The pause's end at either stand: load panel off, `truck` released, instructions on.
void endStandPause(const Behaviour& who, const Ref<GameController>& controller, SceneObject* truck);

}  // namespace stands
}  // namespace haulroad
