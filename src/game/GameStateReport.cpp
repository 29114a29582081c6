// The objects a frame reads are collected by one walk over the scene whenever its set of objects
// changed; a frame then visits only those. The rest is read from the controller and the truck.
#include "game/GameStateReport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/GameNames.h"
#include "core/PrefsKeys.h"
#include "frontend/Vehicle.h"
#include "frontend/VehicleSelectionController.h"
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
    // Stays empty until an offer wins. The distance starts at infinity, so the first point at a
    // finite distance is taken, while a NaN distance compares false and is ignored.
    std::optional<Vec3> point;
    float distance = std::numeric_limits<float>::infinity();

    void offer(Vec3 p, Vec3 from) {
        const Vec3 d = p - from;
        const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // Strictly less, so the earlier offer keeps a tie. Seen from the origin, (3,0,4) and
        // (0,0,5) both lie 5 away and the first one offered stays.
        if (dist < distance) {
            distance = dist;
            point = p;
        }
    }
};

// One slot for each kind of point. Distance decides only within a slot; which slot wins is settled
// by the order in reportObjective.
struct Candidates {
    Nearest pickUpStand, pickUpObject, deliveryStand, endPoint, finish;
};

}  // namespace

// Rebuilds the lists of raw pointers, so it has to run before they are used again after the
// scene's objects changed. It takes objects without asking whether they are active, so switching
// one on or off later needs only sortByActivity.
void GameStateReport::collect(const Engine& engine) {
    controllers_.clear();
    garages_.clear();
    trucks_.clear();
    points_.clear();
    engine.forEachObject([&](SceneObject& o) {
        for (const GameController* gc : o.components<GameController>()) controllers_.push_back({&o, gc});
        for (const auto* g : o.components<VehicleSelectionController>()) garages_.push_back({&o, g});
        if (o.tag() == tags::Player)
            trucks_.push_back({&o, o.component<RigidBody>(), o.component<MissionHandler>()});
        const auto* finish = o.tag() == tags::Finish ? o.component<LevelCompleteScript>() : nullptr;
        // One object may be several kinds of point at once. It is stored as a single entry and
        // later offered to the slot of each kind.
        Point p{&o,
                o.component<OnStandtrigger>(),
                o.component<OnEndStandTrigger>(),
                finish,
                MissionHandler::cargoIndexOf(o.tag()).has_value(),
                o.tag() == tags::EndPoint};
        if (p.pickUpStand || p.deliveryStand || p.finish || p.cargo || p.endPoint) points_.push_back(p);
    });
    // The stamps that operator() compares. Storing the activity version here too spares a second
    // sort in the same frame.
    engine_ = &engine;
    sceneVersion_ = engine.sceneVersion();
    activityVersion_ = engine.activityVersion();
    sortByActivity();
}

// Picks from the collected lists without reordering them. The results are mostly pointers into
// those vectors, so they dangle once a vector is refilled; collect therefore ends by calling this.
void GameStateReport::sortByActivity() {
    // The first active one in the scene's order, as a search of the scene finds it.
    activeController_ = nullptr;
    for (const Controller& c : controllers_) {
        if (c.object->activeInHierarchy()) {
            activeController_ = &c;
            break;
        }
    }
    activeGarage_ = nullptr;
    for (const Garage& g : garages_) {
        if (g.object->activeInHierarchy()) {
            activeGarage_ = g.controller;
            break;
        }
    }
    activeTruck_ = nullptr;
    for (const Truck& t : trucks_) {
        if (t.object->activeInHierarchy()) {
            activeTruck_ = &t;
            break;
        }
    }
    activePoints_.clear();
    for (const Point& p : points_) {
        if (p.object->activeInHierarchy()) activePoints_.push_back(&p);
    }
}

