// Simulated Android runtime: the share intent's calls recorded in order, the storage path, and
// unknown classes, fields and methods failing with a catchable error.
#include "platform/services/SimAndroidRuntime.h"

#include <gtest/gtest.h>

namespace haulroad {
namespace {

// Keeps the text of the entries of kind "android" and leaves their order as the journal has it, so
// the comparison below doesn't depend on entries of other kinds.
std::vector<std::string> androidTexts(const Journal& j) {
    std::vector<std::string> out;
    for (const auto& e : j.entries())
        if (e.kind == "android") out.push_back(e.text);
    return out;
}

TEST(SimAndroidRuntimeTest, ShareIntentIsRecordedCallByCallAndStarted) {
    Journal journal;
    SimAndroidRuntime android(journal);
    AndroidBridge& bridge = android;

    AndroidClass cls = bridge.findClass("android.content.Intent");
    AndroidObject intent = bridge.newObject(cls);
    // The argument is evaluated before the call, so the lookup of ACTION_SEND lands in the journal
    // ahead of setAction. The two putExtra calls below work the same way, which is why each EXTRA_
    // name comes before its putExtra in the expected list.
    bridge.call(intent, "setAction", {std::get<std::string>(bridge.getStatic(cls, "ACTION_SEND"))});
    bridge.call(intent, "setType", {std::string("text/plain")});
    bridge.call(intent, "putExtra",
                {std::get<std::string>(bridge.getStatic(cls, "EXTRA_SUBJECT")), std::string("Haulroad")});
    bridge.call(intent, "putExtra",
                {std::get<std::string>(bridge.getStatic(cls, "EXTRA_TEXT")),
                 std::string("https://example.invalid/app")});
    AndroidObject activity = bridge.currentActivity();
    bridge.call(activity, "startActivity", {intent});

    EXPECT_EQ(
        androidTexts(journal),
        (std::vector<std::string>{"android.content.Intent", "android.content.Intent.<init>",
                                  "android.content.Intent.ACTION_SEND", "android.content.Intent.setAction",
                                  "android.content.Intent.setType", "android.content.Intent.EXTRA_SUBJECT",
                                  "android.content.Intent.putExtra", "android.content.Intent.EXTRA_TEXT",
                                  "android.content.Intent.putExtra", "currentActivity",
                                  "android.app.Activity.startActivity"}));
    const auto& calls = android.calls();
    // With no failed call here, calls() and the journal hold the same eleven steps. Counting from
    // 0, index 3 is setAction, 6 and 8 are the two putExtra calls and 10 is startActivity. The
    // assert stops the test before a short list would be indexed out of range.
    ASSERT_EQ(calls.size(), 11u);
    EXPECT_EQ(calls[3].args, std::vector<std::string>{"android.intent.action.SEND"});
    EXPECT_EQ(calls[6].args, (std::vector<std::string>{"android.intent.extra.SUBJECT", "Haulroad"}));
    EXPECT_EQ(calls[8].args,
              (std::vector<std::string>{"android.intent.extra.TEXT", "https://example.invalid/app"}));
    // An object passed as an argument is recorded as its class name, "#" and its id, so the id has
    // to be read from the intent rather than written out.
    EXPECT_EQ(calls[10].args,
              std::vector<std::string>{"android.content.Intent#" + std::to_string(intent.id)});

    ASSERT_EQ(android.startedIntents().size(), 1u);
    // The started intent carries what the separate calls put on it. The extras are compared as a
    // list of pairs, so their order must be that of the putExtra calls.
    const auto& started = android.startedIntents()[0];
    EXPECT_EQ(started.action, "android.intent.action.SEND");
    EXPECT_EQ(started.type, "text/plain");
    EXPECT_EQ(started.extras, (std::vector<std::pair<std::string, std::string>>{
                                  {"android.intent.extra.SUBJECT", "Haulroad"},
                                  {"android.intent.extra.TEXT", "https://example.invalid/app"}}));
}

TEST(SimAndroidRuntimeTest, ExternalStorageDirectoryGivesItsAbsolutePath) {
    Journal journal;
    SimAndroidRuntime android(journal);
    android.setExternalStoragePath("/storage/emulated/7");
    auto dirValue =
        android.callStatic(android.findClass("android.os.Environment"), "getExternalStorageDirectory");
    // std::get throws when the value holds another type, so a static call that returned a plain
    // string instead of an object would fail the test here.
    auto dir = std::get<AndroidObject>(dirValue);
    EXPECT_EQ(dir.className, "java.io.File");
    // The path is reached in two steps, as on Android: the static call gives a File object, and
    // its getAbsolutePath gives the text set above.
    EXPECT_EQ(std::get<std::string>(android.call(dir, "getAbsolutePath")), "/storage/emulated/7");
}

TEST(SimAndroidRuntimeTest, UnknownNamesFailWithACatchableErrorAndAreRecorded) {
    Journal journal;
    SimAndroidRuntime android(journal);
    // The class and the intent are made before the list because several cases borrow them, and the
    // intent is used once more after all the failures.
    AndroidClass intentClass = android.findClass("android.content.Intent");
    AndroidObject intent = android.newObject(intentClass);
    // The lambdas capture by reference and run in the loop below, one at a time. In turn they try
    // a misspelt class, an unknown field, an unknown method, a missing argument, an argument of
    // the wrong type twice, an unknown object, an unknown static method and a class that can't be
    // instantiated.
    const std::function<void()> failing[] = {
        [&] { android.findClass("android.content.Intnet"); },
        [&] { android.getStatic(intentClass, "ACTION_VIEW_ALL"); },
        [&] {
            // The argument count and types would suit putExtra; the plural name alone makes this
            // call unknown.
            android.call(intent, "putExtras", {std::string("a"), std::string("b")});
        },
        [&] { android.call(intent, "putExtra", {std::string("only one")}); },
        [&] { android.call(intent, "setAction", {intent}); },
        [&] { android.call(android.currentActivity(), "startActivity", {std::string("not an intent")}); },
        [&] {
            // The handle is built by hand with an id that newObject did not give out here. Its
            // class and method are both known, so the failure has to come from the id.
            android.call(AndroidObject{"android.content.Intent", 999}, "setType", {std::string("x")});
        },
        [&] { android.callStatic(android.findClass("android.os.Environment"), "getDataDirectory"); },
        [&] { android.newObject(android.findClass("android.os.Environment")); },
    };
    for (std::size_t i = 0; i < std::size(failing); ++i) {
        // The cases carry no label, so a failure message names the case by its index in the list.
        SCOPED_TRACE(i);
        // Taken anew for each case, since a lookup made on the way to an earlier failure may have
        // added entries.
        const auto before = journal.entries().size();
        try {
            failing[i]();
            // ADD_FAILURE lets the loop go on, so one case that fails to throw doesn't hide the
            // results of those after it.
            ADD_FAILURE() << "no error";
        } catch (const AndroidError& e) {
            EXPECT_FALSE(std::string(e.what()).empty());
        }
        // The failed call itself is the last one recorded, marked as not ok. A helper lookup such
        // as currentActivity runs before it and so can't be the last.
        EXPECT_FALSE(android.calls().back().ok);
        // A failed call has no effect, so it is not journalled (lookups made on the way may be).
        EXPECT_LE(journal.entries().size(), before + 2);
    }
    // The runtime is still in working order.
    android.call(intent, "setType", {std::string("text/plain")});
    // This is the same intent that the failed calls were aimed at, so it also shows that they left
    // the object usable.
    EXPECT_EQ(android.intent(intent)->type, "text/plain");
    EXPECT_TRUE(android.calls().back().ok);
}

}  // namespace
}  // namespace haulroad
