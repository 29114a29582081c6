// The boot: the game starts in the scene that content/content.toml names as `first`, whether the
// scenario runner, `haulroad sim` or `haulroad play` starts it (all three boot a GameSession on the
// scenes of SimCommand::gameScenes()).
#include "game/GameSession.h"
#include "game/SimulatedBackends.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/SimCommand.h"
#include "app/TempDir.h"

namespace haulroad::app {
namespace {

namespace fs = std::filesystem;

// Points the content root at `root` for one test and puts the old one back afterwards.
class ContentRootFor {
  public:
    explicit ContentRootFor(const fs::path& root) {
        if (const char* old = std::getenv("HAULROAD_CONTENT_ROOT")) old_ = old;
        ::setenv("HAULROAD_CONTENT_ROOT", root.c_str(), 1);
    }
    ~ContentRootFor() {
        if (old_) {
            ::setenv("HAULROAD_CONTENT_ROOT", old_->c_str(), 1);
        } else {
            ::unsetenv("HAULROAD_CONTENT_ROOT");
        }
    }
    ContentRootFor(const ContentRootFor&) = delete;
    ContentRootFor& operator=(const ContentRootFor&) = delete;

  private:
    std::optional<std::string> old_;
};

struct FirstCase {
    const char* first;        // what content.toml names, or nullptr for the shipped file as it is
    const char* startsIn;     // the current scene after the boot's first frame
    const char* neverActive;  // a scene that must not have been current
};

void PrintTo(const FirstCase& c, std::ostream* os) {
    *os << "first = " << (c.first ? c.first : "(shipped)");
}

class BootsInFirst : public ::testing::TestWithParam<FirstCase> {};

TEST_P(BootsInFirst, TheBootLoadsTheSceneTheContentNamesFirst) {
    const FirstCase& c = GetParam();
    TempDir dir("haulroad-first-");
    ASSERT_FALSE(dir.path().empty());
    for (const char* folder : {"content", "assets"})
        fs::copy(fs::path(HAULROAD_SOURCE_DIR) / folder, dir.path() / folder, fs::copy_options::recursive);
    if (c.first) {
        const fs::path index = dir.path() / "content/content.toml";
        std::ifstream in(index);
        std::ostringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const auto at = s.find("first = \"Boot\"");
        ASSERT_NE(at, std::string::npos) << "the shipped content names Boot first";
        s.replace(at, 14, std::string("first = \"") + c.first + "\"");
        in.close();
        std::ofstream(index) << s;
    }
    const ContentRootFor root(dir.path());

    SimCommand::Options o;
    o.script = "-";
    o.quiet = true;
    o.settings = fs::path(HAULROAD_SOURCE_DIR) / "config/settings.toml";
    std::istringstream script(std::string("boot\nexpect scene ") + c.startsIn +
                              "\nexpect no-journal scene \"active " + c.neverActive + "\"\n");
    std::ostringstream out, err;
    EXPECT_EQ(SimCommand(o, SimCommand::gameScenes()).run(script, out, err), SimCommand::kPassed)
        << err.str();
}

INSTANTIATE_TEST_SUITE_P(Content, BootsInFirst,
                         ::testing::Values(FirstCase{nullptr, "Boot", "GamePlay"},
                                           FirstCase{"MainMenu", "MainMenu", "Boot"},
                                           FirstCase{"GamePlay", "GamePlay", "Boot"}),
                         [](const auto& p) {
                             return std::string(p.param.first ? p.param.first : "Shipped");
                         });

TEST(GameSession, WithoutAFirstSceneTheBootFallsBackToBoot) {
    TempDir dir("haulroad-first-");
    game::GameSession session(Settings::defaults(), dir.path() / "prefs.db",
                              game::SimulatedBackends::maker());
    session.engine().registerScene("Boot", [](Engine& e) { e.createObject("BootMarker"); });
    session.engine().registerScene("Other", [](Engine& e) { e.createObject("OtherMarker"); });
    ASSERT_EQ(session.boot(), "");
    EXPECT_EQ(session.engine().activeSceneName(), "Boot");

    session.engine().setFirstScene("Missing");
    EXPECT_EQ(session.boot(), "there is no scene named Missing to boot into");
}

}  // namespace
}  // namespace haulroad::app
