// `haulroad check [ROOT] [--write-pack FILE]`: loads a content root and checks it as the game would at
// start-up, and the level rules beside, without running anything. For level designers before they play.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "scenes/Content.h"
#include "scenes/ContentError.h"

namespace haulroad::app {

/// Every problem of the content under `root`: the loader's and the level rules'. Registers the
/// game's types first.
std::vector<ContentError> checkContent(const std::filesystem::path& root);
/// The content under `root` with every problem of checkContent in its errors.
ContentResult checkedContent(const std::filesystem::path& root);
/// Prints the problems of `loaded` as runCheck does (the root first) and returns 2.
int printContentProblems(const std::filesystem::path& root, const ContentResult& loaded, std::ostream& err);

/// Prints every problem as `file:line: problem` on `err` after a line naming the root, and returns
/// 2; prints a one-line verdict on `out` and returns 0 when there is none. With a `pack` path and no
/// problem, also writes the content pack there (a failure to write it returns 1).
int runCheck(const std::filesystem::path& root, std::ostream& out, std::ostream& err,
             const std::filesystem::path& pack = {});

}  // namespace haulroad::app
