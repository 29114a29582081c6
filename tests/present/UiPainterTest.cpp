// The painter's presses, frame by frame through the UI library with no window: a press counts
// when the pointer goes down and up on the same button; a touch that became a gesture (a second
// finger) presses nothing, however it lifts.
#include "present/UiPainter.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "platform/engine/UiButton.h"
#include "platform/engine/UiRect.h"
#include "platform/engine/UiText.h"
#include "present/UiTextures.h"
#include "present/UiTree.h"
#include "support/TestWorld.h"

namespace haulroad::present {
namespace {

class UiPainterFrames : public test::TestWorld {
  protected:
    UiPainterFrames() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(kW, kH);
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        SceneObject& o = engine.createObject("Pause");
        o.addComponent<UiText>()->setText("Pause");
        UiRect* r = o.addComponent<UiRect>();
        r->anchorMin = {0, 0};
        r->anchorMax = {0.25f, 0.25f};
        button = o.addComponent<UiButton>();
        tree.collect(engine, static_cast<int>(kW), static_cast<int>(kH));
    }
    ~UiPainterFrames() override { ImGui::DestroyContext(); }

    /// One frame with the pointer at (x, y), its button down or not, and the touch a gesture or
    /// not; the presses it counted.
    std::size_t frame(float x, float y, bool down, bool gesture = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60;
        io.MousePos = ImVec2(x, y);
        io.MouseDown[0] = down;
        painter.setTouchGesture(gesture);
        ImGui::NewFrame();
        painter.draw(tree, static_cast<int>(kW), static_cast<int>(kH), true, textures);
        ImGui::EndFrame();
        return painter.takeClicks().size();
    }

    static constexpr float kW = 800, kH = 600;
    UiButton* button = nullptr;
    UiTree tree;
    UiPainter painter;
    UiTextures textures;
};

TEST_F(UiPainterFrames, ATapPressesAndATouchThatBecameAGestureDoesNot) {
    const float onX = 100, onY = 75, offX = 600, offY = 500;
    struct Frame {
        float x, y;
        bool down, gesture;
        std::size_t clicks;
    };
    const struct {
        const char* what;
        std::vector<Frame> frames;
    } cases[] = {
        {"a tap on the button", {{onX, onY, true, false, 0}, {onX, onY, false, false, 1}}},
        {"a press that slides off", {{onX, onY, true, false, 0}, {offX, offY, false, false, 0}}},
        {"a pinch that began on the button, lifting there",
         {{onX, onY, true, false, 0}, {onX, onY, true, true, 0}, {onX, onY, false, true, 0}}},
        {"a pinch whose fingers both came and went between two frames",
         {{onX, onY, true, true, 0}, {onX, onY, false, true, 0}}},
        {"a pinch whose fingers lifted in the frame after the gesture's last",
         {{onX, onY, true, false, 0},
          {onX, onY, true, true, 0},
          {onX, onY, true, false, 0},
          {onX, onY, false, false, 0}}},
        {"a tap after a pinch",
         {{onX, onY, true, true, 0},
          {onX, onY, false, true, 0},
          {offX, offY, false, false, 0},
          {onX, onY, true, false, 0},
          {onX, onY, false, false, 1}}},
    };
    for (const auto& c : cases) {
        std::vector<std::size_t> got, want;
        for (const Frame& f : c.frames) {
            want.push_back(f.clicks);
            got.push_back(frame(f.x, f.y, f.down, f.gesture));
        }
        EXPECT_EQ(got, want) << c.what;
        frame(offX, offY, false);  // every case starts with nothing held
    }
}

}  // namespace
}  // namespace haulroad::present
