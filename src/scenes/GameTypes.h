// Registers every component type the game's scenes use, so content can name them.
#pragma once

namespace haulroad {

/// Engine, core, mission and front-end types; safe to call more than once.
void registerGameTypes();

}  // namespace haulroad