namespace {

// The order of the calls is the priority, whatever the distances: with an unspent pick-up stand
// 200 units away and the finish 5 away, the objective is the stand. The caller has already reset
// the view, so when no slot is filled the objective stays None.
void reportObjective(GameStateView& view, const Candidates& c, const MissionHandler* handler) {
    const bool handlerLoads = handler && handler->isActiveAndEnabled();
    auto choose = [&](ObjectiveStep step, const Nearest& n) {
        if (!n.point) return false;
        view.objective = step;
        view.hasNextPoint = true;
        view.nextPoint = *n.point;
        return true;
    };
    if (choose(ObjectiveStep::ToPickUp, c.pickUpStand)) return;
    // A tagged cargo object is only the fallback for a missing pick-up stand, and it counts only
    // while an enabled handler has not yet taken the load. The end point below follows the same
    // pattern for delivery.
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
    // Converting a float that is not finite or does not fit an int is undefined in C++, hence the
    // check and the clamp. 59.9 gives 59 and -0.5 gives 0.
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
    // A stand without a duration counts as finished, which also avoids dividing by zero. With 4
    // seconds of work started at time 10, the progress at time 11 is 0.25.
    const double done =
        view.standSeconds > 0 ? (engine.time() - view.standStartedAt) / view.standSeconds : 1.0;
    view.standProgress = static_cast<float>(std::clamp(done, 0.0, 1.0));
}

// `garage` is the first garage on an active object, as a search of the scene finds it.
void reportGarage(const VehicleSelectionController* garage, GameStateView& view) {
    view.garage = {};
    const Vehicle* truck = garage && garage->isActiveAndEnabled() ? garage->vehicleOnShow() : nullptr;
    if (!truck) return;
    view.garage.shown = true;
    view.garage.truck = garage->truckOnShow();
    view.garage.name = truck->truckName;
    // A saved price of zero or less marks the truck as owned and is shown as 0; 500 is shown as
    // 500, not owned.
    const std::int32_t price = truck->savedPrice();
    view.garage.price = std::max(0, price);
    view.garage.owned = price <= 0;
}

}  // namespace

void GameStateReport::operator()(Engine& engine, GameStateView& view) {
    // Must come before the activity check and every use of the cached pointers, which belong to
    // the engine and scene version they were collected from.
    if (engine_ != &engine || sceneVersion_ != engine.sceneVersion()) collect(engine);
    if (activityVersion_ != engine.activityVersion()) {
        activityVersion_ = engine.activityVersion();
        sortByActivity();
    }
    const GameController* gc = activeController_ ? activeController_->controller : nullptr;
    const Truck* truck = activeTruck_;
    view.hasTruck = truck != nullptr;
    view.truckPosition = truck ? truck->object->position() : Vec3{};
    view.truckSpeed = 0;
    view.truckFree = false;
    if (const RigidBody* body = truck ? truck->body : nullptr) {
        const Vec3 v = body->velocity();
        // Height is left out, so falling or bouncing adds no speed: a velocity of (3, 7, 4)
        // reports 5.
        view.truckSpeed = std::sqrt(v.x * v.x + v.z * v.z);
        view.truckFree = !body->isKinematic();
    }
    view.paused = gc && gc->isPaused();
    reportCountdown(view, gc);
    reportStand(engine, view);
    view.objective = ObjectiveStep::None;
    view.hasNextPoint = false;
    // Once the outcome is no longer Open, as when the finish sets it to Won, no next point is
    // shown.
    if (gc && truck && view.outcome == LevelOutcome::Open) {
        const Vec3 from = truck->object->position();
        Candidates c;
        for (const Point* point : activePoints_) {
            const Point& p = *point;
            const Vec3 at = p.object->position();
            // The cached list covers only the object's own activity. Whether the component is
            // enabled or already spent is asked in each frame.
            if (p.pickUpStand && p.pickUpStand->isActiveAndEnabled() && !p.pickUpStand->spent())
                c.pickUpStand.offer(at, from);
            if (p.deliveryStand && p.deliveryStand->isActiveAndEnabled() && !p.deliveryStand->spent())
                c.deliveryStand.offer(at, from);
            if (p.finish && p.finish->isActiveAndEnabled() && !p.finish->spent()) c.finish.offer(at, from);
            // Offered without a condition, because reportObjective asks the handler whether these
            // points still count.
            if (p.cargo) c.pickUpObject.offer(at, from);
            if (p.endPoint) c.endPoint.offer(at, from);
        }
        reportObjective(view, c, truck->handler);
    }
    reportGarage(activeGarage_, view);
    // The manager is one static instance for the whole process, so its balance is taken only when
    // it belongs to this engine. Otherwise the view keeps the coins it had.
    if (GameManager* manager = GameManager::_instance.get(); manager && &manager->engine() == &engine)
        view.coins = manager->Coins();
    if (engine.hasServices()) {
        PrefsStore& prefs = engine.services().prefs;
        // Read again on first use, for a different store, or when the store's change count has
        // moved.
        if (!soundKnown_ || prefs_ != &prefs || prefsChanges_ != prefs.changes()) {
            // A stored 1 means the sound is off; any other value means on.
            soundOn_ = PrefsKeys::sound.read(prefs) != 1;
            soundKnown_ = true;
            prefs_ = &prefs;
            prefsChanges_ = prefs.changes();
        }
        view.soundOn = soundOn_;
    }
}

}  // namespace haulroad
