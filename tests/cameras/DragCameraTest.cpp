// DragCamera finds the orbit camera by name once the first frame has ended, or switches itself off.
#include "cameras/DragCamera.h"

#include "CameraFixture.h"
#include "cameras/CameraMove.h"

namespace haulroad::test {
namespace {

using DragCameraTest = CameraTest;

TEST_F(DragCameraTest, FindsTheOrbitCameraByNameAfterTheFirstFrame) {
    auto* orbit = engine.createObject("Camera-4-Orbit").addComponent<CameraMove>();
    auto* drag = engine.createObject("Hud").addComponent<DragCamera>();
    // The look-up waits for the end of the first frame; a routine that stops short of it sees none.
    engine.runFrame();
    EXPECT_EQ(drag->cm.get(), orbit);
    EXPECT_TRUE(drag->enabled());
}

TEST_F(DragCameraTest, KeepsAWiredCameraAndSwitchesOffWithoutOne) {
    auto* wired = engine.createObject("Other").addComponent<CameraMove>();
    engine.createObject("Camera-4-Orbit").addComponent<CameraMove>();
    auto* kept = engine.createObject("A").addComponent<DragCamera>();
    kept->cm.reset(wired);
    engine.runFrame();
    EXPECT_EQ(kept->cm.get(), wired);

    // An object of that name without an orbit camera on it is no orbit camera.
    Engine empty;
    empty.createObject("Camera-4-Orbit");
    auto* off = empty.createObject("C").addComponent<DragCamera>();
    EXPECT_TRUE(off->enabled());
    empty.runFrame();
    EXPECT_EQ(off->cm.get(), nullptr);
    EXPECT_FALSE(off->enabled());
    EXPECT_TRUE(empty.journal().contains("log", "DragCamera switched off"));
}

}  // namespace
}  // namespace haulroad::test
