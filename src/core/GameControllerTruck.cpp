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
    if (!frozen) wiring::gameEvent(*this, "truck released");
}

void GameController::showDriveButton(bool on) {
    // Optional wiring: a scene may release the truck by some other control.
    if (SceneObject* button = DriveButton.get()) button->setActive(on);
}

void GameController::holdTruck(const Behaviour& holder) {
    for (const auto& h : truckHolds_) {
        if (h.get() == &holder) return;
    }
    truckHolds_.emplace_back(&holder);
}

bool GameController::endTruckHold(const Behaviour& holder) {
    std::erase_if(truckHolds_, [&](const Ref<const Behaviour>& h) { return h.get() == &holder; });
    return !paused_ && !truckHeld();
}

bool GameController::truckHeld() {
    std::erase_if(truckHolds_, [](const Ref<const Behaviour>& h) { return !h; });
    return !truckHolds_.empty();
}

void GameController::ResetPosition(SceneObject& target) {
    const Vec3 e = target.eulerAngles();
    angles = {e.x, e.y, 0};
    target.setEulerAngles(angles);
}

}  // namespace haulroad
