// Device: audio file requests (decoded, rejected, asynchronous), file tests with relative paths,
// the settable local clock, links and quitting.
#include "platform/services/Device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "TestAudio.h"

namespace haulroad {
namespace {

// Drives Device through audio requests, path checks, its clock, links and quitting. A request is a
// shared handle that stays unfinished until advanceFrame runs; it then holds either a clip or an
// error text. Most audio files are generated in a scratch folder, and what the device reports is
// read from its return values or from the journal it was built with.
class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override { dir = test::scratchDir(); }

    // Requests and pumps one frame. A refused file also counts as done, so callers must look at
    // clip and error to tell the outcomes apart. The check is an EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    std::shared_ptr<const AudioFileRequest> load(const std::string& url) {
        auto r = device.requestAudioFile(url);
        device.advanceFrame();
        EXPECT_TRUE(r->done);
        return r;
    }
    // An absolute path brings its own leading slash, which makes the usual three. Nothing is
    // percent-encoded here, so a name with a space has to be escaped by the test.
    static std::string urlOf(const std::filesystem::path& p) { return "file://" + p.string(); }

    std::filesystem::path dir;
    // Must stay above device: members are constructed in declaration order, and device takes the
    // journal in its constructor.
    Journal journal;
    Device device{journal};
};

TEST_F(DeviceTest, AudioRequestDecodesGeneratedWavFiles) {
    struct Case {
        int rate, channels, frames;
        // Frames divided by rate, whatever the channel count: 4410 / 44100 = 0.1 for the stereo
        // file.
        double seconds;
    };
    for (const Case& c : {Case{22050, 1, 11025, 0.5}, Case{44100, 2, 4410, 0.1}, Case{8000, 1, 16000, 2.0}}) {
        SCOPED_TRACE(c.rate);
        auto file = dir / ("tone" + std::to_string(c.rate) + ".wav");
        test::writeWav(file, c.rate, c.channels, c.frames);
        auto request = device.requestAudioFile(urlOf(file));
        EXPECT_FALSE(request->done);  // results come from the frame pump
        device.advanceFrame();
        ASSERT_TRUE(request->done);
        ASSERT_TRUE(request->clip) << request->error;
        EXPECT_TRUE(request->error.empty());
        // The clip is named after the file without its extension.
        EXPECT_EQ(request->clip->name, "tone" + std::to_string(c.rate));
        EXPECT_EQ(request->clip->rate, c.rate);
        EXPECT_EQ(request->clip->channels, c.channels);
        EXPECT_DOUBLE_EQ(request->clip->lengthSeconds, c.seconds);
        EXPECT_TRUE(request->clip->streamed);
        EXPECT_FALSE(request->clip->positional);
    }
}

TEST_F(DeviceTest, OtherFormatsDecodeThroughTheMixer) {
    auto file = dir / "tone.aiff";
    test::writeAiff(file, 22050, 1, 22050);
    auto r = load(urlOf(file));
    ASSERT_TRUE(r->clip) << r->error;
    // 22050 frames at 22050 Hz make one second. The length is allowed a small error, and rate and
    // channels need only be positive, so the test does not fix the format the mixer delivers.
    EXPECT_NEAR(r->clip->lengthSeconds, 1.0, 0.01);
    EXPECT_GT(r->clip->rate, 0);
    EXPECT_GT(r->clip->channels, 0);
}

