// The truck's freeze and release: the start-of-level freeze, the pause, and the holds of the
// stands and cargo loads that keep the truck through a pause and resume.
#include "core/GameController.h"

#include "core/Wiring.h"
#include "platform/engine/RigidBody.h"

namespace haulroad {

void GameController::freezeTruck(bool frozen) {
    SceneObject* truck = Trucks.get();
    RigidBody* body = truck ? truck->component<RigidBody>() : nullptr;
    if (!body) {
        wiring::reportMissing(*this, "the rigid body of Trucks",
                              frozen ? "freezing the truck" : "releasing the truck");
        return;
    }
    body->setKinematic(frozen);
}

void GameController::ResetPosition(SceneObject& target) {
    const Vec3 e = target.eulerAngles();
    angles = {e.x, e.y, 0};
    target.setEulerAngles(angles);
}

}  // namespace haulroad
