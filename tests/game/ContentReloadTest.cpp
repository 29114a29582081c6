// Reading the content again while a level runs (the window's F5): edited files are taken and the
// level starts again from them; files with problems are refused and the level runs on untouched.
#include "game/ContentReload.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/GameStartup.h"
#include "game/SimulatedBackends.h"
#include "support/TestDir.h"

namespace haulroad::game {
namespace {

namespace fs = std::filesystem;

struct Edit {
    const char* file;
    const char* from;
    const char* to;
};

struct ReloadCase {
    const char* what;
    std::optional<LevelChoice> level;  // what the reload starts again (none: the scene on screen)
    std::vector<Edit> edits;           // made to the files between the start and the reload
    bool taken;                        // the new content replaces the old
    const char* says;                  // a part of the first problem or warning ("" for none)
    float startZ;                      // the start marker of summer 1 after the reload
};

void PrintTo(const ReloadCase& c, std::ostream* os) {
    *os << c.what;
}

class ContentReload : public ::testing::TestWithParam<ReloadCase> {
  protected:
    void SetUp() override {
        root = test::scratchDir();
        for (const char* folder : {"content", "assets"})
            fs::copy(fs::path(HAULROAD_SOURCE_DIR) / folder, root / folder, fs::copy_options::recursive);
        if (const char* old = std::getenv("HAULROAD_CONTENT_ROOT")) saved = old;
        setenv("HAULROAD_CONTENT_ROOT", root.c_str(), 1);
        session = std::make_unique<GameSession>(Settings::defaults(), fs::path(), SimulatedBackends::maker(),
                                                PrefsStore::Access::Scratch);
        ASSERT_TRUE(registerGame(session->engine()).empty());
    }
    void TearDown() override {
        session.reset();
        if (saved) {
            setenv("HAULROAD_CONTENT_ROOT", saved->c_str(), 1);
        } else {
            unsetenv("HAULROAD_CONTENT_ROOT");
        }
    }

    void edit(const Edit& e) const {
        const fs::path file = root / e.file;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        const auto at = text.find(e.from);
        ASSERT_NE(at, std::string::npos) << e.file << " holds no " << e.from;
        text.replace(at, std::string(e.from).size(), e.to);
        std::ofstream(file, std::ios::binary) << text;
    }

    Engine& engine() { return session->engine(); }
    /// Summer level 1's start marker, or nullptr when the gameplay scene is not current.
    SceneObject* start() {
        SceneObject* mode = engine().findByName("LevelsMode");
        SceneObject* level = mode ? mode->child(0) : nullptr;
        return level ? level->child(0) : nullptr;
    }
    /// Runs frames until the journal gets `kind` `text` after entry `from`; false after 20 s.
    bool runUntil(std::size_t from, const std::string& kind, const std::string& text) {
        for (int frame = 0; frame < 20 * 60; ++frame) {
            const auto& entries = engine().journal().entries();
            for (std::size_t i = from; i < entries.size(); ++i)
                if (entries[i].kind == kind && entries[i].text == text) return true;
            engine().runFrame();
        }
        return false;
    }

    fs::path root;  // a copy of the shipped content
    std::optional<std::string> saved;
    std::unique_ptr<GameSession> session;
};

TEST_P(ContentReload, TakesWhatTheFilesSayOrRunsOn) {
    const ReloadCase& c = GetParam();
    ASSERT_EQ(openLevel(*session, {LevelChoice::Mode::Summer, 1}), "");
    ASSERT_NE(start(), nullptr);
    SceneObject* before = start();
    for (const Edit& e : c.edits) edit(e);

    const std::size_t mark = engine().journal().entries().size();
    const ReloadOutcome r = reloadContent(*session, c.level);
    const std::vector<std::string>& told = c.taken ? r.warnings : r.problems;
    EXPECT_EQ(r.problems.empty(), c.taken);
    if (std::string(c.says).empty()) {
        EXPECT_TRUE(told.empty()) << (told.empty() ? "" : told[0]);
    } else {
        std::string all;
        for (const std::string& t : told) all += t + "\n";
        EXPECT_NE(all.find(c.says), std::string::npos) << all;
    }
    if (!c.taken) {
        // Nothing is loaded: the level on screen goes on as it was.
        engine().runFrames(30);
        for (std::size_t i = mark; i < engine().journal().entries().size(); ++i)
            EXPECT_NE(engine().journal().entries()[i].kind, "scene") << engine().journal().entries()[i].text;
        EXPECT_EQ(start(), before);
        return;
    }
    ASSERT_TRUE(runUntil(mark, "game", "level started: summer 1")) << "the level starts again";
    ASSERT_NE(start(), nullptr);
    EXPECT_FLOAT_EQ(start()->localPosition().z, c.startZ);
}

const Edit kStartMoved{"content/levels/summer-01.toml", "path = \"Start\"\nposition = [0, 0, 0]",
                       "path = \"Start\"\nposition = [0, 0, 2]"};

INSTANTIATE_TEST_SUITE_P(
    EditedFiles, ContentReload,
    ::testing::Values(
        ReloadCase{"nothing edited: the level starts again",
                   LevelChoice{LevelChoice::Mode::Summer, 1},
                   {},
                   true,
                   "",
                   0},
        ReloadCase{"an edited level is played as it now is",
                   LevelChoice{LevelChoice::Mode::Summer, 1},
                   {kStartMoved},
                   true,
                   "",
                   2},
        ReloadCase{
            "without a level, the scene on screen starts again", std::nullopt, {kStartMoved}, true, "", 2},
        ReloadCase{"a file that does not parse is refused",
                   LevelChoice{LevelChoice::Mode::Summer, 1},
                   {kStartMoved, {"content/levels/summer-01.toml", "roadWidth = 6", "roadWidth = = 6"}},
                   false,
                   "content/levels/summer-01.toml:",
                   0},
        ReloadCase{"a level rule broken is a warning, and the level is played",
                   LevelChoice{LevelChoice::Mode::Summer, 1},
                   {{"content/levels/summer-01.toml", "path = \"Start\"\nposition = [0, 0, 0]",
                     "path = \"Start\"\nposition = [9, 0, 2]"}},
                   true,
                   "the start (9.0, 2.0) is off the road",
                   2},
        ReloadCase{"a level the files no longer hold: the scene on screen starts again",
                   LevelChoice{LevelChoice::Mode::Summer, 16},
                   {kStartMoved},
                   true,
                   "there is no level summer 16 (LevelsMode holds 15)",
                   2}));

}  // namespace
}  // namespace haulroad::game
