// Lifecycle hooks, scene loads and the persistent set.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Recorder.h"
#include "platform/engine/Engine.h"

namespace haulroad {
namespace {
using test::hookLog;
using test::Recorder;

// The hook log is reached through a free function and outlives a single test, so it is emptied
// before each one. The engine is a member and starts fresh every time.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { hookLog().clear(); }
    // Picks the log lines that begin with the prefix, in order; rfind with position 0 can match
    // nowhere but at the start. Include the dot: "c." finds "c.created" but not "child.created",
    // which a plain "c" would also take.
    std::vector<std::string> hooksOf(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& h : hookLog()) {
            if (h.rfind(prefix, 0) == 0) out.push_back(h);
        }
        return out;
    }
    Engine engine;
};

// A behaviour that looks another up when it starts, as the gameplay scripts do.
class Finder : public Behaviour {
  public:
    static constexpr const char* kTypeName = "Finder";
    static void describe(TypeBuilder<Finder>&) {}
    Recorder* found = nullptr;
    // The search runs once, in the start phase, and found stays null if no Recorder exists by
    // then.
    void onStarted() override { found = findObjectOfType<Recorder>(); }
};

// Created and enabled run as a pair per object, parent before child; then come all starts, then
// all updates, within a single frame. The inactive "off" carries a Recorder too, so its absence
// from the list is part of the check.
TEST_F(EngineTest, SceneLoadRunsCreatedAndEnabledOfEveryObjectBeforeAnyStart) {
    engine.registerScene("A", [](Engine& e) {
        auto& a = e.createObject("a");
        a.addComponent<Recorder>();
        auto& child = e.createObject("child", &a);
        child.addComponent<Recorder>();
        auto& off = e.createObject("off");
        off.setActive(false);
        off.addComponent<Recorder>();
    });
    engine.loadScene("A");
    EXPECT_TRUE(hookLog().empty()) << "nothing runs before the next frame";
    engine.runFrame();
    std::vector<std::string> expected = {"a.created", "a.enabled",     "child.created", "child.enabled",
                                         "a.started", "child.started", "a.update",      "child.update"};
    EXPECT_EQ(hookLog(), expected);
    EXPECT_EQ(engine.activeSceneName(), "A");
}

// "finder" is built first, so its lookup can succeed only if every object of the load exists
// before the first start runs.
TEST_F(EngineTest, StartedHookFindsABehaviourOfTheSameLoadBuiltAfterIt) {
    Finder* finder = nullptr;
    engine.registerScene("A", [&](Engine& e) {
        finder = e.createObject("finder").addComponent<Finder>();
        e.createObject("late").addComponent<Recorder>();
    });
    engine.loadScene("A");
    engine.runFrame();
    ASSERT_NE(finder, nullptr);
    EXPECT_NE(finder->found, nullptr);
}

TEST_F(EngineTest, SecondLoadDestroysTheOldSceneBeforeTheNewOneIsCreated) {
    engine.registerScene("A", [](Engine& e) { e.createObject("old").addComponent<Recorder>(); });
    engine.registerScene("B", [](Engine& e) { e.createObject("new").addComponent<Recorder>(); });
    engine.loadScene("A");
    engine.runFrame();
    // Drops the lines from loading A, so that the list below holds the swap alone.
    hookLog().clear();
    engine.loadScene("B");
    engine.runFrame();
    std::vector<std::string> expected = {"old.disabled", "old.destroyed", "new.created",
                                         "new.enabled",  "new.started",   "new.update"};
    EXPECT_EQ(hookLog(), expected);
    EXPECT_EQ(engine.findByName("old"), nullptr);
}

// Activation calls its hooks at once, inside setActive, without waiting for a frame. Started does
// wait for the frame, and comes once although the object was enabled twice.
TEST_F(EngineTest, ActivationRunsCreatedOnceAndEnabledEachTime) {
    auto& o = engine.createObject("o");
    o.setActive(false);
    o.addComponent<Recorder>();
    EXPECT_TRUE(hookLog().empty());
    o.setActive(true);
    o.setActive(false);
    o.setActive(true);
    std::vector<std::string> expected = {"o.created", "o.enabled", "o.disabled", "o.enabled"};
    EXPECT_EQ(hookLog(), expected);
    engine.runFrame();
    EXPECT_EQ(hooksOf("o.started").size(), 1u);
}

