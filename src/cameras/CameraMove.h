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

    /// The object orbited; the truck after the start delay, unless isGarage.
    Ref<SceneObject> target;
    /// Orbit radius, world units.
    float distance = 1.5f;
    /// Interpolation factor per frame towards the wanted position, used clamped to [0, 1].
    std::int32_t cameraSpeed = 5;
    /// Azimuth speed: a drag of one pixel turns the camera xSpeed x 0.02 degrees.
    float xSpeed = 175;
    /// Elevation speed: a drag of one pixel tilts the camera ySpeed x 0.02 degrees.
    float ySpeed = 75;
    /// Pinch zoom speed; 0 switches pinch zoom off.
    float pinchSpeed = 0;
    /// Lowest elevation, degrees.
    std::int32_t yMinLimit = 10;
    /// Highest elevation, degrees.
    std::int32_t yMaxLimit = 80;
    /// Not read: the azimuth is never limited.
    std::int32_t xLimMin = -90;
    /// Not read, as xLimMin.
    std::int32_t xLimMax = 140;
    float minDistance = 0.5f;
    float maxDistance = 1.5f;
    /// Orbiting on or off; while off the camera does not move at all.
    bool canDrag = false;
    /// Keep the authored target instead of taking the truck.
    bool isGarage = false;
    /// Azimuth applied when the start delay ends, degrees.
    float newXValue = -15;
    /// Height added to the target's position to get the point looked at.
    float yOffset = 0;

    /// Wraps an angle once into [-360, 360], then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

    /// Takes the camera's angles, waits 0.3 s, then takes the truck as target (outside the garage).
    Routine Start();

    void onStarted() override;
    void onUpdate() override;

  private:
    /// Finger distance at the previous pinch frame, pixels.
    float lastDist = 0;
    /// Finger distance at this pinch frame, pixels.
    float curDist = 0;
    /// Azimuth, degrees about the world's vertical axis.
    float x = 0;
    /// Elevation, degrees.
    float y = 0;
    /// The last single-finger touch that turned the camera.
    Touch touch;
    // The rotation of the last angles (y, x), worked out again only when they change (bit for
    // bit): they stay put while nobody drags.
    float wantedY_ = 0, wantedX_ = 0;
    Quat wanted_{};
    bool wantedKnown_ = false;
};

}  // namespace haulroad
