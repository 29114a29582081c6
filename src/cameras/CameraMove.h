// The orbit camera: circles its target at a distance, turned by one finger, zoomed by a pinch or the
// scroll wheel, its elevation held between two limits. In the gameplay scene the target becomes the
// truck shortly after start; in the garage (`isGarage`) it keeps the target the scene gave it.
// Nothing moves while `canDrag` is off.
#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Input.h"
#include "platform/engine/Ref.h"

namespace haulroad {

template <class T>
class TypeBuilder;

class CameraMove : public Behaviour {
  public:
    static constexpr const char* kTypeName = "CameraMove";
    static void describe(TypeBuilder<CameraMove>& t);

    Ref<SceneObject> target;
    float distance = 1.5f;  // orbit radius, world units
    /// Interpolation factor per frame towards the wanted position, used clamped to [0, 1].
    std::int32_t cameraSpeed = 5;
    float xSpeed = 175;
    float ySpeed = 75;
    float pinchSpeed = 0;  // 0 switches pinch zoom off
    std::int32_t yMinLimit = 10;
    std::int32_t yMaxLimit = 80;
    std::int32_t xLimMin = -90;  // not read: the azimuth is never limited
    std::int32_t xLimMax = 140;
    float minDistance = 0.5f;
    float maxDistance = 1.5f;
    bool canDrag = false;
    bool isGarage = false;
    float newXValue = -15;  // azimuth applied when the start delay ends
    float yOffset = 0;      // height added to the target's position for the point looked at

    /// Wraps an angle once into [-360, 360], then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

    /// Takes the camera's angles, waits 0.3 s, then takes the truck as target (outside the garage).
    Routine Start();

    void onStarted() override;
    void onUpdate() override;

  private:
    float lastDist = 0;  // finger distance at the previous pinch frame
    float curDist = 0;
    float x = 0;  // azimuth, degrees about the world's vertical axis
    float y = 0;  // elevation, degrees
    Touch touch;  // the last single-finger touch that turned the camera
    // The rotation of the last angles (y, x), worked out again only when they change (bit for
    // bit): they stay put while nobody drags.
    float wantedY_ = 0, wantedX_ = 0;
    Quat wanted_{};
    bool wantedKnown_ = false;
};

}  // namespace haulroad
