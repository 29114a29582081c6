// Music from device storage: a file present, absent and not audio, each with its status text and
// log line; paths that try to leave the storage folder; the Android storage-path request.
#include "core/PlaySoundFromFile.h"

#include "CoreFixture.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/UiText.h"
#include "platform/services/TestAudio.h"

namespace haulroad::test {
namespace {

// Each test gets a small device tree, outside/device/sdcard/Music, whose storage root is device.
// Files put directly in outside are therefore real but beyond what the player may read.
class PlaySoundFromFileTest : public CoreTest {
  protected:
    PlaySoundFromFileTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // HAULROAD_TEST_TMP picks the base folder; unset or empty, the system's temporary folder
        // is used.
        const char* base = std::getenv("HAULROAD_TEST_TMP");
        std::filesystem::path tmp =
            base && *base ? base : std::filesystem::temp_directory_path() / "haulroad-test";
        // The folder carries the test's name, so tests of this class do not share files, and it is
        // cleared because an earlier run may have left files or links there.
        outside = tmp / "storage" / info->name();
        std::filesystem::remove_all(outside);
        storage = outside / "device";
        music = storage / "sdcard" / "Music";
        std::filesystem::create_directories(music);
        services.device.setStorageRoot(storage);
    }
    /// The component on an active object with its status line, started in the next frame.
    PlaySoundFromFile* player(const std::string& fileName, const std::string& status = "your music") {
        SceneObject& o = engine.createObject("YourMusic");
        status_ = o.addComponent<UiText>();
        status_->setText(status);
        auto* p = o.addComponent<PlaySoundFromFile>();
        // The component starts in the next frame, so setting fileName and text after addComponent
        // is still early enough for the start to see them.
        p->fileName = fileName;
        p->text.reset(status_);
        return p;
    }
    // Reads the line of the player made last, so player() must have been called first.
    std::string status() const { return status_->text(); }

