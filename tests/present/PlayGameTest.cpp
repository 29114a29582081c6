// A window run's game before its window: the storage folder it plays the player's music from
// (--storage, else a folder in the player's data folder) is the folder where the file is looked
// for and the folder whose file the sound device is asked to play.
#include "present/PlayGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "platform/services/TestAudio.h"
#include "present/AudioBackend.h"
#include "present/DesktopEffects.h"
#include "present/DesktopOverlays.h"
#include "present/PlayStorage.h"
#include "support/TestDir.h"

namespace haulroad::present {
namespace {

// The files the sound device was asked to start, in order.
class StartedFiles final : public AudioBackend {
  public:
    std::vector<std::filesystem::path> started;
    void startVoice(Voice, const std::filesystem::path& f, float, bool) override { started.push_back(f); }
    void stopVoice(Voice) override {}
    void setVoiceVolume(Voice, float) override {}
    void playOnce(const std::filesystem::path&, float) override {}
};

// The player's data folder of the test, through XDG_DATA_HOME, put back afterwards.
class DataHome {
  public:
    explicit DataHome(const std::filesystem::path& dir) {
        if (const char* v = std::getenv("XDG_DATA_HOME")) old_ = v;
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    ~DataHome() {
        if (old_) {
            setenv("XDG_DATA_HOME", old_->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
    }

  private:
    std::optional<std::string> old_;
};

PlayOptions optionsIn(const std::filesystem::path& dir) {
    PlayOptions o;
    o.prefs = dir / "prefs.db";
    o.settings = test::sourceRoot() / "config" / "settings.toml";
    return o;
}

/// Boots the game and shows the main menu for a while; returns the files the sound device started.
std::vector<std::filesystem::path> filesPlayedInTheMenu(PlayGame& game) {
    Engine& engine = game.session->engine();
    DesktopOverlays overlays;
    StartedFiles audio;
    DesktopEffects effects(engine.journal(), overlays, &audio, [&engine] { return engine.unscaledTime(); });
    EXPECT_EQ(game.session->boot(), "");
    for (int i = 0; i < 600 && engine.activeSceneName() != "MainMenu"; ++i) engine.runFrame();
    engine.runFrames(30);
    return audio.started;
}

TEST(PlayGameTest, TheSongInTheStorageFolderIsFoundAndPlayedFromThatFolder) {
    const std::filesystem::path dir = test::scratchDir();
    const DataHome home(dir / "data");
    struct Case {
        const char* what;
        bool chosen;  // --storage DIR, else the default folder
    };
    for (const Case c : {Case{"--storage", true}, Case{"the default folder", false}}) {
        SCOPED_TRACE(c.what);
        PlayOptions options = optionsIn(dir);
        const std::filesystem::path storage =
            c.chosen ? dir / "device" : dir / "data" / "haulroad" / "storage";
        if (c.chosen) options.storage = storage;
        const std::filesystem::path song = storage / "sdcard" / "Music" / "song.mp3";
        std::filesystem::create_directories(song.parent_path());
        test::writeWav(song, 8000, 1, 8000);

        std::ostringstream err;
        int exit = -1;
        PlayGame game = PlayGame::open(options, err, exit);
        ASSERT_TRUE(game.session) << err.str();
        EXPECT_EQ(game.session->services().device.storageRoot(), storage);
        const auto played = filesPlayedInTheMenu(game);
        EXPECT_NE(std::find(played.begin(), played.end(), song), played.end())
            << "the sound device was not asked for " << song;
        std::filesystem::remove_all(storage);
    }
}

TEST(PlayGameTest, TheDefaultStorageFolderIsMadeInThePlayersDataFolder) {
    const std::filesystem::path dir = test::scratchDir();
    const DataHome home(dir / "data");
    EXPECT_EQ(defaultStorageFolder(), dir / "data" / "haulroad" / "storage");
    std::ostringstream err;
    int exit = -1;
    PlayGame game = PlayGame::open(optionsIn(dir), err, exit);
    ASSERT_TRUE(game.session) << err.str();
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data" / "haulroad" / "storage"));
}

TEST(PlayGameTest, AStorageFolderThatIsNoFolderIsRefusedBeforeAnythingStarts) {
    const std::filesystem::path dir = test::scratchDir();
    test::writeFile(dir / "a-file", "not a folder");
    for (const std::filesystem::path& bad : {dir / "a-file", dir / "missing"}) {
        SCOPED_TRACE(bad.string());
        PlayOptions options = optionsIn(dir);
        options.storage = bad;
        std::ostringstream err;
        int exit = -1;
        PlayGame game = PlayGame::open(options, err, exit);
        EXPECT_FALSE(game.session);
        EXPECT_EQ(exit, PlayProgram::kMalformed);
        EXPECT_NE(err.str().find("the storage folder does not exist"), std::string::npos) << err.str();
        EXPECT_FALSE(std::filesystem::exists(dir / "missing")) << "a folder the player named is never made";
    }
}

}  // namespace
}  // namespace haulroad::present
