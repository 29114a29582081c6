// The content checker behind `haulroad check`.
#include "app/CheckCommand.h"

#include "core/GameNames.h"
#include "scenes/ContentLoader.h"
#include "scenes/GameTypes.h"
#include "scenes/LevelRules.h"

namespace haulroad::app {

std::vector<ContentError> checkContent(const std::filesystem::path& root) {
    registerGameTypes();
    ContentResult loaded = loadContent(root);
    // The level rules read what the loader could build, so a designer sees both lists at once.
    checkLevelRules(loaded.content, loaded.errors);
    return loaded.errors;
}

int runCheck(const std::filesystem::path& root, std::ostream& out, std::ostream& err) {
    const std::vector<ContentError> problems = checkContent(root);
    if (!problems.empty()) {
        err << "content root " << root.string() << ": " << problems.size()
            << (problems.size() == 1 ? " problem\n" : " problems\n");
        for (const ContentError& e : problems) err << e.text() << '\n';
        return 2;
    }
    ContentResult loaded = loadContent(root);
    out << "content root " << root.string() << ": no problems";
    if (const SceneDef* gameplay = loaded.content.scene(scenenames::GamePlay)) {
        for (const LevelMode& mode : levelModes())
            out << ", " << levelsOf(*gameplay, mode).size() << " levels in " << mode.container;
    }
    out << '\n';
    return 0;
}

}  // namespace haulroad::app
