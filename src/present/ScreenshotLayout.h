// The layout file written beside each screenshot: the window's size and every element drawn, in
// pixels from the top-left corner, so that tests check layout without reading pixels. Format in
// docs/play.md.
#pragma once

#include <string>
#include <vector>

#include "present/DrawnWorld.h"
#include "present/ShotFolder.h"
#include "present/UiTree.h"

namespace haulroad::present {

/// `extra` are elements drawn over the scene's UI (the desktop's overlays, immediate-mode buttons).
/// `world`, where given, is what the scene drew under the UI (the file's "world").
std::string screenshotLayoutJson(const UiTree& tree, int width, int height,
                                 const std::vector<UiElement>& extra, const DrawnWorld* world = nullptr);

/// The layout file's name for a screenshot's: "shots/menu.png" -> "shots/menu.json".
std::string layoutPathFor(const std::string& pngPath);

/// Writes a screenshot's layout file (`text`) beside its PNG in the shot folder (`pngName` with
/// .json for .png), as the PNG is written. Returns what failed, or an empty string.
std::string writeScreenshotLayout(const ShotFolder& folder, const std::string& pngName,
                                  const std::string& text);

}  // namespace haulroad::present
