// A truck held by a stand or a cargo load stays held through "Pause" and "Resume" (the drive
// button) until the holder's own release; a pause still running then keeps it until "Resume".
#include <gtest/gtest.h>

#include <ostream>

#include "GameplayWorld.h"
#include "missions/MissionHandler.h"
#include "missions/OnEndStandTrigger.h"
#include "missions/OnStandtrigger.h"

namespace haulroad {
namespace {

// One way of holding the truck paired with one sequence of button presses. Both strings are
// matched by exact text: an unknown holder falls through to the cargo load, and any player text
// but "resume" starts with a pause.
struct HoldCase {
    const char* holder;  // "pick-up stand", "delivery stand" or "cargo load"
    const char* player;  // what the player presses during the hold
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HoldCase. It names the failing parameter in words.
void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << c.holder << ", " << c.player;
}

class TruckHoldTest : public test::GameplayScene, public ::testing::WithParamInterface<HoldCase> {
  protected:
    TruckHoldTest() {
        SceneObject& volume = engine.createObject("Volume");
        volume.setPosition({100, 0, 0});  // the hooks are driven by hand
        volumeCollider = volume.addComponent<Collider>();
        volumeCollider->setTrigger(true);
        // Held as a std::string so that == compares the text; two const char pointers would
        // compare addresses.
        const std::string holder = GetParam().holder;
        if (holder == "pick-up stand") {
            volume.setTag("wood");
            pickup = volume.addComponent<OnStandtrigger>();
        } else if (holder == "delivery stand") {
            volume.setTag("wood");
            delivery = volume.addComponent<OnEndStandTrigger>();
        } else {
            volume.setTag("Wood");
            engine.createObject("Revealed", &volume).setActive(false);
            handler = truck->addComponent<MissionHandler>();
        }
        // Lets the new component start before a test calls its trigger hook directly.
        engine.runFrame();
    }

    // The stands sit on the volume and are told of the truck, while the handler sits on the truck
    // and is told of the volume, hence the swapped collider. Just one of the three pointers is set
    // per case.
    void driveIn() {
        if (pickup) pickup->onTriggerEntered(*truckCollider);
        if (delivery) delivery->onTriggerEntered(*truckCollider);
        if (handler) handler->onTriggerEntered(*volumeCollider);
    }
    // Length of the hold, counted from driveIn. It must stay above 2 s, since the test has used up
    // that much before it runs out the rest.
    double holdSeconds() const { return handler ? 4.5 : 8.0; }
    void press(const char* command) { controller->GenericFuntctionGameController(command); }

    Collider* volumeCollider = nullptr;
    OnStandtrigger* pickup = nullptr;
    OnEndStandTrigger* delivery = nullptr;
    MissionHandler* handler = nullptr;
};

TEST_P(TruckHoldTest, TheHolderReleasesTheTruckNotTheDriveButton) {
    const std::string player = GetParam().player;
    driveIn();
    ASSERT_TRUE(body->isKinematic());
    runSeconds(1);
    press(player == "resume" ? "Resume" : "Pause");
    runSeconds(1);
    if (player == "pause, resume") press("Resume");
    EXPECT_TRUE(body->isKinematic()) << "still held";
    // For a stand 1 + 1 + 6.1 = 8.1 s have now passed against a hold of 8; for the cargo load 1 +
    // 1 + 2.6 = 4.6 s against 4.5.
    runSeconds(holdSeconds() - 2 + 0.1);  // just past the holder's release
    if (player == "pause, resume after the release") {
        EXPECT_TRUE(body->isKinematic()) << "the pause keeps the truck";
        press("Resume");
    }
    EXPECT_FALSE(body->isKinematic()) << "released";
    // With the truck free, a pause and resume must end with it free again; a hold still on record
    // would show up here as a truck that stays kinematic.
    press("Pause");
    press("Resume");
    EXPECT_FALSE(body->isKinematic()) << "a spent hold keeps nothing";
}

INSTANTIATE_TEST_SUITE_P(Holders, TruckHoldTest,
                         ::testing::ValuesIn(std::vector<HoldCase>{
                             {"pick-up stand", "resume"},
                             {"pick-up stand", "pause, resume"},
                             {"pick-up stand", "pause, resume after the release"},
                             {"delivery stand", "resume"},
                             {"delivery stand", "pause, resume"},
                             {"delivery stand", "pause, resume after the release"},
                             {"cargo load", "resume"},
                             {"cargo load", "pause, resume"},
                             {"cargo load", "pause, resume after the release"},
                         }));

}  // namespace
}  // namespace haulroad
