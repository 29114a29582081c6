// The orbit camera; see CameraMove.h.
#include "cameras/CameraMove.h"

#include "core/GameNames.h"
#include "platform/engine/Camera.h"
#include "platform/engine/FloatBits.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {
namespace {

// Clamp that stays defined when a scene gives the limits the wrong way round: min wins.
float clampTo(float v, float lo, float hi) {
    // The upper limit goes first so that the lower one has the last word. With lo 80 and hi 10, a
    // value of 50 becomes 10 and then 80.
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return v;
}

}  // namespace

// Being a member, this can hand out pointers to the private angles and finger distances as well,
// so they can be reached by name like the public settings.
void CameraMove::describe(TypeBuilder<CameraMove>& t) {
    t.field("target", &CameraMove::target);
    t.field("distance", &CameraMove::distance, FieldRange::nonNegative());
    t.field("cameraSpeed", &CameraMove::cameraSpeed);
    t.field("xSpeed", &CameraMove::xSpeed);
    t.field("ySpeed", &CameraMove::ySpeed);
    t.field("pinchSpeed", &CameraMove::pinchSpeed, FieldRange::nonNegative());
    t.field("lastDist", &CameraMove::lastDist);
    t.field("curDist", &CameraMove::curDist);
    t.field("yMinLimit", &CameraMove::yMinLimit);
    t.field("yMaxLimit", &CameraMove::yMaxLimit);
    t.field("xLimMin", &CameraMove::xLimMin);
    t.field("xLimMax", &CameraMove::xLimMax);
    t.field("minDistance", &CameraMove::minDistance, FieldRange::nonNegative());
    t.field("maxDistance", &CameraMove::maxDistance, FieldRange::nonNegative());
    t.field("x", &CameraMove::x);
    t.field("y", &CameraMove::y);
    t.field("canDrag", &CameraMove::canDrag);
    t.field("isGarage", &CameraMove::isGarage);
    t.field("newXValue", &CameraMove::newXValue);
    t.field("yOffset", &CameraMove::yOffset);
}

float CameraMove::ClampAngle(float angle, float min, float max) {
    // At most one turn is added or taken off. With limits 10 and 80, 370 becomes 10 and stays,
    // while 800 becomes 440 and ends at 80.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return clampTo(angle, min, max);
}

void CameraMove::onStarted() {
    startRoutine(Start());
}

Routine CameraMove::Start() {
    const Vec3 angles = object().eulerAngles();
    // The names cross over: azimuth x is the turn about the vertical y axis, and elevation y the
    // tilt about the x axis.
    x = angles.y;
    y = angles.x;
    if (auto* body = object().component<RigidBody>()) body->setFreezeRotation(true);
    co_await WaitSeconds{0.3f};
    if (!isGarage) {
        SceneObject* player = engine().findWithTag(tags::Player);
        if (!player)
            log("CameraMove on '" + object().name() + "': no object tagged \"" + tags::Player +
                "\"; the camera has no target.");
        target.reset(player);
    }
    // Replaces the azimuth taken at the start and any drag made during the delay, in the garage
    // too.
    x = newXValue;
}

void CameraMove::onUpdate() {
    static const InputAxis wheel(Input::kScrollWheel), mouseX(Input::kMouseX), mouseY(Input::kMouseY);
    SceneObject* aim = target.get();
    // Wheel and touches are ignored as well here, so no input piles up while the camera is held.
    if (!canDrag || !aim || !object().component<Camera>()) return;
    const Input& input = engine().input();

    // Wheel zoom, by a share of the radius so that it feels the same near and far.
    distance += input.axis(wheel) * distance;
    distance = clampTo(distance, minDistance, maxDistance);

    const int touches = input.touchCount();
    if (touches == 1 && input.touch(0).phase == TouchPhase::Moved) {
        touch = input.touch(0);
        // With xSpeed 175 a drag of 10 pixels turns 10 x 175 x 0.02 = 35 degrees. The elevation
        // has the opposite sign, so a positive vertical delta lowers it.
        x += touch.deltaPosition.x * xSpeed * 0.02f;
        y -= touch.deltaPosition.y * ySpeed * 0.02f;
    }
    if (touches > 1) {
        const Touch a = input.touch(0);
        const Touch b = input.touch(1);
        if (a.phase == TouchPhase::Moved || b.phase == TouchPhase::Moved) {
            curDist = (a.position - b.position).length();
            // A length has no sign, so the direction comes from comparing curDist with lastDist.
            // At pinchSpeed 0.5, fingers going from 100 to 110 pixels apart add 10 x 0.5 / 10 =
            // 0.5 to the radius.
            const float moved = (a.deltaPosition - b.deltaPosition).length();
            // Spreading moves the camera away, closing brings it nearer; left unclamped until the
            // wheel step of the next frame.
            distance += curDist > lastDist ? moved * pinchSpeed / 10 : moved * pinchSpeed / -10;
            lastDist = curDist;
        }
    }
    if (touches == 2) {
        x += input.axis(mouseX) * xSpeed * 0.02f;
        y -= input.axis(mouseY) * ySpeed * 0.02f;
    }
    y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));

    // wantedKnown_ forces the first calculation, since the angles could happen to equal the
    // initial zeros.
    if (!wantedKnown_ || floatBits(y) != floatBits(wantedY_) || floatBits(x) != floatBits(wantedX_)) {
        wanted_ = Quat::fromEuler({y, x, 0});
        wantedY_ = y;
        wantedX_ = x;
        wantedKnown_ = true;
    }
    const Quat wanted = wanted_;
    const Vec3 centre = aim->position() + Vec3{0, yOffset, 0};
    // The camera sits behind the centre along its own view axis. With both angles 0 and distance
    // 1.5 that is 1.5 units towards negative z.
    const Vec3 goal = wanted.rotate({0, 0, -distance}) + centre;
    // cameraSpeed is a whole number, so the factor is either 0 or 1. The default 5 puts the camera
    // on the goal at once, while 0 or less holds its position but still lets it rotate.
    const float t = clamp01(static_cast<float>(cameraSpeed));
    const Vec3 from = object().position();
    object().setPosition(from + (goal - from) * t);
    object().setRotation(wanted);
}

}  // namespace haulroad
