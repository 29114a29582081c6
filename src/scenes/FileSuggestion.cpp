/*
 * Turns a file name that was not found into a hint for the error message, looking only in the
 * folder the name points into and leaving the choice to closest().
 */
#include "scenes/FileSuggestion.h"

#include <vector>

#include "platform/services/ClosestMatch.h"

namespace haulroad {

std::string nearbyFile(const std::filesystem::path& folder, const std::string& rel) {
    const std::filesystem::path wanted(rel);
    const std::filesystem::path dir = folder / wanted.parent_path();
    std::error_code ec;
    std::vector<std::string> names;
    constexpr std::size_t kMaxNames = 1000;  // a folder of content is small; never read a huge one whole
    // A missing folder sets `ec`, which ends the loop before it starts and leaves no suggestion.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end && names.size() < kMaxNames;
         it.increment(ec)) {
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    }
    const auto near = closest(wanted.filename().string(), names);
    // Suggesting the very name that was asked for would help nobody.
    if (!near || *near == wanted.filename().string()) return {};
    return " (did you mean '" + (wanted.parent_path() / *near).string() + "'?)";
}

}  // namespace haulroad
