// Water trigger volume: fails the level 1 second after the truck falls in.
#include "missions/WaterCollision.h"

#include "core/Wiring.h"

#include "core/GameController.h"
#include "core/GameNames.h"
#include "missions/LevelFailedScript.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

void WaterCollision::describe(TypeBuilder<WaterCollision>& t) {
    t.field("obj", &WaterCollision::obj);
    t.operation("LevelFailedFun", &WaterCollision::LevelFailedFun);
}

void WaterCollision::onStarted() {
    // The flag is static and the failures clear it, so it is raised again here; left false, a fall
    // would be recorded but would not fail the level.
    LevelFailedScript::flag = true;
    obj.reset(findObjectOfType<GameController>());
}

void WaterCollision::onTriggerEntered(Collider& other) {
    const SceneObject& entering = other.object();
    log(entering.tag());
    log(LevelFailedScript::flag ? "True" : "False");
    if (entering.tag() != tags::Player) return;
    GameStateView& view = engine().gameStateToFill();
    // Only the first entry sets the frame, and it is recorded even when the flag is already down.
    if (!view.truckInWater) {
        view.truckInWater = true;
        view.waterEnteredFrame = engine().frameCount();
    }
    // A cleared flag means a failure was already claimed, as TimeCounter does when time runs out.
    // Clearing it below also keeps a second entry during the 1 s delay from scheduling another
    // call.
    if (!LevelFailedScript::flag) return;
    LevelFailedScript::flag = false;
    view.outcome = LevelOutcome::Failed;
    view.failure = FailureCause::Water;
    wiring::gameEvent(*this, "level failed: water");
    scheduleCall("LevelFailedFun", 1.0f);
}

void WaterCollision::LevelFailedFun() {
    LevelFailedScript::showFailure(*this, obj);
}

}  // namespace haulroad