    std::filesystem::path outside, storage, music;
    UiText* status_ = nullptr;
};

TEST_F(PlaySoundFromFileTest, PlaysAFileOfTheMusicFolderOnASourceOfItsOwn) {
    writeWav(music / "song.wav", 8000, 1, 8000);
    PlaySoundFromFile* p = player("song.wav");
    engine.runFrames(3);
    // The fixed text is joined to the file name without a space, and the status must match it
    // exactly.
    EXPECT_EQ(status(), "song.wavis Loaded!");
    const auto sources = p->object().components<AudioSource>();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_TRUE(sources[0]->isPlaying());
    // An assertion that stops the test, because the next line dereferences the clip.
    ASSERT_TRUE(sources[0]->clip);
    EXPECT_EQ(sources[0]->clip->name(), "song");
    EXPECT_EQ(entries("log"), std::vector<std::string>{}) << "a successful load logs nothing";

    // Each start adds a source of its own.
    p->object().setActive(false);
    // The first player is switched off and must still own one source: the second load adds its
    // source to its own object. This player's text is left unset, so it loads without a status
    // line.
    engine.createObject("Second").addComponent<PlaySoundFromFile>()->fileName = "song.wav";
    engine.runFrames(3);
    EXPECT_EQ(p->object().components<AudioSource>().size(), 1u);
}

TEST_F(PlaySoundFromFileTest, AbsentAndUndecodableFilesSayWhatHappened) {
    // The file exists and fails only when decoded, which leads to a different message from an
    // absent one.
    test::writeFile(music / "notes.mp3", "these are words, not sound");
    // A folder with a music file's name is on the disk, but must be reported like a missing file.
    std::filesystem::create_directories(music / "folder.mp3");
    // An absent file replaces the status line, while a failed decode is appended to what stood
    // there: "your music" becomes "your musicFailed to Load!". The empty name leaves a path that
    // ends at the Music folder itself.
    const struct {
        std::string fileName, status, log;
    } cases[] = {
        {"song.mp3", "File does NOT exist!! file path = sdcard/Music/song.mp3",
         "File does NOT exist!! file path = sdcard/Music/song.mp3"},
        {"folder.mp3", "File does NOT exist!! file path = sdcard/Music/folder.mp3",
         "File does NOT exist!! file path = sdcard/Music/folder.mp3"},
        {"", "File does NOT exist!! file path = sdcard/Music/",
         "File does NOT exist!! file path = sdcard/Music/"},
        {"notes.mp3", "your musicFailed to Load!", "Failed to Load!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        // The log is compared as a whole below, so entries of the previous case must be gone.
        engine.journal().clear();
        PlaySoundFromFile* p = player(c.fileName);
        engine.runFrames(4);
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(entries("log"), std::vector<std::string>{c.log});
        // The source is added only once a clip has loaded, so no failure leaves an idle one
        // behind.
        EXPECT_TRUE(p->object().components<AudioSource>().empty());
        p->object().destroyNow();
    }
}

// The file name comes from outside: it may not make the game read anything but the one file of the
// storage folder whose existence it checked.
TEST_F(PlaySoundFromFileTest, ANameNeverReadsOutsideTheStorageFolderOrAnotherFile) {
    // This is playable sound, so if the path check let it through the status would say it loaded.
    writeWav(outside / "secret.wav", 8000, 1, 800);
    // The link has an ordinary name inside Music, so a check of the path's text alone would accept
    // it; where the link leads has to count.
    std::filesystem::create_symlink(outside / "secret.wav", music / "link.wav");
    writeWav(music / "100%41.wav", 8000, 1, 800);  // would read as 100A.wav if sent unescaped
    // In a URL an unescaped # starts the fragment and ? the query, so this name would be cut short
    // at the #.
    writeWav(music / "a b#c?.wav", 8000, 1, 800);

    // The first name climbs from Music to sdcard, to device and then to outside, where secret.wav
    // really lies. Both escapes get the same status as an absent file.
    const struct {
        std::string fileName, status;
    } cases[] = {
        {"../../../secret.wav", "File does NOT exist!! file path = sdcard/Music/../../../secret.wav"},
        {"link.wav", "File does NOT exist!! file path = sdcard/Music/link.wav"},
        {"100%41.wav", "100%41.wavis Loaded!"},
        {"a b#c?.wav", "a b#c?.wavis Loaded!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        PlaySoundFromFile* p = player(c.fileName);
        engine.runFrames(4);
        EXPECT_EQ(status(), c.status);
        p->object().destroyNow();
    }
    // The status does not tell an escape from a missing file; only the log does.
    EXPECT_TRUE(logged("leaves the storage folder"));
    // The percent sign is itself escaped, so 100%41 is sent as 100%2541 and decodes back to the
    // same name, while the slashes stay as separators.
    EXPECT_EQ(PlaySoundFromFile::fileUrlOf("sdcard/Music/100%41 x.wav"),
              "file:///sdcard/Music/100%2541%20x.wav");
    EXPECT_EQ(PlaySoundFromFile::fileUrlOf("sdcard/Music/song.mp3"), "file:///sdcard/Music/song.mp3");
}

TEST_F(PlaySoundFromFileTest, AsksAndroidForTheExternalStorageDirectory) {
    PlaySoundFromFile* p = player("x.mp3");
    p->GetAndroidExternalStoragePath();
    // The order matters: the class is looked up, its static method returns a file object, and that
    // object is asked for its path.
    const std::vector<std::string> want = {"android.os.Environment",
                                           "android.os.Environment.getExternalStorageDirectory",
                                           "java.io.File.getAbsolutePath"};
    EXPECT_EQ(entries("android"), want);
    // No frame has run, so the player has not started and only the storage request could have
    // changed the status.
    EXPECT_EQ(status(), "your music");
}

// A bridge whose every call fails, as a device without the class would.
class FailingBridge : public AndroidBridge {
  public:
    // The class lookup comes first in the request, so this message is the one that reaches the
    // log.
    AndroidClass findClass(const std::string& name) override { throw AndroidError("no class " + name); }
    AndroidObject newObject(const AndroidClass&) override { throw AndroidError("no constructor"); }
    AndroidValue getStatic(const AndroidClass&, const std::string&) override {
        throw AndroidError("no field");
    }
    AndroidValue callStatic(const AndroidClass&, const std::string&,
                            const std::vector<AndroidArg>&) override {
        throw AndroidError("no method");
    }
    AndroidValue call(const AndroidObject&, const std::string&, const std::vector<AndroidArg>&) override {
        throw AndroidError("no method");
    }
    AndroidObject currentActivity() override { throw AndroidError("no activity"); }
};

TEST_F(PlaySoundFromFileTest, AFailingAndroidCallIsLoggedAndChangesNothing) {
    // Declared before the engine and the services, the bridge is destroyed after both and outlives
    // their use of it.
    FailingBridge failing;
    const ServiceBackends given = sims.backends();
    Engine other;
    // The ad backends are the fixture's, so only the bridge differs. The separate store file and
    // journal keep this engine's data apart, which is why the log is checked through
    // other.journal().
    Services withFailing(other.journal(), Settings::defaults(), outside / "other-prefs.db",
                         ServiceBackends{given.firstAds, given.secondAds, given.thirdAds, failing, {}});
    other.setServices(&withFailing);
    SceneObject& o = other.createObject("YourMusic");
    auto* status = o.addComponent<UiText>();
    status->setText("your music");
    auto* p = o.addComponent<PlaySoundFromFile>();
    p->text.reset(status);
    // The error has to be caught inside this call; if it escaped, the test would fail here before
    // reaching the checks.
    p->GetAndroidExternalStoragePath();
    EXPECT_TRUE(other.journal().contains("log", "no class android.os.Environment"));
    EXPECT_EQ(status->text(), "your music");
}

}  // namespace
}  // namespace haulroad::test
