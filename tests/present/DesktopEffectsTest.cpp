// The desktop acting on the journal: links, ads, shares, reminders and quitting.
#include <gtest/gtest.h>

#include "present/DesktopEffects.h"
#include "present/DesktopOverlays.h"
#include "support/TestWorld.h"

namespace haulroad::present {
namespace {

class EffectsTest : public test::TestWorld {
  protected:
    Journal& journal = engine.journal();
    DesktopOverlays overlays;
};

TEST_F(EffectsTest, OnlyWebLinksReachTheSystemAndEachOnce) {
    journal.add("link", "open https://example.org/game");
    DesktopEffects effects(journal, services, sims.android, overlays,
                           nullptr);  // what came before is not replayed
    std::vector<std::string> opened;
    effects.setLinkOpener([&](const std::string& u) { opened.push_back(u); });
    journal.add("link", "open http://example.org/a");
    journal.add("link", "open file:///etc/passwd");
    journal.add("link", "open xdg-open; rm -rf ~");
    effects.poll(0);
    effects.poll(1);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://example.org/a"}));
}

TEST_F(EffectsTest, AnAdShowsUntilItClosesOrItsTimeRunsOut) {
    DesktopEffects effects(journal, services, sims.android, overlays, nullptr);
    journal.add("ad", "first interstitial show");
    effects.poll(10);
    EXPECT_TRUE(overlays.adShowing(10));
    EXPECT_FALSE(overlays.adShowing(10 + DesktopOverlays::kAdSeconds));
    journal.add("ad", "first interstitial closed");
    effects.poll(11);
    EXPECT_FALSE(overlays.adShowing(11));
}

TEST_F(EffectsTest, AClearedJournalIsReadAfreshAndQuitIsNoticed) {
    DesktopEffects effects(journal, services, sims.android, overlays, nullptr);
    journal.add("log", "a");
    journal.add("log", "b");
    effects.poll(0);
    journal.clear();
    journal.add("quit", "quit");
    effects.poll(0);
    EXPECT_TRUE(effects.quitRequested());
}

TEST_F(EffectsTest, AShareBecomesADialogWithItsSubjectAndText) {
    DesktopEffects effects(journal, services, sims.android, overlays, nullptr);
    AndroidBridge& a = sims.android;
    AndroidClass cls = a.findClass("android.content.Intent");
    AndroidObject intent = a.newObject(cls);
    a.call(intent, "putExtra", {std::string("android.intent.extra.SUBJECT"), std::string("Haulroad")});
    a.call(intent, "putExtra", {std::string("android.intent.extra.TEXT"), std::string("Play it")});
    a.call(a.currentActivity(), "startActivity", {intent});
    effects.poll(0);
    EXPECT_TRUE(overlays.shareShowing());
    EXPECT_EQ(overlays.shareSubject(), "Haulroad");
    EXPECT_EQ(overlays.shareText(), "Play it");
}

// A reminder is for the day it is due: setting it puts nothing on the screen of the game.
TEST_F(EffectsTest, SettingAReminderShowsNothing) {
    DesktopEffects effects(journal, services, sims.android, overlays, nullptr);
    services.notifications.schedule(43200, "Haulroad", "Your reward is ready", NotificationIcon::Bell, {});
    effects.poll(5);
    EXPECT_EQ(overlays.toastCount(5), 0u);
}

}  // namespace
}  // namespace haulroad::present
