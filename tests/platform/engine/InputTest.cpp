// Input as the frame loop hands it to behaviours: queued input lasts exactly one frame, input set
// directly lasts until the driver changes it.
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {
namespace {

// Notes what each update saw: the number of touches, the first finger and the "Mouse X" axis.
class InputProbe : public Behaviour {
  public:
    static constexpr const char* kTypeName = "InputProbe";
    static void describe(TypeBuilder<InputProbe>&) {}
    // The defaulted comparison lets a whole run of frames be checked as one vector, floats
    // compared exactly.
    struct Seen {
        int touches;
        // Read even when there are no touches; the tests expect -1 then, which keeps "no finger"
        // apart from finger 0.
        int firstFinger;
        float mouseX;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    // Adds one entry per update, so the length of seen is also the number of frames the probe was
    // updated in.
    void onUpdate() override {
        const Input& in = engine().input();
        seen.push_back({in.touchCount(), in.touch(0).fingerId, in.axis(Input::kMouseX)});
    }
};

class InputFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        probe = engine.createObject("probe").addComponent<InputProbe>();
        engine.runFrame();  // started
        // Drops what the starting frame noted, so that the first entry a test sees belongs to its
        // own first frame.
        probe->seen.clear();
    }
    Engine engine;
    InputProbe* probe = nullptr;
};

TEST_F(InputFrameTest, QueuedInputIsSeenByTheNextFrameOnly) {
    // Two fingers with different ids, neither of them equal to its index: the first one queued
    // must come back as touch 0, so the probe reads finger 3.
    engine.input().queueTouch({3, TouchPhase::Began, {10, 20}, {}});
    engine.input().queueTouch({5, TouchPhase::Moved, {30, 40}, {1, 2}});
    engine.input().queueAxis(Input::kMouseX, 0.5f);
    EXPECT_EQ(engine.input().touchCount(), 0) << "nothing changes before the frame begins";
    engine.runFrames(2);
    // The first frame sees both touches and the axis at 0.5; the second sees no touch, finger -1
    // and the axis back at zero.
    const std::vector<InputProbe::Seen> want = {{2, 3, 0.5f}, {0, -1, 0.0f}};
    EXPECT_EQ(probe->seen, want);
    EXPECT_TRUE(engine.input().touches().empty());
}

TEST_F(InputFrameTest, AQueuedAxisAloneClearsTheTouchesOfItsFrame) {
    // Touches set directly would normally stay, which makes this the harder case: queueing nothing
    // but an axis must still replace them for that frame.
    engine.input().setTouches({{1, TouchPhase::Stationary, {}, {}}});
    engine.runFrame();
    engine.input().queueAxis("Vertical", 1);
    engine.runFrame();
    EXPECT_EQ(engine.input().axis("Vertical"), 1.0f);
    EXPECT_EQ(engine.input().touchCount(), 0);
    // The probe reads the "Mouse X" axis, not "Vertical", so its last value is zero in both
    // frames; the change shows in the touches, from finger 1 to none.
    const std::vector<InputProbe::Seen> want = {{1, 1, 0.0f}, {0, -1, 0.0f}};
    EXPECT_EQ(probe->seen, want);
}

TEST_F(InputFrameTest, DirectInputStaysUntilTheDriverChangesIt) {
    engine.input().setTouches({{7, TouchPhase::Moved, {}, {4, 0}}});
    engine.input().setAxis(Input::kMouseX, 2);
    engine.runFrames(3);
    const std::vector<InputProbe::Seen> want(3, {1, 7, 2.0f});
    EXPECT_EQ(probe->seen, want);
}

TEST_F(InputFrameTest, QueuedTouchesAreKnownByFingerAndNonFiniteAxesReadZero) {
    engine.input().queueTouch({2, TouchPhase::Began, {}, {}});
    EXPECT_TRUE(engine.input().hasQueuedTouch(2));
    EXPECT_FALSE(engine.input().hasQueuedTouch(0));
    // An infinite value is accepted by the queue but must read as zero in the frame that takes it,
    // so that no behaviour computes with it.
    engine.input().queueAxis(Input::kScrollWheel, std::numeric_limits<float>::infinity());
    engine.runFrame();
    EXPECT_FALSE(engine.input().hasQueuedTouch(2));
    EXPECT_EQ(engine.input().axis(Input::kScrollWheel), 0.0f);
}

// Behaviours read axes by handle, drivers set them by name: both must see one value, frame by frame.
TEST(InputAxisTest, AnAxisReadsTheSameByNameAndByHandle) {
    const InputAxis vertical("Vertical");
    struct Case {
        const char* how;
        // A plain function pointer is enough because no case captures anything; each acts on the
        // Input it is handed.
        void (*drive)(Input&);
        float now, nextFrame;  // "Vertical" once driven, and after the next frame begins
    };
    const std::vector<Case> cases{
        {"set", [](Input& in) { in.setAxis("Vertical", 0.25f); }, 0.25f, 0.25f},
        {"queued", [](Input& in) { in.queueAxis("Vertical", -1); }, 0, -1},
        {"set, then cleared",
         [](Input& in) {
             in.setAxis("Vertical", 1);
             in.clear();
         },
         0, 0},
        {"not finite", [](Input& in) { in.setAxis("Vertical", std::nanf("")); }, 0, 0},
        {"another axis set", [](Input& in) { in.setAxis("Horizontal", 1); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case gets its own Input, with no engine around it, so the frames advance just where
        // beginFrame is called below.
        Input in;
        c.drive(in);
        EXPECT_EQ(in.axis(vertical), c.now);
        EXPECT_EQ(in.axis("Vertical"), c.now);
        in.beginFrame();
        EXPECT_EQ(in.axis(vertical), c.nextFrame);
        EXPECT_EQ(in.axis("Vertical"), c.nextFrame);
        in.beginFrame();  // queued input lasts one frame; set input stays
        // The queued case is recognised by its text, so renaming that label without changing this
        // line would make the check expect -1 instead of 0 here.
        const float after = std::string_view(c.how) == "queued" ? 0 : c.nextFrame;
        EXPECT_EQ(in.axis(vertical), after);
    }
    Input fresh;
    // An axis without a value reads as zero in both ways, also when the handle is made from a name
    // that was not used before.
    EXPECT_EQ(fresh.axis(InputAxis("an axis nobody set")), 0.0f);
    EXPECT_EQ(fresh.axis("an axis nobody named"), 0.0f);
}

}  // namespace
}  // namespace haulroad
