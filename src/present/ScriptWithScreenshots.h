// A scenario script for the window: the scenario language plus `screenshot FILE.png`, which saves
// what the window shows at that point. The screenshot lines are taken out (left blank, so every
// other step keeps its line number) and the rest is the plain scenario, run in segments between
// the screenshots.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace haulroad::present {

struct ScreenshotStep {
    int line = 0;       // 1-based
    std::string path;   // ends in .png
    int afterStep = 0;  // how many scenario steps run before it
};

struct SplitScript {
    std::string scenarioText;  // the script with the screenshot lines blanked
    std::vector<ScreenshotStep> screenshots;
    std::vector<std::string> errors;  // "SCRIPT:LINE: message"
};

/// Takes the screenshot lines out of `text`. `afterStep` is filled in later, once the scenario
/// steps are parsed (see placeScreenshots).
SplitScript splitScreenshots(std::string_view text, std::string_view scriptName);

/// Sets each screenshot's `afterStep` from the line numbers of the parsed steps.
void placeScreenshots(std::vector<ScreenshotStep>& shots, const std::vector<int>& stepLines);

}  // namespace haulroad::present
