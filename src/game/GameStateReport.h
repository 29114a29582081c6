// The game's report of its state to the presentation: once a frame it reads the gameplay scene's
// controller, countdown, stands, mission handler and truck, and the coin balance, into the
// engine's GameStateView. The moments only the logic sees (a failure's cause, the truck entering
// water, a stand's work) are written where they happen; this fills the rest.
#pragma once

namespace haulroad {

class Engine;
struct GameStateView;

/// Fills `view` from `engine`'s scenes; install it with Engine::setStateReport.
void reportGameState(Engine& engine, GameStateView& view);

}  // namespace haulroad
