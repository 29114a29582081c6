// The content checker behind `haulroad check`.
#include "app/CheckCommand.h"

#include "app/TerminalText.h"
#include "core/GameNames.h"
#include "platform/services/InputFile.h"
#include "scenes/ContentLoader.h"
#include "scenes/ContentPack.h"
#include "scenes/GameTypes.h"
#include "scenes/InputAxes.h"
#include "scenes/LevelRules.h"

namespace haulroad::app {

namespace {

// Loads a content root, gathers the problems of the loader, the level rules and the input axes
// into one list, and reports them or writes a pack. The public functions share this helper, so the
// command and its other callers judge content alike. Types are registered before loading, and each
// later check appends to loaded.errors.
ContentResult loadAndCheck(const std::filesystem::path& root) {
    registerGameTypes();
    ContentResult loaded = loadContent(root);
    // The level rules read what the loader could build, so a designer sees both lists at once.
    checkLevelRules(loaded.content, loaded.errors);
    const InputAxes axes = InputAxes::load(root, loaded.errors);
    axes.checkControls(loaded.content, loaded.errors);
    return loaded;
}

}  // namespace

std::vector<ContentError> checkContent(const std::filesystem::path& root) {
    return loadAndCheck(root).errors;
}

ContentResult checkedContent(const std::filesystem::path& root) {
    return loadAndCheck(root);
}

int printContentProblems(const std::filesystem::path& root, const ContentResult& loaded, std::ostream& err) {
    const std::vector<ContentError>& problems = loaded.errors;
    err << "content root " << root.string() << ": " << problems.size()
        << (problems.size() == 1 ? " problem\n" : " problems\n");
    std::vector<std::string> lines;
    for (const ContentError& e : problems) lines.push_back(e.text());
    printProblems(err, lines);
    return 2;
}

// Exit codes: 2 for content problems, which also rule out a pack, 1 when encoding or writing the
// pack fails, 0 otherwise.
int runCheck(const std::filesystem::path& root, std::ostream& out, std::ostream& err,
             const std::filesystem::path& pack) {
    const ContentResult loaded = loadAndCheck(root);
    const std::vector<ContentError>& problems = loaded.errors;
    if (!problems.empty()) {
        printContentProblems(root, loaded, err);
        if (!pack.empty()) err << "no content pack written: the content has problems\n";
        return 2;
    }
    out << "content root " << root.string() << ": no problems";
    // Without a gameplay scene the verdict line simply carries no level counts.
    if (const SceneDef* gameplay = loaded.content.scene(scenenames::GamePlay)) {
        for (const LevelMode& mode : levelModes())
            out << ", " << levelsOf(*gameplay, mode).size() << " levels in " << mode.container;
    }
    out << '\n';
    if (pack.empty()) return 0;
    std::string why;
    const std::optional<std::string> bytes = ContentPack::encode(loaded.content, why);
    if (bytes) why = ContentPack::write(pack, *bytes);
    // Both encode and write report failure through why, so empty means success, and the size
    // printed below relies on bytes being set then.
    if (!why.empty()) {
        err << "content pack " << pack.string() << ": " << why << '\n';
        return 1;
    }
    out << "content pack written to " << pack.string() << " (" << InputFile::sizeText(bytes->size()) << ")\n";
    return 0;
}

}  // namespace haulroad::app
