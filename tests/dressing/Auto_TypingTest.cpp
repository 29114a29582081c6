// The typewriter: the timeline of two lines, a restart on re-enable, whole characters of UTF-8
// text, and what empty or short line lists do.
#include "dressing/Auto_Typing.h"

#include <utility>

#include "DressingFixture.h"
#include "platform/engine/UiText.h"

namespace haulroad::test {
namespace {

class AutoTypingTest : public DressingTest {
  protected:
    /// The typewriter on an inactive object, so that a test can wire it before the first enable.
    Auto_Typing* typewriter(std::vector<std::string> lines, std::int32_t max) {
        holder = &engine.createObject("Hint");
        holder->setActive(false);
        widget = holder->addComponent<UiText>();
        auto* t = holder->addComponent<Auto_Typing>();
        t->S = std::move(lines);
        t->text1.reset(widget);
        t->Max = max;
        return t;
    }
    /// What the widget shows at each game time, sampled at the end of the frame that reaches it.
    SceneObject* holder = nullptr;
    UiText* widget = nullptr;
};

TEST_F(AutoTypingTest, TypesTwoLinesOnTheTimeline) {
    auto* t = typewriter({"ab", "c"}, 2);
    engine.runFrame();        // the clock starts at 1/60 s
    holder->setActive(true);  // enabled at that time: the first character at once
    EXPECT_EQ(widget->text(), "a");
    const double t0 = engine.time();
    const std::vector<std::pair<double, std::string>> want = {{t0 + 0.05, "a"},  {t0 + 0.1, "ab"},
                                                              {t0 + 1.15, "ab"}, {t0 + 1.2, "c"},
                                                              {t0 + 2.25, "c"},  {t0 + 5, "c"}};
    // The widget is sized for the whole line from its first character.
    const std::vector<std::string> wantWhole = {"ab", "ab", "ab", "c", "c", "c"};
    std::vector<std::pair<double, std::string>> got;
    std::vector<std::string> whole;
    for (const auto& [when, text] : want) {
        runUntil(when);
        got.emplace_back(when, widget->text());
        whole.push_back(widget->sizedFor());
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(whole, wantWhole);
    EXPECT_EQ(t->Max, 2);
    // The routine has ended by 2.3 s: changing the widget afterwards sticks.
    widget->setText("done");
    runUntil(t0 + 6);
    EXPECT_EQ(widget->text(), "done");
}

TEST_F(AutoTypingTest, ReEnablingStartsOverFromTheFirstLineWithTheWidgetCleared) {
    typewriter({"xyz", "q"}, 2);
    holder->setActive(true);
    runUntil(1.4);  // into the second line
    EXPECT_EQ(widget->text(), "q");
    holder->setActive(false);
    runUntil(2);
    holder->setActive(true);
    EXPECT_EQ(widget->text(), "x");
    runUntil(2.15);
    EXPECT_EQ(widget->text(), "xy");
}

TEST_F(AutoTypingTest, TypesAWholeCharacterAtATime) {
    // Two-, three- and four-byte characters (é, €, 😀) and a stray byte that begins none.
    typewriter({"é€😀\xff!"}, 1);
    holder->setActive(true);
    std::vector<std::string> shown{widget->text()};
    for (int k = 0; k < 4; ++k) {
        engine.runFrames(6);
        shown.push_back(widget->text());
    }
    const std::vector<std::string> want = {"é", "é€", "é€😀", "é€😀\xff", "é€😀\xff!"};
    EXPECT_EQ(shown, want);

    const std::pair<std::string, std::size_t> lengths[] = {
        {"a", 1}, {"é", 2}, {"€", 3}, {"😀", 4}, {"\xc3", 1}, {"\xe2\x82", 1}, {"\xc3(", 1}, {"\xc0\x80", 1}};
    for (const auto& [text, n] : lengths) EXPECT_EQ(Auto_Typing::characterLength(text, 0), n) << text;
}

TEST_F(AutoTypingTest, TheFirstEnableSeesTheScenesMaxAndShortListsStopAfterTheLastLine) {
    // Max 0 from the scene: the first enable types nothing, though S has a line.
    auto* t = typewriter({"hi"}, 0);
    widget->setText("kept");
    holder->setActive(true);
    engine.runFrames(120);
    EXPECT_EQ(widget->text(), "kept");
    EXPECT_EQ(t->Max, 1);
    // A later enable types it.
    holder->setActive(false);
    holder->setActive(true);
    EXPECT_EQ(widget->text(), "h");

    // Max beyond the lines: the last line stays and nothing reads past the list.
    auto* more = typewriter({"", "z"}, 9);
    widget->setText("old");
    holder->setActive(true);
    EXPECT_EQ(widget->text(), "") << "an empty line shows an empty widget for a second";
    runUntil(engine.time() + 0.9);
    EXPECT_EQ(widget->text(), "");
    runUntil(engine.time() + 3);
    EXPECT_EQ(widget->text(), "z");
    EXPECT_EQ(more->Max, 2);
}

TEST_F(AutoTypingTest, AnEmptyListLeavesTheWidgetAlone) {
    typewriter({}, 3);
    widget->setText("as it was");
    holder->setActive(true);
    engine.runFrames(200);
    EXPECT_EQ(widget->text(), "as it was");
}

}  // namespace
}  // namespace haulroad::test
