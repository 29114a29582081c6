// The share intent: its calls in order, what it carries, and a refused share that the game survives.
#include "ads/SocialMedia_Sharing.h"

#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/engine/Engine.h"

namespace haulroad {
namespace {

// Checks the share intent through the simulated Android layer, which records the calls made,
// whether they succeeded, and the intents that were started. The fixture sets up one component
// with known texts; a test shares, then compares the call list, the started intent or the log. The
// call list pins the order of the steps, while the started intent shows what another app would
// receive.
class SocialMediaSharingTest : public test::AdsTest {
  protected:
    SocialMediaSharingTest() {
        share = engine.createObject("Share").addComponent<SocialMedia_Sharing>();
        share->name = "Haul it";
        share->AppstoreLink = "https://store.example.invalid/haulroad";
    }
    // Refused calls stay in the list with " (failed)" after their name, so a test can see at which
    // call a share stopped.
    std::vector<std::string> callNames() {
        std::vector<std::string> out;
        for (const auto& c : sims.android.calls()) out.push_back(c.name + (c.ok ? "" : " (failed)"));
        return out;
    }
    SocialMedia_Sharing* share = nullptr;
};

TEST_F(SocialMediaSharingTest, StartsOnePlainTextSendIntentWithSubjectThenText) {
    share->ShareOnAllAppsInstalled();
    EXPECT_EQ(callNames(), (std::vector<std::string>{
                               "android.content.Intent",
                               "android.content.Intent.<init>",
                               "android.content.Intent.ACTION_SEND",
                               "android.content.Intent.setAction",
                               "android.content.Intent.setType",
                               "android.content.Intent.EXTRA_SUBJECT",
                               "android.content.Intent.putExtra",
                               "android.content.Intent.EXTRA_TEXT",
                               "android.content.Intent.putExtra",
                               "currentActivity",
                               "android.app.Activity.startActivity",
                           }));
    ASSERT_EQ(sims.android.startedIntents().size(), 1u) << "started directly, no chooser";
    // The component's name becomes the subject and its AppstoreLink the text, in the order in
    // which they were put.
    const auto& intent = sims.android.startedIntents()[0];
    EXPECT_EQ(intent.action, "android.intent.action.SEND");
    EXPECT_EQ(intent.type, "text/plain");
    EXPECT_EQ(intent.extras, (std::vector<std::pair<std::string, std::string>>{
                                 {"android.intent.extra.SUBJECT", "Haul it"},
                                 {"android.intent.extra.TEXT", "https://store.example.invalid/haulroad"}}));
}

TEST_F(SocialMediaSharingTest, RefusedCallIsLoggedWithItsMessageAndTheGameGoesOn) {
    struct Case {
        const char* refused;
        const char* message;
    };
    // The journal is not cleared between the rounds; the two messages differ, so each round has to
    // log its own.
    for (const Case& c : std::vector<Case>{
             {"startActivity",
              "No Activity found to handle Intent { act=android.intent.action.SEND typ=text/plain }"},
             {"android.content.Intent.putExtra", "android.content.Intent.putExtra was refused"}}) {
        SCOPED_TRACE(c.refused);
        sims.android.refuse(c.refused);
        share->ShareOnAllAppsInstalled();
        EXPECT_TRUE(logged(std::string("SocialMedia_Sharing on 'Share': the share failed: ") + c.message));
        engine.runFrames(2);
    }
    EXPECT_TRUE(sims.android.startedIntents().empty());
    // The last call comes from the second round. It is putExtra, so startActivity was not reached
    // after the refusal.
    EXPECT_EQ(callNames().back(), "android.content.Intent.putExtra (failed)")
        << "the share stops at the refusal";
}

TEST_F(SocialMediaSharingTest, EmptyTextsAreSentAsTheyAre) {
    share->name.clear();
    share->AppstoreLink.clear();
    share->ShareOnAllAppsInstalled();
    ASSERT_EQ(sims.android.startedIntents().size(), 1u);
    // Index 0 is the subject and index 1 the text. Both extras have to be present even when empty,
    // or these lookups would run past the list.
    EXPECT_EQ(sims.android.startedIntents()[0].extras[0].second, "");
    EXPECT_EQ(sims.android.startedIntents()[0].extras[1].second, "");
}

}  // namespace
}  // namespace haulroad
