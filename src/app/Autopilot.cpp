// The autopilot's loop, one frame at a time: read the truck, choose throttle and steering, queue
// them as a player's input for the next frame, and watch the game's journal for the outcome.
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/GameController.h"
#include "core/GameNames.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/UiButton.h"
#include "scenes/TruckDriving.h"

namespace haulroad::app {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kLookAhead = 7;       // metres along the road to the point steered at
constexpr float kCruise = 9;          // metres a second on the open road
constexpr float kArrival = 2.5f;      // metres a second when reaching the last point
constexpr float kBrakingRate = 3.5f;  // metres a second per second the speed plan assumes
constexpr float kFullLock = 0.35f;    // radians of heading error that take full steering

float wrap(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

float headingOf(Quat q) {
    const Vec3 f = q.rotate({0, 0, 1});
    return std::atan2(f.x, f.z);
}

// What a journal entry of kind `game` says about the end of the level, if anything.
bool outcomeOf(const JournalEntry& e, DriveResult& r) {
    if (e.kind != "game") return false;
    if (e.text == "level complete") {
        r.won = true;
        return true;
    }
    static constexpr std::string_view kFailed = "level failed: ";
    if (e.text.rfind(kFailed, 0) == 0) {
        r.why = e.text.substr(kFailed.size());
        return true;
    }
    if (e.text == "time up") {
        r.why = "time up";
        return true;
    }
    return false;
}

}  // namespace

Vec2 Autopilot::toLevel(Vec3 world) const {
    const Vec2 d{world.x - origin_.x, world.z - origin_.y};
    const float c = std::cos(yaw_), s = std::sin(yaw_);
    return {d.x * c - d.y * s, d.x * s + d.y * c};
}

float Autopilot::toLevelHeading(float worldHeading) const {
    return wrap(worldHeading - yaw_);
}

DriveResult Autopilot::drive() {
    Engine& engine = session_.engine();
    DriveResult r;
    SceneObject* truck = engine.findWithTag(tags::Player);
    GameController* controller = engine.findObjectOfType<GameController>();
    if (!truck || !controller) {
        r.why = truck ? "no GameController" : "no truck tagged Player";
        return r;
    }
    // The drive button releases the truck at the level's start, as a tap on it does.
    if (SceneObject* drive = controller->DriveButton.get()) {
        if (UiButton* button = drive->component<UiButton>(); button && drive->activeInHierarchy())
            button->click();
    }
    const double start = engine.time();
    std::size_t seen = engine.journal().entries().size();
    Vec2 last = toLevel(truck->position());
    r.path.push_back(last);
    const float finish =
        level_.points.empty() ? level_.length() : level_.project(level_.points.back().at).along;
    float bestAlong = level_.project(last).along;
    double progressAt = start;
    std::size_t nextPoint = 0;  // the first mission point not yet passed

    for (;;) {
        const auto& entries = engine.journal().entries();
        for (; seen < entries.size(); ++seen) {
            if (outcomeOf(entries[seen], r)) break;
        }
        if (r.won || !r.why.empty()) break;
        const double now = engine.time();
        if (now - start > kMaxSeconds) {
            r.why = "no end within " + std::to_string(static_cast<int>(kMaxSeconds)) + " s";
            break;
        }

        const Vec2 p = toLevel(truck->position());
        r.metres += (p - last).length();
        if ((p - r.path.back()).length() >= 0.5f) r.path.push_back(p);
        last = p;
        const LevelGeometry::Station here = level_.project(p);
        const RigidBody* body = truck->component<RigidBody>();
        const bool held = body && body->isKinematic();
        if (here.along > bestAlong + 0.5f || held) {
            bestAlong = std::max(bestAlong, here.along);
            progressAt = now;
        } else if (now - progressAt > kStuckSeconds) {
            r.why = "stuck";
            break;
        }
        while (nextPoint < level_.points.size() &&
               level_.project(level_.points[nextPoint].at).along < here.along - 1.0f)
            ++nextPoint;

        float throttle = 0, steering = 0;
        if (!held) {
            // Steer at a point of the road a little ahead, or at the last point once it is near.
            const float aimAlong = std::min(here.along + kLookAhead, finish);
            Vec2 aim = level_.pointAt(aimAlong);
            if (finish - here.along < kLookAhead && !level_.points.empty()) aim = level_.points.back().at;
            const Vec2 to = aim - p;
            const float wanted = std::atan2(to.x, to.y);
            const float heading = toLevelHeading(headingOf(truck->rotation()));
            steering = std::clamp(wrap(wanted - heading) / kFullLock, -1.0f, 1.0f);

            // Slow for the last point, where the truck must stop inside the finish.
            const float toEnd = std::max(0.0f, finish - here.along);
            const float target =
                std::min(kCruise, std::sqrt(kArrival * kArrival + 2 * kBrakingRate * toEnd)) *
                (1 - 0.5f * std::fabs(steering));
            const TruckDriving* driving = truck->component<TruckDriving>();
            const float speed = driving ? driving->forwardSpeed() : 0;
            throttle = std::clamp((target - speed) * 0.8f, -1.0f, 1.0f);
        }
        engine.input().queueAxis(TruckDriving::kThrottleAxis, throttle);
        engine.input().queueAxis(TruckDriving::kSteeringAxis, steering);
        engine.runFrame();
    }
    r.seconds = static_cast<float>(engine.time() - start);
    r.at = toLevel(truck->position());
    return r;
}

}  // namespace haulroad::app
