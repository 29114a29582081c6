// The immediate-mode UI pass: what a pass records, which pass a queued press reaches, and a backend.
#include "platform/engine/ImmediateUi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {
namespace {

// Draws the buttons it is given each pass and counts the presses per label.
class Panel : public Behaviour {
  public:
    static constexpr const char* kTypeName = "ImmediateUiTestPanel";
    static void describe(TypeBuilder<Panel>&) {}

    // The order matters: a label's index sets its x, 10 units per place, so removing an earlier
    // label moves the later buttons.
    std::vector<std::string> labels;
    std::vector<std::string> pressed;
    // Every label is submitted on each pass, duplicates included, and a true result is noted at
    // once, so pressed holds presses in the order the passes reported them.
    void onImmediateUi() override {
        for (std::size_t i = 0; i < labels.size(); ++i) {
            if (engine().immediateUi().button(labels[i], 10.0f * static_cast<float>(i), 5, 30, 20))
                pressed.push_back(labels[i]);
        }
    }
};

class ImmediateUiTest : public ::testing::Test {
  protected:
    // The panel belongs to an object of the engine declared below; the pointer is just the tests'
    // way to change the labels between frames.
    ImmediateUiTest() { panel = engine.createObject("panel").addComponent<Panel>(); }
    ImmediateUi& ui() { return engine.immediateUi(); }

    Engine engine;
    Panel* panel = nullptr;
};

TEST_F(ImmediateUiTest, PassRecordsTheButtonsOfTheLastFrameOnly) {
    panel->labels = {"A", "B"};
    engine.runFrame();
    // A is index 0 and B index 1, hence x 0 and 10. Once A is dropped, B becomes index 0 and is
    // recorded at x 0.
    EXPECT_EQ(ui().lastPass(), (std::vector<ImmediateButton>{{"A", 0, 5, 30, 20}, {"B", 10, 5, 30, 20}}));
    panel->labels = {"B"};
    engine.runFrame();
    EXPECT_EQ(ui().lastPass(), (std::vector<ImmediateButton>{{"B", 0, 5, 30, 20}}));
    EXPECT_FALSE(ui().button("outside", 0, 0, 1, 1)) << "no pass is running between frames";
    EXPECT_FALSE(ui().drewLast("outside"));
}

TEST_F(ImmediateUiTest, EachPressReachesOnePassAndUndrawnPressesAreDropped) {
    // The label is drawn twice so that one queued press could wrongly answer both buttons; a
    // single "Go" per frame shows that the first one drawn uses it up.
    panel->labels = {"Go", "Stop", "Go"};
    engine.runFrame();
    ui().pressNext("Go");
    ui().pressNext("Go");
    engine.runFrame();
    EXPECT_EQ(panel->pressed, (std::vector<std::string>{"Go"})) << "one press per pass, to the first Go";
    engine.runFrame();
    EXPECT_EQ(panel->pressed, (std::vector<std::string>{"Go", "Go"})) << "the second press in the next pass";
    engine.runFrame();
    // Both queued presses are spent by now, so a further pass over the same labels must add
    // nothing.
    EXPECT_EQ(panel->pressed.size(), 2u);

    ui().pressNext("Stop");
    panel->labels = {"Go"};  // the next pass does not draw Stop
    engine.runFrame();
    panel->labels = {"Go", "Stop"};
    engine.runFrame();
    EXPECT_EQ(panel->pressed.size(), 2u) << "a press never waits for its button to come back";
    EXPECT_TRUE(ui().pendingPresses().empty());
}

TEST_F(ImmediateUiTest, BackendDrawsThePassAndReportsItsPresses) {
    // A stand-alone recorder: it logs the order of the calls and claims a press for B, without
    // anything being queued through pressNext.
    struct Backend : ImmediateUiBackend {
        std::vector<std::string> calls;
        void beginPass() override { calls.push_back("begin"); }
        bool button(const ImmediateButton& b) override {
            calls.push_back(b.label);
            return b.label == "B";
        }
        void endPass() override { calls.push_back("end"); }
    } backend;
    ui().setBackend(&backend);
    panel->labels = {"A", "B"};
    engine.runFrame();
    // The backend is a local of this test while the engine belongs to the fixture and outlives it,
    // so the pointer is taken back before the backend goes.
    ui().setBackend(nullptr);
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"begin", "A", "B", "end"}));
    EXPECT_EQ(panel->pressed, (std::vector<std::string>{"B"}));
}

}  // namespace
}  // namespace haulroad