// The child's own flag stays true while the parent's state decides whether it is live. Its created
// hook is therefore postponed, not lost, and runs when the parent is switched on.
TEST_F(EngineTest, ChildOfInactiveParentStaysInactiveAndGetsNoHooks) {
    auto& parent = engine.createObject("p");
    parent.setActive(false);
    auto& child = engine.createObject("c", &parent);
    child.addComponent<Recorder>();
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    engine.runFrame();
    EXPECT_TRUE(hookLog().empty());
    parent.setActive(true);
    EXPECT_EQ(hooksOf("c."), (std::vector<std::string>{"c.created", "c.enabled"}));
}

// Leaves its parent as soon as it is enabled, as free-standing cargo does.
class Leaver : public Behaviour {
  public:
    static constexpr const char* kTypeName = "Leaver";
    static void describe(TypeBuilder<Leaver>&) {}
    // Changes the parent's list of children while the parent's activation is still going through
    // it.
    void onEnabled() override { object().setParent(nullptr); }
};

// "first" removes itself from the group in its enabled hook, which moves "second" up into its
// place. A plain walk by index would then step over "second"; both its hooks must still run, and
// the count of 1 confirms that "first" did leave.
TEST_F(EngineTest, ChildLeavingDuringActivationDoesNotMakeItsSiblingMissed) {
    auto& group = engine.createObject("group");
    group.setActive(false);
    engine.createObject("first", &group).addComponent<Leaver>();
    engine.createObject("second", &group).addComponent<Recorder>();
    group.setActive(true);
    EXPECT_EQ(hooksOf("second."), (std::vector<std::string>{"second.created", "second.enabled"}));
    EXPECT_EQ(group.childCount(), 1u);
}

// A background load takes two frames: the first builds B and sets done, the second makes B the
// active scene. B's hooks belong to the second, so code that waits for done must not expect B to
// be live yet.
TEST_F(EngineTest, BackgroundLoadReportsDoneBeforeTheSwap) {
    engine.registerScene("A", [](Engine& e) { e.createObject("a"); });
    engine.registerScene("B", [](Engine& e) { e.createObject("b").addComponent<Recorder>(); });
    engine.loadScene("A");
    engine.runFrame();
    auto progress = engine.loadSceneInBackground("B");
    EXPECT_FALSE(progress->done);
    engine.runFrame();
    EXPECT_TRUE(progress->done);
    EXPECT_EQ(engine.activeSceneName(), "A") << "done is reported a frame before the swap";
    EXPECT_TRUE(hookLog().empty()) << "a scene built off-screen runs no hooks";
    engine.runFrame();
    EXPECT_EQ(engine.activeSceneName(), "B");
    EXPECT_EQ(hooksOf("b.created").size(), 1u);
    EXPECT_TRUE(engine.journal().contains("scene", "load B background"));
    EXPECT_TRUE(engine.journal().contains("scene", "active B"));
}

// Both cases run on the same engine, each going back to A first. B is built to the point of done
// and then overtaken by C, and its Recorder would log any hook if B were shown even briefly.
TEST_F(EngineTest, LaterLoadSupersedesABackgroundLoadThatIsBuiltButNotShown) {
    engine.registerScene("A", [](Engine& e) { e.createObject("a"); });
    engine.registerScene("B", [](Engine& e) { e.createObject("b").addComponent<Recorder>(); });
    engine.registerScene("C", [](Engine& e) { e.createObject("c"); });
    struct Case {
        const char* name;
        bool background;
    };
    for (Case c : {Case{"at once", false}, Case{"in the background", true}}) {
        engine.loadScene("A");
        engine.runFrame();
        auto progress = engine.loadSceneInBackground("B");
        engine.runFrame();
        ASSERT_TRUE(progress->done);
        if (c.background) {
            engine.loadSceneInBackground("C");
        } else {
            engine.loadScene("C");
        }
        // Two frames because a background load needs one to build and one to swap.
        engine.runFrames(2);
        EXPECT_EQ(engine.activeSceneName(), "C") << c.name;
        EXPECT_TRUE(hooksOf("b.").empty()) << c.name << ": the superseded scene never came alive";
    }
}

