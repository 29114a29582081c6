// The names the logic and the content agree on: scene names and object tags. Each is written once
// here, so that a misspelling is a compile error and not a scene that never loads or a trigger
// that never fires.
#pragma once

namespace haulroad {

/// Scenes, by the names the content index gives them.
namespace scenenames {
inline constexpr const char* Boot = "Boot";          // first scene: the persistent managers
inline constexpr const char* MainMenu = "MainMenu";  // menu, level selection, garage
inline constexpr const char* GamePlay = "GamePlay";  // one level of the chosen mode
}  // namespace scenenames

/// Tags of scene objects that triggers and watchers react to.
namespace tags {
inline constexpr const char* Player = "Player";      // the player's truck
inline constexpr const char* Finish = "Finish";      // the finish volume of a stand-based level
inline constexpr const char* EndPoint = "EndPoint";  // the delivery point of a cargo-mission level
inline constexpr const char* Wooden = "wooden";      // the one object the delivery stand hides
}  // namespace tags

}  // namespace haulroad