TEST_F(DeviceTest, AudioRequestRejectsWhatIsNotAudioWithAClearError) {
    test::writeFile(dir / "song.mp3", "this is a text file, not a song\n");
    // The length is given because the literal contains zero bytes; without it the string would
    // stop after five characters. The file ends right after the "fmt " tag, before that chunk's
    // size.
    test::writeFile(dir / "cut.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16));
    test::writeFile(dir / "empty.ogg", "");
    struct Case {
        std::string url;
        std::string expected;
    };
    const Case cases[] = {
        {urlOf(dir / "song.mp3"), (dir / "song.mp3").string() + ": not a decodable audio file"},
        {urlOf(dir / "cut.wav"), (dir / "cut.wav").string() + ": not a decodable WAV file"},
        {urlOf(dir / "empty.ogg"), (dir / "empty.ogg").string() + ": not a decodable audio file"},
        {urlOf(dir / "absent.wav"), (dir / "absent.wav").string() + ": no such file"},
        {urlOf(dir), dir.string() + ": no such file"},
        {"https://example.invalid/song.wav", "not a file URL"},
        {"file://relative/song.wav", "not a file URL"},
        {"file:///bad%zzescape.wav", "not a file URL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto r = load(c.url);
        EXPECT_FALSE(r->clip);
        EXPECT_NE(r->error.find(c.expected), std::string::npos) << r->error;
    }
}

TEST_F(DeviceTest, FileUrlsArePercentDecodedAndCanBeRootedInAFolder) {
    std::filesystem::create_directories(dir / "sdcard" / "Music");
    test::writeWav(dir / "sdcard" / "Music" / "my song.wav", 8000, 1, 800);
    EXPECT_TRUE(load(urlOf(dir / "sdcard" / "Music" / "my%20song.wav"))->clip);

    device.setFileUrlRoot(dir);
    auto r = load("file:///sdcard/Music/my%20song.wav");
    ASSERT_TRUE(r->clip) << r->error;
    // The path in the URL is looked up below the root, and the clip reports the real place on disk
    // with the escape decoded.
    EXPECT_EQ(r->clip->path, dir / "sdcard" / "Music" / "my song.wav");
}

TEST_F(DeviceTest, FileExistsTestsTheRelativePathAsGiven) {
    std::filesystem::create_directories(dir / "sdcard" / "Music");
    test::writeFile(dir / "sdcard" / "Music" / "song.mp3", "x");
    // The working directory belongs to the whole process, so it is put back at the end. The checks
    // in between are EXPECTs, since a failed ASSERT would return before that.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    EXPECT_TRUE(device.fileExists("sdcard/Music/song.mp3"));
    EXPECT_FALSE(device.fileExists("sdcard/Music/other.mp3"));
    EXPECT_FALSE(device.fileExists("sdcard/Music"));  // a folder is not a file
    EXPECT_FALSE(device.fileExists(""));
    std::filesystem::current_path(cwd);
}

TEST_F(DeviceTest, AStorageFolderHoldsEveryPathAndNoneLeavesIt) {
    const auto storage = dir / "storage";
    std::filesystem::create_directories(storage / "sdcard" / "Music");
    test::writeWav(storage / "sdcard" / "Music" / "song.wav", 8000, 1, 800);
    test::writeWav(dir / "outside.wav", 8000, 1, 800);
    // The link's own path lies inside the storage folder and only its target does not, so
    // comparing path text is not enough; links have to be resolved.
    std::filesystem::create_symlink(dir / "outside.wav", storage / "sdcard" / "Music" / "link.wav");
    device.setStorageRoot(storage);

    // outside.wav really exists one level above storage, so the false results for it come from the
    // boundary and not from a missing file. A ".." that stays inside is allowed, and a leading
    // slash means the storage folder itself.
    const std::pair<std::string, bool> exists[] = {
        {"sdcard/Music/song.wav", true},
        {"/sdcard/Music/song.wav", true},
        {"sdcard/Music/../Music/song.wav", true},
        {"sdcard/../../outside.wav", false},
        {"../outside.wav", false},
        {"sdcard/Music/link.wav", false},
        {"sdcard/Music", false},
    };
    for (const auto& [path, want] : exists) EXPECT_EQ(device.fileExists(path), want) << path;
    EXPECT_TRUE(journal.contains("log", "the path '../outside.wav' leaves the storage folder"));

    EXPECT_TRUE(load("file:///sdcard/Music/song.wav")->clip);
    for (const char* url : {"file:///sdcard/../../outside.wav", "file:///sdcard/Music/link.wav"}) {
        auto r = load(url);
        EXPECT_FALSE(r->clip) << url;
        EXPECT_NE(r->error.find("inside the storage folder"), std::string::npos) << r->error;
    }
}

TEST_F(DeviceTest, LocalClockRunsOnFromTheSetStart) {
    const char* oldTz = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards oldTz is only
    // tested for null, which tells an unset TZ from an empty one.
    std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "UTC0", 1);
    tzset();

    std::tm start{};
    // tm_year counts from 1900 and tm_mon from 0, so this is 23 December 2026.
    start.tm_year = 2026 - 1900;
    start.tm_mon = 11;
    start.tm_mday = 23;
    start.tm_hour = 23;
    start.tm_min = 59;
    start.tm_sec = 30;
    device.setClock(timegm(&start));
    EXPECT_EQ(device.localTime().tm_mday, 23);
    // Brings the clock to 23:59:59.9. The 0.2 below then crosses midnight only if the fraction has
    // been kept; whole seconds alone would stay on the 23rd.
    device.advance(29.9);
    EXPECT_EQ(device.localTime().tm_mday, 23);
    device.advance(-100.0);  // never backwards
    device.advance(0.2);
    EXPECT_EQ(device.localTime().tm_mday, 24);
    EXPECT_EQ(device.localTime().tm_hour, 0);

    // POSIX writes offsets west of UTC as positive, so just past 00:00 on the 24th reads as 14:00
    // on the 23rd. The clock is not set again: localTime applies the zone in force when it is
    // called.
    setenv("TZ", "XYZ+10", 1);  // ten hours behind: still the 23rd there
    tzset();
    EXPECT_EQ(device.localTime().tm_mday, 23);

    if (oldTz) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(DeviceTest, LinksAndQuitAreJournalled) {
    device.openLink("https://store.example.invalid/apps/details?id=x");
    EXPECT_FALSE(device.quitRequested());
    device.quit();
    EXPECT_TRUE(device.quitRequested());
    // An ASSERT, because the entries are indexed next. Exactly two also means that asking
    // quitRequested leaves no entry.
    ASSERT_EQ(journal.entries().size(), 2u);
    EXPECT_EQ(journal.entries()[0].kind, "link");
    EXPECT_EQ(journal.entries()[0].text, "open https://store.example.invalid/apps/details?id=x");
    EXPECT_EQ(journal.entries()[1].kind, "quit");

    EXPECT_EQ(device.reachability(), Reachability::LocalAreaNetwork);
    device.setReachability(Reachability::NotReachable);
    // The number itself is checked, so reordering the enum would fail here.
    EXPECT_EQ(static_cast<int>(device.reachability()), 0);
}

TEST_F(DeviceTest, ShippedTestAudioDecodes) {
    // Read from the source tree, not the scratch folder, so this fails if the files kept there are
    // moved or replaced.
    auto assets = test::sourceRoot() / "assets" / "test";
    auto good = load(urlOf(assets / "tone.wav"));
    ASSERT_TRUE(good->clip) << good->error;
    EXPECT_DOUBLE_EQ(good->clip->lengthSeconds, 0.25);
    EXPECT_FALSE(load(urlOf(assets / "not-audio.mp3"))->clip);
}

}  // namespace
}  // namespace haulroad
