// A player's mouse press, not a scripted click: the game is played in a window under the virtual
// display this test runs in, the pointer is moved to a button where the screens' layout file says
// it is drawn and the left button goes down and up there (xdotool, through the X server's test
// extension, as a hand on a mouse would), and the game acts on it. The press that misses every
// button changes nothing.
//
// Arguments: the haulroad-play and haulroad programs, the main menu's layout file written by the
// screens script at the same window size, and a scratch folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string gPlay, gPrefsTool, gMenuLayout, gScratch;

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
};

/// The rect the layout file gives the element `name`; w 0 when it lists none.
Rect rectOf(const std::string& layoutFile, const std::string& name, int& width, int& height) {
    std::ifstream f(layoutFile);
    const nlohmann::json doc = nlohmann::json::parse(f);
    width = doc.at("size").at(0);
    height = doc.at("size").at(1);
    for (const auto& e : doc.at("elements")) {
        if (e.at("name") != name) continue;
        const auto& r = e.at("rect");
        return {r.at(0).get<double>(), r.at(1).get<double>(), r.at(2).get<double>(), r.at(3).get<double>()};
    }
    return {};
}

/// What a command prints on its standard output, and whether it exited 0.
bool run(const std::string& command, std::string* out = nullptr) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) return false;
    std::array<char, 256> buf{};
    std::string text;
    while (std::fgets(buf.data(), buf.size(), p)) text += buf.data();
    if (out) *out = text;
    return pclose(p) == 0;
}

std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

/// The value the save holds for `key`, "" while it holds none.
std::string pref(const std::string& prefs, const std::string& key) {
    std::string out;
    if (!run(
            shellQuoted(gPrefsTool) + " prefs --prefs " + shellQuoted(prefs) + " get " + key + " 2>/dev/null",
            &out))
        return {};
    return out;
}

bool waitFor(const std::function<bool()>& done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return done();
}

/// haulroad-play, played (no script) in a window of the layout's size on a fresh save.
class PlayedWindow {
  public:
    PlayedWindow(const std::string& prefs, int width, int height) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        pid_ = fork();
        if (pid_ == 0) {
            execl(gPlay.c_str(), gPlay.c_str(), "--prefs", prefs.c_str(), "--size", size.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~PlayedWindow() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);  // SDL turns it into a quit: the window closes as a player closes it
        int status = 0;
        for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
    pid_t pid() const { return pid_; }
    bool running() const {
        int status = 0;
        return pid_ > 0 && waitpid(pid_, &status, WNOHANG) == 0;
    }
    /// The X window of the game, found by its process; "" when it has none.
    std::string window() const {
        std::string out;
        if (!run("xdotool search --onlyvisible --pid " + std::to_string(pid_) + " 2>/dev/null", &out))
            return {};
        return out.substr(0, out.find('\n'));
    }

  private:
    pid_t pid_ = -1;
};

/// Moves the pointer to (x, y) of the window and presses and lets go of the left button there.
bool pressAt(const std::string& window, double x, double y) {
    const std::string at = std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
    // Down and up a few frames apart, as a finger on a mouse does.
    return run("xdotool mousemove --window " + window + " " + at +
               " sleep 0.15 mousedown 1 sleep 0.15 mouseup 1");
}

TEST(WindowMouse, APressOnAButtonWhereItIsDrawnActsAndAMissDoesNothing) {
    int width = 0, height = 0;
    const Rect music = rectOf(gMenuLayout, "Canvas/MainMenuPannel/SoundOnButton", width, height);
    ASSERT_GT(music.w, 0) << gMenuLayout << " lists no music switch";
    const std::string prefs = gScratch + "/mouse-press.db";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(prefs + suffix);

    PlayedWindow game(prefs, width, height);
    std::string window;
    ASSERT_TRUE(waitFor([&] { return !(window = game.window()).empty(); }, 60)) << "no window opened";
    // The menu has started once its garage mirrored the truck prices into the save.
    ASSERT_TRUE(waitFor([&] { return !pref(prefs, "Vehicle0").empty(); }, 90)) << "the menu never came up";
    std::this_thread::sleep_for(std::chrono::seconds(1));  // a few frames of it drawn
    ASSERT_EQ(pref(prefs, "sound"), "") << "the music switch was set before any press";

    // Beside the switch, on no button: nothing happens.
    ASSERT_TRUE(pressAt(window, music.x - music.w * 0.05, music.y + music.h + 2));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_EQ(pref(prefs, "sound"), "") << "a press beside the button switched the music";

    ASSERT_TRUE(pressAt(window, music.x + music.w / 2, music.y + music.h / 2));
    EXPECT_TRUE(waitFor([&] { return pref(prefs, "sound").find('1') != std::string::npos; }, 20))
        << "the press on the music switch did not turn the music off (\"sound\" is '" << pref(prefs, "sound")
        << "')";
    EXPECT_TRUE(game.running()) << "the game ended";
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s HAULROAD_PLAY HAULROAD MENU_LAYOUT.json SCRATCH_DIR\n", argv[0]);
        return 2;
    }
    gPlay = argv[1];
    gPrefsTool = argv[2];
    gMenuLayout = argv[3];
    gScratch = argv[4];
    return RUN_ALL_TESTS();
}