// The second load of A replaces a scene by itself, a separate path from leaving Boot. Only
// "keeper" is marked, yet its child must survive with it. Comparing pointers shows that it is the
// same object and not a rebuilt one.
TEST_F(EngineTest, PersistentObjectSurvivesTwoLoadsAndIsNotCreatedAgain) {
    engine.registerScene("Boot", [](Engine& e) {
        auto& keeper = e.createObject("keeper");
        keeper.addComponent<Recorder>();
        e.createObject("child", &keeper);
    });
    engine.registerScene("A", [](Engine& e) { e.createObject("a"); });
    engine.loadScene("Boot");
    engine.runFrame();
    SceneObject* keeper = engine.findByName("keeper");
    ASSERT_NE(keeper, nullptr);
    keeper->keepAcrossLoads();
    for (const char* s : {"A", "A"}) {
        engine.loadScene(s);
        engine.runFrame();
    }
    EXPECT_EQ(engine.findByName("keeper"), keeper);
    EXPECT_NE(engine.findByName("child"), nullptr);
    EXPECT_EQ(hooksOf("keeper.created").size(), 1u);
    EXPECT_TRUE(hooksOf("keeper.destroyed").empty());
}

TEST_F(EngineTest, DestroyAtEndOfFrameVersusAtOnce) {
    auto& later = engine.createObject("later");
    auto& now = engine.createObject("now");
    // Taken while both objects are alive; after destroyNow the plain reference "now" must not be
    // touched, and the Ref is the way to ask.
    Ref<SceneObject> laterRef(&later), nowRef(&now);
    later.destroy();
    now.destroyNow();
    EXPECT_FALSE(nowRef);
    EXPECT_TRUE(laterRef) << "marked objects live until the end of the frame";
    engine.runFrame();
    EXPECT_FALSE(laterRef);
}

// The Ref points at the component, not at the object that is destroyed, so it must be emptied
// through its owner's end.
TEST_F(EngineTest, ComponentRefReadsEmptyOnceItsObjectIsDestroyed) {
    auto& o = engine.createObject("o");
    Ref<Recorder> r(o.addComponent<Recorder>());
    EXPECT_TRUE(r);
    o.destroyNow();
    EXPECT_EQ(r.get(), nullptr);
}

