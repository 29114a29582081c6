// The gamepad's focus in the menus: which button a push goes to, by the rects the UI drew; the
// focus follows a layout laid out anew, lets go of a button that went, and stays out of a level
// being driven.
#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/UiAxisControl.h"
#include "platform/engine/UiButton.h"
#include "platform/engine/UiRect.h"
#include "platform/engine/UiText.h"
#include "present/PadFocus.h"
#include "support/TestWorld.h"

namespace haulroad::present {
namespace {

// Rects are x, y, width, height, with y growing downward: Shop at y 300 is below Garage at y 200.
// With the default size, a button's centre lies 50 right of and 20 below the point given.
UiElement at(const char* name, float x, float y, float w = 100, float h = 40) {
    UiElement e;
    e.kind = UiElement::Kind::Button;
    e.name = name;
    e.rect = {x, y, w, h};
    e.interactable = true;
    return e;
}

TEST(PadFocusTest, APushGoesToTheNearestButtonThatWay) {
    // A menu: a column of three in the middle, one off to the right of the middle one, one far
    // down on the left and one at the top right corner.
    const std::vector<UiElement> menu = {
        at("Play", 300, 100),  at("Garage", 300, 200), at("Shop", 300, 300),
        at("Music", 450, 190), at("Quit", 20, 500),    at("Corner", 700, 0),
    };
    // These point into menu, which is const and lives to the end of the test, so they stay valid
    // for every case.
    std::vector<const UiElement*> buttons;
    for (const UiElement& e : menu) buttons.push_back(&e);
    // Garage's centre is (350, 220). Music's is (500, 210), 150 to the right and 10 up. Quit's is
    // (70, 520), 280 to the left and 300 down, and it still counts as left because nothing else
    // lies that way.
    const UiRect::Box garage = menu[1].rect, play = menu[0].rect, shop = menu[2].rect;
    // Ordered comparisons with NaN are false, so an origin like this gives no usable distance; the
    // answer has to be null and not an arbitrary button.
    const UiRect::Box nan = {std::numeric_limits<float>::quiet_NaN(), 0, 100, 40};
    // The side-step case is a close one. From Play's centre (350, 120), Music is 90 down but 150
    // aside, while Garage is 100 straight down. Ranking by the distance along the push alone would
    // pick Music, so the offset across the push has to count too.
    const struct {
        const char* what;
        UiRect::Box from;
        PadDirection d;
        const char* expected;  // nullptr: the push goes nowhere
    } cases[] = {
        {"down the column", garage, PadDirection::Down, "Shop"},
        {"up the column", garage, PadDirection::Up, "Play"},
        {"right: the one beside it", garage, PadDirection::Right, "Music"},
        {"left: the far one below-left is still that way", garage, PadDirection::Left, "Quit"},
        {"up from the top: the corner lies up and to the right", play, PadDirection::Up, "Corner"},
        {"straight below beats a nearer one off to the side", play, PadDirection::Down, "Garage"},
        {"down from the bottom of the column: only the far one", shop, PadDirection::Down, "Quit"},
        {"right from the corner: nothing", menu[5].rect, PadDirection::Right, nullptr},
        {"from a rect that is no number: nothing", nan, PadDirection::Down, nullptr},
    };
    for (const auto& c : cases) {
        const UiElement* e = PadFocus::nearest(buttons, c.from, c.d);
        if (!c.expected) {
            EXPECT_EQ(e, nullptr) << c.what << ": went to " << (e ? e->name : "");
        } else {
            // Fatal, because the next line dereferences e; a failure here also skips the remaining
            // cases.
            ASSERT_NE(e, nullptr) << c.what;
            EXPECT_EQ(e->name, c.expected) << c.what;
        }
    }
    EXPECT_EQ(PadFocus::nearest({}, garage, PadDirection::Down), nullptr) << "no buttons";
}

// Builds buttons as real scene objects, so these tests also cover the layout, the object paths and
// the active state that hand-made elements leave out.
class PadFocusScene : public test::TestWorld {
  protected:
    // The anchors are fractions of the parent's rect, and a smaller y is higher up: Play at 0.2 to
    // 0.3 lies above Garage at 0.4 to 0.5.
    UiButton* button(SceneObject& parent, const std::string& name, Vec2 lo, Vec2 hi) {
        SceneObject& o = engine.createObject(name, &parent);
        o.addComponent<UiText>()->setText(name);
        UiRect* r = o.addComponent<UiRect>();
        r->anchorMin = lo;
        r->anchorMax = hi;
        return o.addComponent<UiButton>();
    }
    // Lays the scene out anew on each call, so a change made between two calls shows in the next
    // tree. The trees are mostly temporaries that die with their statement, so a focus can only
    // carry over by name, not by a pointer to an element.
    UiTree laidOut() {
        UiTree tree;
        tree.collect(engine, 800, 600);
        return tree;
    }
};

TEST_F(PadFocusScene, TheFocusStartsTopLeftFollowsPushesAndLetsGoOfAButtonThatWent) {
    SceneObject& menu = engine.createObject("Menu");
    menu.addComponent<UiRect>();
    button(menu, "Play", {0.4f, 0.2f}, {0.6f, 0.3f});
    UiButton* garage = button(menu, "Garage", {0.4f, 0.4f}, {0.6f, 0.5f});
    button(menu, "Quit", {0.4f, 0.6f}, {0.6f, 0.7f});
    PadFocus focus;
    EXPECT_FALSE(focus.focused(laidOut()));
    focus.move(laidOut(), PadDirection::Down);
    ASSERT_TRUE(focus.focused(laidOut()));
    // The name is the path from the root object, which tells apart buttons of the same name under
    // different parents.
    EXPECT_EQ(focus.name(), "Menu/Play") << "the first push lands on the top-left button";
    focus.move(laidOut(), PadDirection::Down);
    EXPECT_EQ(focus.name(), "Menu/Garage");
    focus.move(laidOut(), PadDirection::Right);
    EXPECT_EQ(focus.name(), "Menu/Garage") << "a push towards nothing keeps the focus";

    // Garage holds the focus at this point and stays in the layout; only its readiness to take a
    // press changes.
    garage->interactable = false;
    EXPECT_FALSE(focus.focused(laidOut())) << "a button that takes no press is not focused";
    focus.move(laidOut(), PadDirection::Up);
    EXPECT_EQ(focus.name(), "Menu/Play") << "the next push starts again";

    // A dialog over the menu: only its buttons take the focus.
    SceneObject& dialog = engine.createObject("Dialog");
    // The role is what makes this a dialog; the object's own name plays no part in the rule tested
    // here.
    dialog.addComponent<UiRect>()->role = "dialog";
    button(dialog, "Yes", {0.6f, 0.8f}, {0.8f, 0.9f});
    EXPECT_FALSE(focus.focused(laidOut())) << "the menu's button is under the dialog";
    // Nothing is focused now, so the direction does not matter: the push lands on the dialog's
    // only button.
    focus.move(laidOut(), PadDirection::Left);
    EXPECT_EQ(focus.name(), "Dialog/Yes");
    // Kept in a variable, since the mark is written to this tree's elements and another laidOut()
    // would not have it.
    UiTree tree = laidOut();
    tree.markFocused(focus.name());
    int marked = 0;
    for (const UiElement& e : tree.elements()) marked += e.focused ? 1 : 0;
    EXPECT_EQ(marked, 1) << "one highlight";
}

TEST_F(PadFocusScene, NoFocusWhileTheTruckWaitsForDriveOrCanBeDriven) {
    SceneObject& hud = engine.createObject("Hud");
    hud.addComponent<UiRect>();
    // A pause role does not stop navigation, unlike the drive role added next.
    button(hud, "PauseButton", {0, 0}, {0.1f, 0.1f})->object().component<UiRect>()->role = "pause";
    EXPECT_TRUE(PadFocus::navigates(laidOut())) << "a screen of plain buttons";
    UiButton* drive = button(hud, "DriveButton", {0.4f, 0.7f}, {0.6f, 0.9f});
    drive->object().component<UiRect>()->role = "drive";
    EXPECT_FALSE(PadFocus::navigates(laidOut())) << "A drives, the d-pad steers";
    // With the drive button out of the layout, the pedal alone has to account for the next
    // refusal.
    drive->object().setActive(false);
    SceneObject& pedal = engine.createObject("Throttle", &hud);
    UiRect* r = pedal.addComponent<UiRect>();
    r->anchorMin = {0.8f, 0.7f};
    r->anchorMax = {0.95f, 0.95f};
    UiAxisControl* c = pedal.addComponent<UiAxisControl>();
    c->axis = "Vertical";
    c->value = 1;
    EXPECT_FALSE(PadFocus::navigates(laidOut())) << "the truck is being driven";

    // The pedal is still active under the dialog, so this shows that the dialog takes precedence
    // over it.
    SceneObject& paused = engine.createObject("PausePannel");
    paused.addComponent<UiRect>()->role = "dialog";
    button(paused, "Resume", {0.3f, 0.3f}, {0.7f, 0.5f});
    EXPECT_TRUE(PadFocus::navigates(laidOut())) << "a dialog over the level";
}

}  // namespace
}  // namespace haulroad::present
