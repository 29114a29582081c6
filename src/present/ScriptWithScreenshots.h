// A scenario script for the window: the scenario language plus `screenshot FILE.png`, which saves
// what the window shows at that point, and the input steps of PointerStep.h (`mouse ...`,
// `finger ...`), which the window runs as events of its own, and `key NAME`, which presses a key of
// the window through its key bindings (`key Escape`, the player's back). These lines are taken out (left
// blank, so every other step keeps its line number) and the rest is the plain scenario, run in
// segments between them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "present/PointerStep.h"

namespace haulroad::present {

/// A step only the window knows: a screenshot, or (with `pointer`) an input step.
struct ScreenshotStep {
    int line = 0;       // 1-based
    std::string path;   // ends in .png; empty for an input step
    int afterStep = 0;  // how many scenario steps run before it
    std::optional<PointerStep> pointer;
    std::string key;  // `key NAME`: the key's name as SDL spells it ("Escape", "F3")
};

struct SplitScript {
    std::string scenarioText;                 // the script with the screenshot lines blanked
    std::vector<ScreenshotStep> screenshots;  // and the input steps, in script order
    std::vector<std::string> errors;          // "SCRIPT:LINE: message"
};

/// Takes the screenshot lines out of `text`. `afterStep` is filled in later, once the scenario
/// steps are parsed (see placeScreenshots).
SplitScript splitScreenshots(std::string_view text, std::string_view scriptName);

/// Sets each screenshot's `afterStep` from the line numbers of the parsed steps.
void placeScreenshots(std::vector<ScreenshotStep>& shots, const std::vector<int>& stepLines);

}  // namespace haulroad::present
