// The services aggregate: one pump reaches every simulated part, and store trouble is logged to
// the journal.
#include "platform/services/Services.h"

#include "platform/services/SimulatedSdks.h"

#include <gtest/gtest.h>

#include "FileSizeLimit.h"
#include "TestAudio.h"
#include "platform/engine/Engine.h"

namespace haulroad {
namespace {

// Builds the aggregate on a journal, default settings, a scratch store file and simulated
// backends, then watches the journal and each part's state. Work started through the services
// stays pending until advanceFrame() is called on the aggregate. The store tests prepare the file
// first, because the Services constructor opens it and logs any trouble there. The last test adds
// an Engine, whose journal is shared and whose scene load triggers the store's retry.
TEST(ServicesTest, AdvanceFrameDrivesEverySimulatedPart) {
    auto dir = test::scratchDir();
    test::writeWav(dir / "a.wav", 8000, 1, 80);
    Journal journal;
    SimulatedSdks sims(journal);
    Services services(journal, Settings::defaults(), dir / "prefs.db", sims.backends());
    // One frame per load, so the single advanceFrame() below is enough to finish the work of each
    // SDK.
    sims.firstAds.setLoadFrames(1);
    sims.secondAds.setLoadFrames(1);
    sims.thirdAds.setLoadFrames(1);

    auto ad = services.firstAds.createInterstitial(services.settings.interstitialUnitId);
    ad->load({});
    int inits = 0;
    auto sub =
        services.secondAds.initialized.subscribe([&](const SecondAdSdk::SdkConfiguration&) { ++inits; });
    services.secondAds.initialize();
    services.thirdAds.initialize(services.settings.MenuGameId, false);
    auto audio = services.device.requestAudioFile("file://" + (dir / "a.wav").string());

    services.advanceFrame();
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(services.thirdAds.isInitialized());
    EXPECT_TRUE(audio->done);
}

TEST(ServicesTest, LogAndStoreMessagesGoToTheJournal) {
    auto dir = test::scratchDir();
    test::writeFile(dir / "prefs.db", "not a database at all, just some words that fill the header......");
    Journal journal;
    SimulatedSdks sims(journal);
    Services services(journal, Settings::defaults(), dir / "prefs.db", sims.backends());
    services.log("File does NOT exist!! file path = sdcard/Music/song.mp3");
    // The first entry comes from the constructor, which found a file that is no database; the
    // second is the explicit log() call.
    ASSERT_EQ(journal.entries().size(), 2u);
    EXPECT_EQ(journal.entries()[0].kind, "log");
    EXPECT_NE(journal.entries()[0].text.find("moved it aside"), std::string::npos);
    EXPECT_TRUE(journal.contains("log", "File does NOT exist!! file path = sdcard/Music/song.mp3"));
    EXPECT_TRUE(services.prefs.persistent());
}

// A store that opened in memory because the disk was full tries its file again when a scene is
// loaded, and keeps what the run wrote meanwhile.
TEST(ServicesTest, AStoreWaitingForRoomTriesItsFileAtEachSceneLoad) {
    auto dir = test::scratchDir();
    {
        PrefsStore save(dir / "prefs.db");
        for (int i = 0; i < 40; ++i) save.setString("key" + std::to_string(i), std::string(100, 'v'));
        save.setInt("Game_Coins", 250);
    }
    Engine engine;
    engine.registerScene("Next", [](Engine&) {});
    SimulatedSdks sims(engine.journal());
    // The limit must come after the save above is closed and before Services opens the file.
    // Otherwise the save itself would be cut short, or the store would open persistent.
    test::FileSizeLimit full(16 * 1024);
    Services services(engine.journal(), Settings::defaults(), dir / "prefs.db", sims.backends());
    engine.setServices(&services);
    ASSERT_FALSE(services.prefs.persistent());
    // The saved coins are still readable although the store cannot write its file.
    EXPECT_EQ(services.prefs.getInt("Game_Coins"), 250);
    services.prefs.setInt("Game_Coins", 900);

    full.lift();
    EXPECT_FALSE(services.prefs.persistent()) << "nothing tries before a scene load";
    engine.loadScene("Next");
    engine.runFrame();
    EXPECT_TRUE(services.prefs.persistent());
    EXPECT_TRUE(engine.journal().contains("log", "prefs store " + (dir / "prefs.db").string() +
                                                     " can be written again; the progress kept in memory "
                                                     "meanwhile is saved"));
    // A separate read-only store reads the file itself, so 900 proves the write reached the disk
    // and not just memory.
    EXPECT_EQ(PrefsStore(dir / "prefs.db", {}, PrefsStore::Access::ReadOnly).getInt("Game_Coins"), 900);
}

}  // namespace
}  // namespace haulroad
