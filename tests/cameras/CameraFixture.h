// The test world for the cameras, with helpers to feed one frame of touches and axes.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "support/TestWorld.h"
// What this header gave its tests before it became a layer over the test world.
#include "cameras/CameraTypes.h"
#include "platform/engine/EngineTypes.h"

namespace haulroad::test {

class CameraTest : public TestWorld {
  protected:
    /// Runs one frame that sees exactly these touches and axes.
    void frame(std::vector<Touch> touches = {}, std::map<std::string, float> axes = {}) {
        for (const Touch& t : touches) engine.input().queueTouch(t);
        for (const auto& [name, value] : axes) engine.input().queueAxis(name, value);
        engine.runFrame();
    }

    static Touch moving(std::int32_t finger, Vec2 at, Vec2 delta) {
        return {finger, TouchPhase::Moved, at, delta};
    }
    static Touch still(std::int32_t finger, Vec2 at) { return {finger, TouchPhase::Stationary, at, {}}; }

    /// A private or public field of a behaviour, read through its reflection.
    template <class X>
    static X field(const Component& c, const std::string& name) {
        const Value v = c.type().field(name)->get(c);
        return *v.template as<X>();
    }
};

inline void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace haulroad::test
