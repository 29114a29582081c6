// The typed effects: each service that reaches outside raises its effect, the journal keeps the
// line it always wrote, and the installed performer gets the typed call after it. The journal's
// bound keeps a long session's entries within limits.
#include "platform/services/Effects.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/services/Device.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/SimAndroidRuntime.h"
#include "platform/services/SimFirstAdSdk.h"
#include "platform/services/SimThirdAdSdk.h"

namespace haulroad {
namespace {

// Writes down each effect as text, with the journal's size when it came, so a test sees both
// what was performed and that the journal line was already there.
class Performer final : public Effects {
  public:
    explicit Performer(const Journal& journal) : journal_(journal) {}
    std::vector<std::string> seen;
    // Runs in step with `seen`: `note` pushes to both, so `journalSizes[i]` is the journal's
    // length at the moment `seen[i]` was performed.
    std::vector<std::size_t> journalSizes;

    void soundStarted(const SoundStart& s) override { note("start " + s.clip + (s.loop ? " loop" : "")); }
    void soundStopped(SoundSourceId) override { note("stop"); }
    void oneShotPlayed(const OneShotSound& s) override { note("oneshot " + s.clip); }
    void linkOpened(const std::string& url) override { note("link " + url); }
    void quitRequested() override { note("quit"); }
    void adShown(const std::string& sdk, const std::string& ad) override { note("shown " + sdk + " " + ad); }
    void adClosed(const std::string& sdk, const std::string& ad) override {
        note("closed " + sdk + " " + ad);
    }
    void textShared(const SharedText& s) override { note("share " + s.subject + " | " + s.text); }
    void reminderScheduled(const ReminderNote& n) override { note("reminder " + n.title + ": " + n.message); }

