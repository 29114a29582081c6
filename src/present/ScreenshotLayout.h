// The layout file written beside each screenshot: the window's size and every element drawn, in
// pixels from the top-left corner, so that tests check layout without reading pixels. Format in
// docs/play.md.
#pragma once

#include <string>
#include <vector>

#include "present/UiTree.h"

namespace haulroad::present {

/// `extra` are elements drawn over the scene's UI (the desktop's overlays, immediate-mode buttons).
std::string screenshotLayoutJson(const UiTree& tree, int width, int height,
                                 const std::vector<UiElement>& extra);

/// The layout file's name for a screenshot's: "shots/menu.png" -> "shots/menu.json".
std::string layoutPathFor(const std::string& pngPath);

}  // namespace haulroad::present
