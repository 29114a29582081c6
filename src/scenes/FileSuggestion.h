// The file a designer most likely meant when the one named is not there: the nearest name in the
// same folder.
#pragma once

#include <filesystem>
#include <string>

namespace haulroad {

/// " (did you mean 'levels/summer-16.toml'?)" for `rel` (relative to `folder`) when a file of a
/// near name lies in its folder; empty otherwise.
std::string nearbyFile(const std::filesystem::path& folder, const std::string& rel);

}  // namespace haulroad
