// The showroom viewpoint camera; see StoreCamera.h.
#include "cameras/StoreCamera.h"

#include <cmath>
#include <string>

#include "platform/engine/TypeInfo.h"

namespace haulroad {
namespace {

// The signed difference from `from` to `to` in degrees, in (-180, 180].
float deltaAngle(float from, float to) {
    // fmod keeps the sign of its first argument and stays within 360 either way, so one correction
    // is enough: from 350 to 10 gives -340, which becomes 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// Turns `from` towards `to` by at most `step` degrees, the short way round.
float moveTowardsAngle(float from, float to, float step) {
    const float d = deltaAngle(from, to);
    // The result is not wrapped: going from 350 to 10 with a large enough step returns 370, the
    // same heading as 10.
    if (std::fabs(d) <= step) return from + d;
    return from + (d > 0 ? step : -step);
}

}  // namespace

void StoreCamera::describe(TypeBuilder<StoreCamera>& t) {
    t.field("target", &StoreCamera::target);
    t.field("distance", &StoreCamera::distance, FieldRange::nonNegative());
    t.field("targets", &StoreCamera::targets);
    t.field("i", &StoreCamera::i);
    t.operation("Next", &StoreCamera::Next);
    t.operation("Prev", &StoreCamera::Prev);
}

// Written so that no stored index can overflow: the wrap is tested before the step.
void StoreCamera::Next() {
    i = i >= kViewpoints - 1 ? 0 : i + 1;
}

void StoreCamera::Prev() {
    // A negative index also lands on the last viewpoint, 4; one above 4 just steps down by one.
    i = i <= 0 ? kViewpoints - 1 : i - 1;
}

// Re-reads the viewpoint at `i` each frame, so a change by Next or Prev redirects a glide already
// under way.
void StoreCamera::onUpdate() {
    SceneObject* view = i >= 0 && static_cast<std::size_t>(i) < targets.size()
                            ? targets[static_cast<std::size_t>(i)].get()
                            : nullptr;
    if (!view) {
        // Logs once per run of frames without a viewpoint; finding one again rearms the message.
        if (!reportedMissing_)
            log("StoreCamera on '" + object().name() + "': no viewpoint " + std::to_string(i) +
                " in targets (" + std::to_string(targets.size()) + " given); the camera stays where it is.");
        reportedMissing_ = true;
        return;
    }
    reportedMissing_ = false;
    target.reset(view);
    SceneObject& self = object();
    const Vec3 goal = view->position();
    distance = Vec3::distance(self.position(), goal);
    const float angle = Quat::angle(self.rotation(), view->rotation());
    // Each step is a share of what remains, so the glide alone would creep towards the goal; these
    // thresholds end it.
    if (distance <= 0.01f && angle <= 0.1f) {
        self.setRotation(view->rotation());
        self.setPosition(goal);
        return;
    }
    const float dt = engine().deltaTime();
    // At a distance of 2 and a frame of 0.02 s the step is 0.16, or 8% of the way.
    const float step = dt * distance * 4;
    // The comparison also covers a distance of 0 with rotation still to do: the step is then 0
    // too, and the division is not reached.
    self.setPosition(distance <= step ? goal
                                      : self.position() + (goal - self.position()) * (step / distance));
    const float turn = angle * dt * 40;
    const Vec3 now = self.eulerAngles();
    const Vec3 want = view->eulerAngles();
    self.setEulerAngles({moveTowardsAngle(now.x, want.x, turn), moveTowardsAngle(now.y, want.y, turn),
                         moveTowardsAngle(now.z, want.z, turn)});
}

}  // namespace haulroad
