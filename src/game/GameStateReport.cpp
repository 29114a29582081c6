// One walk over the scene a frame finds what the objective points at; the rest is read from the
// controller and the truck.
#include "game/GameStateReport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/GameNames.h"
#include "core/PrefsKeys.h"
#include "missions/LevelCompleteScript.h"
#include "missions/MissionHandler.h"
#include "missions/OnEndStandTrigger.h"
#include "missions/OnStandtrigger.h"
#include "missions/TimeCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RigidBody.h"
#include "platform/services/Services.h"

namespace haulroad {
namespace {

/// The nearest of the points offered for one objective step.
struct Nearest {
    std::optional<Vec3> point;
    float distance = std::numeric_limits<float>::infinity();

    void offer(Vec3 p, Vec3 from) {
        const Vec3 d = p - from;
        const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (dist < distance) {
            distance = dist;
            point = p;
        }
    }
};

struct Candidates {
    Nearest pickUpStand, pickUpObject, deliveryStand, endPoint, finish;
};

Candidates findCandidates(const Engine& engine, Vec3 truck) {
    Candidates c;
    engine.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        const Vec3 at = o.position();
        if (const auto* s = o.component<OnStandtrigger>(); s && s->isActiveAndEnabled() && !s->spent())
            c.pickUpStand.offer(at, truck);
        if (const auto* s = o.component<OnEndStandTrigger>(); s && s->isActiveAndEnabled() && !s->spent())
            c.deliveryStand.offer(at, truck);
        if (const auto* s = o.component<LevelCompleteScript>();
            s && s->isActiveAndEnabled() && !s->spent() && o.tag() == tags::Finish)
            c.finish.offer(at, truck);
        if (MissionHandler::cargoIndexOf(o.tag())) c.pickUpObject.offer(at, truck);
        if (o.tag() == tags::EndPoint) c.endPoint.offer(at, truck);
    });
    return c;
}

void reportObjective(const Engine& engine, GameStateView& view, const SceneObject* truck) {
    view.objective = ObjectiveStep::None;
    view.hasNextPoint = false;
    if (view.outcome != LevelOutcome::Open || !truck) return;
    const Candidates c = findCandidates(engine, truck->position());
    const MissionHandler* handler = truck->component<MissionHandler>();
    const bool handlerLoads = handler && handler->isActiveAndEnabled();
    auto choose = [&](ObjectiveStep step, const Nearest& n) {
        if (!n.point) return false;
        view.objective = step;
        view.hasNextPoint = true;
        view.nextPoint = *n.point;
        return true;
    };
    if (choose(ObjectiveStep::ToPickUp, c.pickUpStand)) return;
    if (handlerLoads && !handler->pickUpTaken() && choose(ObjectiveStep::ToPickUp, c.pickUpObject)) return;
    if (choose(ObjectiveStep::ToDelivery, c.deliveryStand)) return;
    if (handlerLoads && !handler->endPointTaken() && choose(ObjectiveStep::ToDelivery, c.endPoint)) return;
    choose(ObjectiveStep::ToFinish, c.finish);
}

void reportCountdown(GameStateView& view, const GameController* gc) {
    view.countdown = {};
    // The view reads the countdown's own fields, beyond what core's Countdown offers.
    const auto* timer = gc ? dynamic_cast<const TimeCounter*>(gc->timerobj.get()) : nullptr;
    if (!timer || !timer->isActiveAndEnabled()) return;
    auto whole = [](float v) {
        if (!std::isfinite(v)) return 0;
        return static_cast<int>(std::clamp(v, 0.0f, 1.0e6f));
    };
    view.countdown.shown = true;
    view.countdown.minutes = whole(timer->Minutes);
    view.countdown.seconds = whole(timer->Seconds);
    view.countdown.running = timer->check && timer->isTicking() && !timer->isStoppedForGood();
}

void reportStand(const Engine& engine, GameStateView& view) {
    if (view.standWork == StandWork::None) {
        view.standProgress = 0;
        return;
    }
    const double done =
        view.standSeconds > 0 ? (engine.time() - view.standStartedAt) / view.standSeconds : 1.0;
    view.standProgress = static_cast<float>(std::clamp(done, 0.0, 1.0));
}

}  // namespace

void reportGameState(Engine& engine, GameStateView& view) {
    const GameController* gc = engine.findObjectOfType<GameController>();
    SceneObject* truck = engine.findWithTag(tags::Player);
    view.hasTruck = truck != nullptr;
    view.truckPosition = truck ? truck->position() : Vec3{};
    view.truckSpeed = 0;
    view.truckFree = false;
    if (const RigidBody* body = truck ? truck->component<RigidBody>() : nullptr) {
        const Vec3 v = body->velocity();
        view.truckSpeed = std::sqrt(v.x * v.x + v.z * v.z);
        view.truckFree = !body->isKinematic();
    }
    view.paused = gc && gc->isPaused();
    reportCountdown(view, gc);
    reportStand(engine, view);
    reportObjective(engine, view, gc ? truck : nullptr);
    if (GameManager* manager = GameManager::_instance.get(); manager && &manager->engine() == &engine)
        view.coins = manager->Coins();
    if (engine.hasServices()) view.soundOn = PrefsKeys::sound.read(engine.services().prefs) != 1;
}

}  // namespace haulroad