// Name, tag and type lookups all pass over the inactive object; the true argument makes the type
// lookup include it.
TEST_F(EngineTest, FindersSkipInactiveObjectsUnlessAsked) {
    auto& a = engine.createObject("x");
    a.setTag("Player");
    a.addComponent<Recorder>();
    a.setActive(false);
    EXPECT_EQ(engine.findByName("x"), nullptr);
    EXPECT_EQ(engine.findWithTag("Player"), nullptr);
    EXPECT_EQ(engine.findObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(engine.findObjectOfType<Recorder>(true), nullptr);
}

// With true the world position (10, 0, 5) is kept and the local values are worked out anew under
// the turned parent. With false the local values are kept and the world position follows from
// them.
TEST_F(EngineTest, SetParentKeepsTheWorldPoseOrNot) {
    auto& parent = engine.createObject("p");
    parent.setPosition({10, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    auto& o = engine.createObject("o");
    o.setPosition({10, 0, 5});
    o.setParent(&parent, true);
    EXPECT_NEAR(o.position().z, 5, 1e-4);
    EXPECT_NEAR(o.position().x, 10, 1e-4);
    auto& k = engine.createObject("k");
    k.setLocalPosition({0, 0, 1});
    k.setParent(&parent, false);
    // Local (0,0,1) under a parent turned 90 degrees about y lands one unit along +x.
    EXPECT_NEAR(k.position().x, 11, 1e-4);
    EXPECT_NEAR(k.position().z, 0, 1e-4);
}

// Notes "<name>.update" and then does what the test asks of it, once.
class Actor : public Behaviour {
  public:
    static constexpr const char* kTypeName = "Actor";
    static void describe(TypeBuilder<Actor>&) {}
    std::function<void()> act;
    void onUpdate() override {
        hookLog().push_back(object().name() + ".update");
        // The action is moved into a local before it is called, so the running callable does not
        // live inside an actor that the action may change or destroy.
        if (auto a = std::move(act)) a();
    }
};

// Each case sets its actors up between two frames, then checks the pass in which the change
// happens and the one after it. The second list shows whether the change lasts and whether an
// actor switched back on returns to its old place instead of joining the end.
TEST_F(EngineTest, ChangesDuringTheUpdatePassFollowCreationOrder) {
    struct Case {
        const char* name;
        std::function<void(Actor& a, Actor& b, Actor& c)> setUp;  // before the frame; may set acts
        std::vector<std::string> frame, next;
    };
    const Case cases[] = {
        {"a enables b, which comes later: b runs in this pass",
         [](Actor& a, Actor& b, Actor&) {
             b.setEnabled(false);
             // The action runs after setUp has returned. That is sound because b is a reference
             // parameter, so the capture refers to the engine's actor and not to a local.
             a.act = [&b] { b.setEnabled(true); };
         },
         {"a.update", "b.update", "c.update"},
         {"a.update", "b.update", "c.update"}},
        {"a disables b: b is skipped from now on",
         [](Actor& a, Actor& b, Actor&) { a.act = [&b] { b.setEnabled(false); }; },
         {"a.update", "c.update"},
         {"a.update", "c.update"}},
        {"a destroys b at once: c still runs",
         [](Actor& a, Actor& b, Actor&) { a.act = [&b] { b.object().destroyNow(); }; },
         {"a.update", "c.update"},
         {"a.update", "c.update"}},
        {"b re-enables a, which already had its turn: a waits for the next frame, still first",
         [](Actor& a, Actor& b, Actor&) {
             // With a off, the pass starts at b. By the time b switches a on, the place of a has
             // gone by, so the first list lacks a and the second has it in front.
             a.setEnabled(false);
             b.act = [&a] { a.setEnabled(true); };
         },
         {"b.update", "c.update"},
         {"a.update", "b.update", "c.update"}},
        {"a's object switched off and on again keeps its place",
         [](Actor& a, Actor&, Actor&) {
             a.object().setActive(false);
             a.object().setActive(true);
         },
         {"a.update", "b.update", "c.update"},
         {"a.update", "b.update", "c.update"}},
    };
    for (const Case& c : cases) {
        // A new engine per case, since one case destroys an actor and others leave some disabled.
        Engine e;
        Actor& a = *e.createObject("a").addComponent<Actor>();
        Actor& b = *e.createObject("b").addComponent<Actor>();
        Actor& last = *e.createObject("c").addComponent<Actor>();
        e.runFrame();  // all started
        c.setUp(a, b, last);
        // Clears the updates of the starting frame and anything logged during the set-up.
        hookLog().clear();
        e.runFrame();
        EXPECT_EQ(hookLog(), c.frame) << c.name;
        hookLog().clear();
        e.runFrame();
        EXPECT_EQ(hookLog(), c.next) << c.name << " (next frame)";
    }
}

// The steps build on each other. Moving the root by 10 gives x = 10 + 1 = 11. Doubling its scale
// gives 10 + 2 * 1 = 12 and z = 2 * 2 = 4. Turning mid by 90 degrees swings that 4 from z to x,
// giving 12 + 4 = 16 and z = 0. Without its parent the leaf keeps just its local (0, 0, 2).
TEST_F(EngineTest, WorldPoseFollowsEveryChangeOfAnAncestor) {
    SceneObject& root = engine.createObject("root");
    SceneObject& mid = engine.createObject("mid", &root);
    SceneObject& leaf = engine.createObject("leaf", &mid);
    mid.setLocalPosition({1, 0, 0});
    leaf.setLocalPosition({0, 0, 2});
    ASSERT_EQ(leaf.position(), (Vec3{1, 0, 2}));  // read once, so a stale copy would show below
    struct Step {
        const char* name;
        std::function<void()> change;
        Vec3 expected;
    };
    const Step steps[] = {
        {"root moved",
         [&] {
             root.setPosition({10, 0, 0});
         },
         {11, 0, 2}},
        {"root scaled",
         [&] {
             root.setLocalScale({2, 2, 2});
         },
         {12, 0, 4}},
        {"mid turned a quarter",
         [&] {
             mid.setLocalEulerAngles({0, 90, 0});
         },
         {16, 0, 0}},
        {"leaf moved to the root", [&] { leaf.setParent(nullptr, false); }, {0, 0, 2}},
    };
    // Reading the leaf after every step, and not only at the end, catches a stored pose that
    // misses one kind of change but is refreshed by a later one.
    for (const Step& s : steps) {
        s.change();
        const Vec3 p = leaf.position();
        EXPECT_NEAR(p.x, s.expected.x, 1e-4f) << s.name;
        EXPECT_NEAR(p.y, s.expected.y, 1e-4f) << s.name;
        EXPECT_NEAR(p.z, s.expected.z, 1e-4f) << s.name;
    }
    EXPECT_EQ(leaf.lossyScale(), (Vec3{1, 1, 1})) << "its own scale once it is a root";
}

// A body's pose coming back from the physics step is set in one change: it must leave exactly the
// local values that setting the position and then the rotation leaves, under any parent, and the
// subtree must follow.
TEST_F(EngineTest, SetPoseLeavesWhatSetPositionThenSetRotationLeave) {
    // The last case has a scale of 0 on x, where a world position cannot be turned back into a
    // local one by plain division. Both routes still have to end in equal local values.
    const struct {
        const char* name;
        Vec3 parentPosition, parentEuler, parentScale;
        bool parented;
    } cases[] = {
        {"a root", {}, {}, {1, 1, 1}, false},
        {"under a moved, turned and scaled parent", {3, -1, 7}, {10, 75, -20}, {2, 0.5f, 3}, true},
        {"under a parent scaled to nothing on one axis", {1, 0, 0}, {0, 30, 0}, {0, 1, 1}, true},
    };
    const Vec3 p{4.5f, 1.25f, -2};
    const Quat q = Quat::fromEuler({5, 123, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        SceneObject& parent = e.createObject("parent");
        parent.setPosition(c.parentPosition);
        parent.setEulerAngles(c.parentEuler);
        parent.setLocalScale(c.parentScale);
        // The twins start alike under the same parent; one is moved in two calls, the other in
        // one. For the root case both get no parent, and "parent" stands by unused.
        SceneObject& stepwise = e.createObject("stepwise", c.parented ? &parent : nullptr);
        SceneObject& once = e.createObject("once", c.parented ? &parent : nullptr);
        SceneObject& child = e.createObject("child", &once);
        child.setLocalPosition({0, 0, 1});
        const Vec3 before = child.position();
        // Read after the child's position, so that the change seen later comes from setPose and
        // not from this first read.
        const std::uint64_t version = child.poseVersion();
        stepwise.setPosition(p);
        stepwise.setRotation(q);
        once.setPose(p, q);
        EXPECT_EQ(once.localPosition(), stepwise.localPosition());
        EXPECT_EQ(once.localRotation(), stepwise.localRotation());
        EXPECT_NE(child.poseVersion(), version);
        EXPECT_FALSE(child.position() == before) << "the child follows its moved parent";
        // The child's offset (0, 0, 1) is scaled, turned and then shifted by the pose of the
        // stepwise twin, which ties the subtree of "once" to the two-call result.
        const Vec3 want =
            stepwise.position() + stepwise.rotation().rotate(stepwise.lossyScale() * Vec3{0, 0, 1});
        EXPECT_EQ(child.position(), want);
    }
}

// Angles come back in the range the inputs use, so 270, 300 and 350 must not return as -90, -60
// and -10. The fixed checks pin the conventions: a quarter turn about y takes +z to +x, and
// headings of 10 and 40 degrees lie 30 apart, in degrees and not radians.
TEST(MathTest, EulerRoundTripAndRotation) {
    struct Case {
        Vec3 in;
    };
    for (Case c : {Case{{10, 20, 30}}, Case{{0, 270, 0}}, Case{{45, 0, 350}}, Case{{300, 120, 15}}}) {
        Vec3 out = Quat::fromEuler(c.in).euler();
        EXPECT_NEAR(out.x, c.in.x, 1e-3);
        EXPECT_NEAR(out.y, c.in.y, 1e-3);
        EXPECT_NEAR(out.z, c.in.z, 1e-3);
    }
    Vec3 r = Quat::angleAxis(90, {0, 1, 0}).rotate({0, 0, 1});
    EXPECT_NEAR(r.x, 1, 1e-5);
    EXPECT_NEAR(r.z, 0, 1e-5);
    EXPECT_NEAR(Quat::angle(Quat::fromEuler({0, 10, 0}), Quat::fromEuler({0, 40, 0})), 30, 1e-3);
}

}  // namespace
}  // namespace haulroad
