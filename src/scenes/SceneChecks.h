// The checks run on a scene once all of its files are read and its references resolved: rules
// that concern more than one object, such as a button binding and the component it names.
#pragma once

#include <vector>

#include "scenes/ContentError.h"
#include "scenes/SceneDef.h"

namespace haulroad {

/// Runs every check of SceneChecks.cpp on `scene`, appending what each finds to `errors`.
void checkScene(const SceneDef& scene, std::vector<ContentError>& errors);

}  // namespace haulroad