  private:
    // The size is read while the effect is being performed, so it counts only lines written before
    // the performer was called. A size of 0 means the effect arrived ahead of its line.
    void note(std::string text) {
        seen.push_back(std::move(text));
        journalSizes.push_back(journal_.entries().size());
    }
    // Held by reference and read at each effect, so the journal must outlive the performer; the
    // tests declare the journal first.
    const Journal& journal_;
};

// Joins kind and text into one string, so a single comparison covers both: kind "quit" with text
// "quit" becomes "quit: quit".
std::vector<std::string> lines(const Journal& j) {
    std::vector<std::string> out;
    for (const JournalEntry& e : j.entries()) out.push_back(e.kind + ": " + e.text);
    return out;
}

// Builds and starts an intent through the bridge by class and method name. Only the action varies
// between callers, so a different outcome for SEND and VIEW can come from nothing else. The
// extras' keys are read from the class's static fields, not spelled out here.
void share(AndroidBridge& bridge, const std::string& action) {
    AndroidClass cls = bridge.findClass("android.content.Intent");
    AndroidObject intent = bridge.newObject(cls);
    bridge.call(intent, "setAction", {action});
    bridge.call(intent, "putExtra",
                {std::get<std::string>(bridge.getStatic(cls, "EXTRA_SUBJECT")), std::string("Haulroad")});
    bridge.call(intent, "putExtra",
                {std::get<std::string>(bridge.getStatic(cls, "EXTRA_TEXT")), std::string("Drive with me")});
    bridge.call(bridge.currentActivity(), "startActivity", {intent});
}

TEST(EffectsTest, EachServiceJournalsItsLineThenHandsTheEffectOn) {
    struct Case {
        const char* what;
        std::function<void(Journal&)> act;
        // Compared after the "android: " lines are removed; an empty list also switches off the
        // check on journal sizes.
        std::vector<std::string> journal;  // the lines written, as the journal always had them
        std::vector<std::string> performed;
    };
    const std::vector<Case> cases{
        {"a link",
         [](Journal& j) { Device(j).openLink("https://example.invalid/rate"); },
         {"link: open https://example.invalid/rate"},
         {"link https://example.invalid/rate"}},
        {"quitting", [](Journal& j) { Device(j).quit(); }, {"quit: quit"}, {"quit"}},
        {"a reminder",
         [](Journal& j) {
             LocalNotifications(j).schedule(43200.0, "Haulroad", "Your reward waits", NotificationIcon::Bell,
                                            {});
         },
         {"notification: schedule 43200s Haulroad: Your reward waits"},
         {"reminder Haulroad: Your reward waits"}},
        {"an ad shown and closed",
         [](Journal& j) {
             // With loading and showing set to one frame each, three frames are enough for the ad
             // to be loaded before `show`, and one more frame closes it. Closing starts the next
             // load, hence the final "load" line; no frame follows, so no second "loaded" is
             // expected.
             SimThirdAdSdk sdk(j);
             sdk.setLoadFrames(1);
             sdk.setShowFrames(1);
             sdk.initialize("1", false);
             for (int i = 0; i < 3; ++i) sdk.advanceFrame();
             sdk.show();
             sdk.advanceFrame();
         },
         {"ad: third placement init", "ad: third placement load", "ad: third placement loaded",
          "ad: third placement show", "ad: third placement closed", "ad: third placement load"},
         {"shown third placement", "closed third placement"}},
        {"a share",
         [](Journal& j) {
             // The expected journal is empty because the lines written on this path begin with
             // "android: " and are filtered out before the comparison; the share itself shows only
             // at the performer.
             SimAndroidRuntime android(j);
             share(android, "android.intent.action.SEND");
         },
         {},
         {"share Haulroad | Drive with me"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new journal and performer for each case keep one case's lines and effects out of the
        // next.
        Journal journal;
        Performer performer(journal);
        journal.effects().setPerformer(&performer);
        c.act(journal);
        std::vector<std::string> written = lines(journal);
        // `rfind` with position 0 can match only at the start, so this is a prefix test: a line
        // that merely contains "android: " further on stays.
        std::erase_if(written, [](const std::string& l) { return l.rfind("android: ", 0) == 0; });
        EXPECT_EQ(written, c.journal);
        EXPECT_EQ(performer.seen, c.performed);
        // The loop runs over what was actually seen, so the index stays in range even when the
        // comparison above has failed.
        for (std::size_t i = 0; i < performer.seen.size() && !c.journal.empty(); ++i)
            EXPECT_GT(performer.journalSizes[i], 0u) << "performed before its line: " << performer.seen[i];
    }
}

TEST(EffectsTest, WithoutAPerformerTheJournalLineIsTheWholeEffect) {
    Journal journal;
    Device device(journal);
    device.openLink("https://example.invalid/more");
    device.quit();
    EXPECT_EQ(lines(journal),
              (std::vector<std::string>{"link: open https://example.invalid/more", "quit: quit"}));
    // The device remembers the request itself, so it can be asked for even though nobody performed
    // the quit.
    EXPECT_TRUE(device.quitRequested());
}

TEST(EffectsTest, OnlyASendIntentIsAShare) {
    Journal journal;
    Performer performer(journal);
    journal.effects().setPerformer(&performer);
    SimAndroidRuntime android(journal);
    share(android, "android.intent.action.VIEW");
    // The intent did start, so the empty list below is down to its action and not to a start that
    // failed.
    EXPECT_EQ(android.startedIntents().size(), 1u);
    EXPECT_TRUE(performer.seen.empty());
}

TEST(EffectsTest, AFailedShowStillReachesThePerformerAsTheJournalSaysShow) {
    // The journal has always said "show" for a show of nothing loaded; the performer hears the
    // same, and the failure that follows closes nothing.
    Journal journal;
    Performer performer(journal);
    journal.effects().setPerformer(&performer);
    SimFirstAdSdk sdk(journal);
    auto ad = sdk.createInterstitial("unit");
    ad->show();
    // The failure is given a frame to arrive in; without it, a wrongly raised "closed" could go
    // unnoticed.
    sdk.advanceFrame();
    EXPECT_EQ(performer.seen, (std::vector<std::string>{"shown first interstitial"}));
}

TEST(JournalTest, ABoundedJournalKeepsTheLatestEntriesAndCountsTheRest) {
    struct Case {
        std::size_t capacity, added;
        std::size_t atLeast, atMost;
    };
    // Capacity 0 means no bound, so all 5000 stay. Otherwise the journal may grow to twice its
    // capacity before it is trimmed, but never keeps fewer than the capacity once that many were
    // added: 5000 into 100 leaves 100 to 200.
    for (const Case& c :
         {Case{0, 5000, 5000, 5000}, Case{100, 50, 50, 50}, Case{100, 5000, 100, 200}, Case{1, 10, 1, 2}}) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << ", added " << c.added);
        Journal journal;
        journal.setCapacity(c.capacity);
        // Each text is the entry's own index, so the checks below can tell which entries survived.
        for (std::size_t i = 0; i < c.added; ++i) journal.add("log", std::to_string(i));
        const auto& entries = journal.entries();
        EXPECT_GE(entries.size(), c.atLeast);
        EXPECT_LE(entries.size(), c.atMost);
        // Must stop the test here, since `back()` and `front()` on an empty container are
        // undefined.
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back().text, std::to_string(c.added - 1)) << "the newest entry is kept";
        EXPECT_EQ(journal.dropped() + entries.size(), c.added);
        // Indices start at 0, so the number dropped is also the index of the oldest one kept: with
        // 4900 dropped, 0 to 4899 are gone and the front reads "4900".
        EXPECT_EQ(entries.front().text, std::to_string(journal.dropped()))
            << "the kept ones are the latest, in order";
    }
}

}  // namespace
}  // namespace haulroad
