// The truck controller on a real physics world: throttle, brake, reverse, steering and grip, and
// never a move while the logic holds the truck frozen.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Collider.h"
#include "platform/engine/RigidBody.h"
#include "scenes/TruckDriving.h"
#include "support/TestWorld.h"

namespace haulroad {
namespace {

class TruckDrivingTest : public test::TestWorld {
  protected:
    void SetUp() override {
        truck = &engine.createObject("Truck");
        truck->setTag("Player");
        body = truck->addComponent<RigidBody>();
        body->setFreezeRotation(true);
        truck->addComponent<Collider>()->setBox({2, 1, 4});
        driving = truck->addComponent<TruckDriving>();
        engine.runFrame();
    }
    // Runs `seconds` of frames with the two axes held.
    void drive(float seconds, float vertical, float horizontal = 0) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) {
            engine.input().queueAxis(TruckDriving::kThrottleAxis, vertical);
            engine.input().queueAxis(TruckDriving::kSteeringAxis, horizontal);
            engine.runFrame();
        }
    }
    float yaw() const { return truck->eulerAngles().y; }

    SceneObject* truck = nullptr;
    RigidBody* body = nullptr;
    TruckDriving* driving = nullptr;
};

TEST_F(TruckDrivingTest, ThrottleGainsSpeedUpToTheTopAndMovesTheTruckForward) {
    drive(1, 1);
    EXPECT_NEAR(driving->forwardSpeed(), driving->acceleration, 0.2f);
    drive(10, 1);
    EXPECT_FLOAT_EQ(driving->forwardSpeed(), driving->topSpeed);
    EXPECT_GT(truck->position().z, 50);
    EXPECT_NEAR(truck->position().x, 0, 1e-3);
}

TEST_F(TruckDrivingTest, BrakeStopsFirstThenReversesToTheReverseLimit) {
    drive(2, 1);
    drive(0.5f, -1);
    EXPECT_GT(driving->forwardSpeed(), 0);  // still braking, not yet backwards
    drive(1, -1);
    drive(10, -1);
    EXPECT_FLOAT_EQ(driving->forwardSpeed(), -driving->reverseSpeed);
}

TEST_F(TruckDrivingTest, CoastingSlowsToAStandstillAndStays) {
    drive(2, 1);
    drive(10, 0);
    EXPECT_EQ(driving->forwardSpeed(), 0);
    const Vec3 p = truck->position();
    drive(1, 0);
    EXPECT_EQ(truck->position(), p);
}

TEST_F(TruckDrivingTest, SteeringTurnsOnlyWhenMovingAndTheOtherWayInReverse) {
    drive(1, 0, 1);
    EXPECT_NEAR(yaw(), 0, 1e-3);  // standing still: the wheels turn, the truck does not
    drive(2, 1);
    drive(1, 1, 1);
    const float right = yaw();
    EXPECT_GT(right, 10);
    EXPECT_LT(right, 90);
    EXPECT_GT(truck->position().x, 0);  // a right turn heads to +x
    drive(4, -1);                       // brake and reverse
    const float before = yaw();
    drive(0.5f, -1, 1);
    EXPECT_LT(yaw(), before);  // reversing with right lock swings the nose left
}

// The turn at full lock narrows as the truck gets faster: at top speed it is the high-speed rate.
TEST_F(TruckDrivingTest, FullLockTurnsLessTheFasterTheTruckGoes) {
    const struct {
        float speed, atMost, atLeast;  // degrees a second
    } cases[] = {
        {0, 0, 0},  // standing, it does not turn
        {driving->fullSteerSpeed, driving->steerRate, 0.8f * driving->steerRate},
        {driving->topSpeed / 2, 0.8f * driving->steerRate, driving->highSpeedSteerRate},
        {driving->topSpeed, driving->highSpeedSteerRate, driving->highSpeedSteerRate},
        {2 * driving->topSpeed, driving->highSpeedSteerRate, driving->highSpeedSteerRate},
        {-driving->reverseSpeed, driving->steerRate, driving->highSpeedSteerRate},
    };
    float last = 1e9f;
    for (const auto& c : cases) {
        const float rate = driving->fullLockRate(c.speed);
        EXPECT_LE(rate, c.atMost + 1e-4f) << c.speed << " m/s";
        EXPECT_GE(rate, c.atLeast - 1e-4f) << c.speed << " m/s";
        if (c.speed >= driving->fullSteerSpeed) {
            EXPECT_LE(rate, last) << c.speed << " m/s";
            last = rate;
        }
    }
}

// A key held for under a second at speed, then the other key as long, moves the truck over by
// about a lane and leaves it heading straight on: the wheel builds up and comes back at its pace.
TEST_F(TruckDrivingTest, AHeldKeyBuildsUpTheLockAndChangesLanes) {
    drive(5, 1);
    const float speed = driving->forwardSpeed();
    ASSERT_GT(speed, 10);
    drive(0.1f, 1, 1);
    EXPECT_LT(driving->steering(), 0.5f) << "the lock is full at once";
    EXPECT_LT(yaw(), driving->fullLockRate(speed) * 0.1f * 0.5f);
    const float x0 = truck->position().x;
    drive(0.7f, 1, 1);
    drive(0.8f, 1, -1);
    drive(0.3f, 1);
    const float shift = truck->position().x - x0;
    EXPECT_GT(shift, 1.0f);
    EXPECT_LT(shift, 4.0f) << "a short hold crosses the road";
    const float heading = yaw() > 180 ? yaw() - 360 : yaw();
    EXPECT_NEAR(heading, 0, 6);
    EXPECT_NEAR(driving->steering(), 0, 1e-6);  // back in the middle once let go
}

TEST_F(TruckDrivingTest, AFrozenTruckIsNeverMoved) {
    body->setKinematic(true);
    const Vec3 p = truck->position();
    drive(2, 1, 1);
    EXPECT_EQ(truck->position(), p);
    EXPECT_EQ(yaw(), 0);
    EXPECT_EQ(driving->forwardSpeed(), 0);
    body->setKinematic(false);  // released: it starts from rest
    drive(1.0f / 60, 1);
    EXPECT_LT(driving->forwardSpeed(), 0.2f);
}

TEST_F(TruckDrivingTest, AxesOutOfRangeAreClampedAndNotANumberIsReleased) {
    drive(1, 50);
    EXPECT_NEAR(driving->forwardSpeed(), driving->acceleration, 0.2f);
    drive(20, NAN);
    EXPECT_EQ(driving->forwardSpeed(), 0);
}

}  // namespace
}  // namespace haulroad
