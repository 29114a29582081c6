// The water scroll, the arrow strips and the wheels: offsets against game time, the reset on
// disable, and the wheel standing still at time scale 0.
#include <gtest/gtest.h>

#include "DressingFixture.h"
#include "dressing/ChangeOffsetSideArrows.h"
#include "dressing/WaterMover.h"
#include "dressing/WheelRotation.h"
#include "platform/engine/Renderer.h"

namespace haulroad::test {
namespace {

using TextureScrollTest = DressingTest;

void expectOffset(const Material& m, const std::string& property, Vec2 want) {
    const Vec2 got = m.textureOffset(property);
    EXPECT_NEAR(got.x, want.x, 1e-4) << property;
    EXPECT_NEAR(got.y, want.y, 1e-4) << property;
}

TEST_F(TextureScrollTest, WaterScrollsItsSharedMaterialAndResetsItWhenDisabled) {
    auto water = std::make_shared<Material>("water");
    SceneObject& pond = engine.createObject("Pond");
    pond.addComponent<Renderer>()->sharedMaterial = water;
    auto* mover = pond.addComponent<WaterMover>();
    SceneObject& other = engine.createObject("OtherPond");
    other.addComponent<Renderer>()->sharedMaterial = water;

    runUntil(2.5);
    expectOffset(*water, "_MainTex", {2.5f, 0});
    expectOffset(*water, "_DetailAlbedoMap", {5, 0});
    EXPECT_FALSE(other.component<Renderer>()->hasOwnMaterial()) << "both ponds draw the one material";

    mover->setEnabled(false);
    expectOffset(*water, "_MainTex", {0, 0});
    expectOffset(*water, "_DetailAlbedoMap", {0, 0});
    engine.runFrames(30);
    expectOffset(*water, "_MainTex", {0, 0});

    // Enabled again it goes on from what it had gathered, not from 0.
    mover->setEnabled(true);
    engine.runFrame();
    expectOffset(*water, "_MainTex", {2.5f + 1 / 60.0f, 0});
}

TEST_F(TextureScrollTest, WaterFollowsGameTimeAndItsOwnRateAndProperties) {
    auto water = std::make_shared<Material>("water");
    SceneObject& pond = engine.createObject("Pond");
    pond.addComponent<Renderer>()->sharedMaterial = water;
    auto* mover = pond.addComponent<WaterMover>();
    mover->uvAnimationRate = {0.5f, -1};
    mover->textureName = "_Ripples";
    mover->textureName2 = "_Foam";
    engine.runFrames(60);
    engine.setTimeScale(0);
    engine.runFrames(60);
    expectOffset(*water, "_Ripples", {0.5f, -1});
    expectOffset(*water, "_Foam", {1, -2});
    EXPECT_FALSE(water->hasProperty("_MainTex"));

    SceneObject& dry = engine.createObject("Dry");
    dry.addComponent<WaterMover>();
    engine.setTimeScale(1);
    engine.runFrame();
    EXPECT_TRUE(engine.journal().contains("log", "a Renderer is missing"));
}

TEST_F(TextureScrollTest, ArrowsScrollTheirOwnCopyFromTheGameClock) {
    auto arrows = std::make_shared<Material>("arrows");
    SceneObject& strip = engine.createObject("Arrows");
    auto* renderer = strip.addComponent<Renderer>();
    renderer->sharedMaterial = arrows;
    strip.addComponent<ChangeOffsetSideArrows>();
    runUntil(3);
    expectOffset(*renderer->material(), "_MainTex", {-6, 0});
    expectOffset(*arrows, "_MainTex", {0, 0});

    // A strip that starts late shows the same phase: the offset is the clock's, not a sum.
    SceneObject& late = engine.createObject("LateArrows");
    auto* lateRenderer = late.addComponent<Renderer>();
    lateRenderer->sharedMaterial = arrows;
    late.addComponent<ChangeOffsetSideArrows>();
    runUntil(4);
    expectOffset(*lateRenderer->material(), "_MainTex", {-8, 0});
}

TEST_F(TextureScrollTest, WheelsTurnAFixedStepAndStandStillAtTimeScaleZero) {
    SceneObject& wheel = engine.createObject("Wheel");
    auto* spin = wheel.addComponent<WheelRotation>();
    spin->speed = 99;  // the scene's value is replaced at start
    engine.runFrame();
    EXPECT_FLOAT_EQ(spin->speed, 1 / 60.0f);
    const float step = 500 / 60.0f;
    const Quat one = Quat::angleAxis(step, {1, 0, 0});
    Quat want = one;  // the start frame turned once already
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(Quat::angle(wheel.localRotation(), want), 0, 0.2)
            << "frame " << k;  // acos is coarse near 0
        engine.runFrame();
        want = want * one;
    }
    // A new step (a script may set the speed) turns by the new angle from the next frame on.
    spin->speed = 2 / 60.0f;
    const Quat before = wheel.localRotation();
    engine.runFrame();
    EXPECT_EQ(wheel.localRotation(), (before * Quat::angleAxis(1000 / 60.0f, {1, 0, 0})).normalized());
    const Quat held = wheel.localRotation();
    engine.setTimeScale(0);
    engine.runFrames(10);
    EXPECT_EQ(wheel.localRotation(), held);
    spin->wheelrotate();
    EXPECT_EQ(wheel.localRotation(), held);
}

}  // namespace
}  // namespace haulroad::test
