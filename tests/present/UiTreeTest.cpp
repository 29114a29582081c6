// What the window's UI draws of a scene: where each element lands, captions, locks, dialogs over
// a dimmed window, grids, and text sizes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/GameStateView.h"
#include "platform/engine/UiButton.h"
#include "platform/engine/UiImage.h"
#include "platform/engine/UiLayout.h"
#include "platform/engine/UiRect.h"
#include "platform/engine/UiText.h"
#include "present/UiTree.h"
#include "support/TestWorld.h"

namespace haulroad::present {
namespace {

// Each test builds a scene with object, rect and button, lets UiTree::collect turn it into a flat
// list of elements, and looks the results up with find. A tree holds what the last collect saw, so
// a later change to the scene or the state needs another collect before it can be checked.
class UiTreeScene : public test::TestWorld {
  protected:
    SceneObject& object(const std::string& name, SceneObject* parent = nullptr) {
        return engine.createObject(name, parent);
    }
    // The anchors are fractions of the area the parent gives, with lo the corner nearest the
    // origin. In an area 500 high, anchors 0.5 to 0.75 in y give y = 250 and a height of 125. The
    // pointer is returned so that a test can go on to set showWhen, pressedBy, screen or textFrom.
    UiRect* rect(SceneObject& o, Vec2 lo, Vec2 hi, std::string role = {}) {
        UiRect* r = o.addComponent<UiRect>();
        r->anchorMin = lo;
        r->anchorMax = hi;
        r->role = std::move(role);
        return r;
    }
    // Adds no rect: a test that wants one puts it on the returned button's object(), and without
    // it the button depends on a rect further up. An empty caption adds no UiText at all, which is
    // a different scene from a text that is empty.
    UiButton* button(SceneObject& parent, const std::string& name, const std::string& caption = {}) {
        SceneObject& o = object(name, &parent);
        if (!caption.empty()) o.addComponent<UiText>()->setText(caption);
        return o.addComponent<UiButton>();
    }
    // The name is the whole path from the root, joined with slashes. The kind must match too, so a
    // null result can also mean that the object was drawn as another kind. The pointer leads into
    // the tree's own list, so look the element up again after the next collect.
    const UiElement* find(const UiTree& tree, const std::string& name, UiElement::Kind kind) {
        for (const UiElement& e : tree.elements()) {
            if (e.name == name && e.kind == kind) return &e;
        }
        return nullptr;
    }
};

TEST_F(UiTreeScene, RectsNestInTheirParentsAndWidgetsWithoutOneAreListedNotDrawn) {
    SceneObject& canvas = object("Canvas");
    SceneObject& menu = object("MainMenuPannel", &canvas);
    // Canvas has no rect, so these anchors are taken of the window itself: x = 0.25 * 1000 = 250
    // and width = (0.75 - 0.25) * 1000 = 500.
    rect(menu, {0.25f, 0}, {0.75f, 1}, "panel");
    UiButton* play = button(menu, "PlayButton", "Play");
    rect(play->object(), {0, 0.5f}, {1, 0.75f});
    SceneObject& number = object("Number", &play->object());  // no rect: the caption fills the button
    number.addComponent<UiText>()->setText("ignored: the button has a caption of its own");
    button(menu, "NamedOnly");               // placed by its panel, no text: an empty caption, never its name
    button(canvas, "LooseButton", "Loose");  // no rect anywhere up: drawn nowhere

    UiTree tree;
    tree.collect(engine, 1000, 500);
    const UiElement* panel = find(tree, "Canvas/MainMenuPannel", UiElement::Kind::Panel);
    ASSERT_TRUE(panel);
    EXPECT_FLOAT_EQ(panel->rect.x, 250);
    EXPECT_FLOAT_EQ(panel->rect.w, 500);
    const UiElement* p = find(tree, "Canvas/MainMenuPannel/PlayButton", UiElement::Kind::Button);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->text, "Play");
    // Play's anchors are fractions of the panel, not of the window: its x of 0 lands on the
    // panel's left edge at 250, and its y is 0.5 * 500 = 250.
    EXPECT_FLOAT_EQ(p->rect.x, 250);
    EXPECT_FLOAT_EQ(p->rect.y, 250);
    EXPECT_FLOAT_EQ(p->rect.h, 125);
    EXPECT_TRUE(p->interactable);
    const UiElement* named = find(tree, "Canvas/MainMenuPannel/NamedOnly", UiElement::Kind::Button);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->text, "");
    EXPECT_EQ(tree.elements().size(), 3u);  // panel, two buttons: the caption text is no element
    // A widget that can't be placed is still reported by its path, so a missing rect shows up in
    // the list rather than as a button that silently isn't there.
    ASSERT_EQ(tree.unplaced().size(), 1u);
    EXPECT_EQ(tree.unplaced()[0], "Canvas/LooseButton");
}

TEST_F(UiTreeScene, LocksComeFromTheRoleAndDisabledButtonsTakeNoPress) {
    SceneObject& panel = object("Levels");
    rect(panel, {0, 0}, {1, 1});
    // locked follows an active child whose role is "lock", whatever the child is called.
    // takesPress needs both the interactable flag and an enabled component: "Shut" fails on the
    // first, "Disabled" on the second.
    const struct {
        const char* name;
        const char* role;  // of the child "Lock"
        bool lockActive, interactable, componentEnabled;
        bool locked, takesPress;
    } cases[] = {
        {"Open", "lock", false, true, true, false, true},
        {"Shut", "lock", true, false, true, true, false},
        {"LockByNameOnly", "", true, true, true, false, true},  // a child named Lock is no lock
        {"Disabled", "lock", false, true, false, false, false},
    };
    for (const auto& c : cases) {
        // These buttons have no rect and so share the panel's whole area. They overlap, which
        // doesn't matter here because only their flags are read.
        UiButton* b = button(panel, c.name, "1");
        b->interactable = c.interactable;
        b->setEnabled(c.componentEnabled);
        SceneObject& lock = object("Lock", &b->object());
        rect(lock, {0.6f, 0}, {1, 0.4f}, c.role);
        lock.addComponent<UiImage>()->texture = "lock";
        lock.setActive(c.lockActive);
    }
    UiTree tree;
    tree.collect(engine, 800, 600);
    // A second pass over the same table, since one collect covers all four buttons and must come
    // after the last of them is built.
    for (const auto& c : cases) {
        const UiElement* e = find(tree, std::string("Levels/") + c.name, UiElement::Kind::Button);
        ASSERT_TRUE(e) << c.name;
        EXPECT_EQ(e->locked, c.locked) << c.name;
        EXPECT_EQ(e->interactable, c.takesPress) << c.name;
        // Drawing the image and counting as a lock are separate matters: "LockByNameOnly" has its
        // picture drawn and is still not locked.
        EXPECT_EQ(find(tree, std::string("Levels/") + c.name + "/Lock", UiElement::Kind::Image) != nullptr,
                  c.lockActive)
            << c.name << ": the lock image draws while its object is active";
    }
}

TEST_F(UiTreeScene, ADialogOpensALayerOverADimmedWindowWhereverItIsInTheScene) {
    SceneObject& canvas = object("Canvas");
    SceneObject& shop = object("ShopPanel", &canvas);
    rect(shop, {0, 0}, {1, 1}, "panel");
    // The dialog is a child of the shop panel, yet it must leave that panel's layer and open one
    // of its own.
    SceneObject& ask = object("BuyDlg", &shop);
    rect(ask, {0.3f, 0.3f}, {0.7f, 0.7f}, "dialog");
    rect(button(ask, "Yes", "Yes, buy it")->object(), {0, 0.7f}, {0.5f, 1});
    SceneObject& empty = object("NoTexture", &ask);
    rect(empty, {0, 0}, {0.2f, 0.2f});
    empty.addComponent<UiImage>();  // no texture: nothing drawn
    // Declared after the dialog, but under it.
    rect(button(canvas, "Back", "Back")->object(), {0, 0}, {0.1f, 0.1f});

    UiTree tree;
    tree.collect(engine, 1280, 720);
    // Layers count from 0 for the ordinary screen, so a single open dialog makes 1 the top one.
    EXPECT_EQ(tree.topLayer(), 1);
    const auto& all = tree.elements();
    ASSERT_EQ(all.size(), 5u);  // shop panel, back; dim, dialog, yes
    // The list is in drawing order, layer by layer: Back was created last but comes second, ahead
    // of everything that belongs to the dialog.
    EXPECT_EQ(all[1].name, "Canvas/Back");
    EXPECT_EQ(all[1].layer, 0);
    // No object in the scene stands for this element. collect adds it just before the dialog, as
    // wide as the window, and puts it on the dialog's layer so that it covers layer 0 but not the
    // dialog.
    EXPECT_EQ(all[2].role, "dim");
    EXPECT_FLOAT_EQ(all[2].rect.w, 1280);
    EXPECT_EQ(all[2].layer, 1);
    EXPECT_EQ(all[3].role, "dialog");
    EXPECT_EQ(all[4].text, "Yes, buy it");
    EXPECT_EQ(all[4].layer, 1);
}

TEST_F(UiTreeScene, AGridPlacesTheShownChildrenAndTakesItsPortraitColumns) {
    SceneObject& panel = object("Levels");
    rect(panel, {0, 0}, {1, 1});
    UiLayout* grid = panel.addComponent<UiLayout>();
    // With no spacing the cells divide the panel exactly: 800 / 4 = 200 px wide in the wide
    // window, and 400 / 2 = 200 px in the tall one.
    grid->columns = 4;
    grid->portraitColumns = 2;
    grid->spacing = 0;
    for (int i = 1; i <= 5; ++i) button(panel, "Level" + std::to_string(i), std::to_string(i));
    // Children count from 0, so this hides Level2. The shown ones are then 1, 3, 4 and 5, which
    // makes Level5 the fourth cell: x = 3 * 200 = 600.
    panel.child(1)->setActive(false);  // a hidden child takes no cell

    UiTree tree;
    tree.collect(engine, 800, 400);
    const UiElement* fifth = find(tree, "Levels/Level5", UiElement::Kind::Button);
    ASSERT_TRUE(fifth);
    EXPECT_FLOAT_EQ(fifth->rect.x, 600);  // the fourth cell of the first row
    EXPECT_FLOAT_EQ(fifth->rect.w, 200);

    // The same tree is collected again for a window taller than wide, which switches to
    // portraitColumns. Four shown children at two a row make two rows of 800 / 2 = 400 px, so
    // Level5 starts at y = 400.
    tree.collect(engine, 400, 800);
    fifth = find(tree, "Levels/Level5", UiElement::Kind::Button);
    ASSERT_TRUE(fifth);
    EXPECT_FLOAT_EQ(fifth->rect.x, 200);  // two a row: second row, second cell
    EXPECT_FLOAT_EQ(fifth->rect.y, 400);
}

TEST(UiTreeTest, ConditionsReadTheStateOfTheLevel) {
    // Its outcome is left at the default, which must count as "playing"; the same state can
    // satisfy several conditions at once, here "to-pickup", "loading" and "playing".
    GameStateView toPickUp;
    toPickUp.objective = ObjectiveStep::ToPickUp;
    toPickUp.standWork = StandWork::Loading;
    GameStateView drowned;
    drowned.outcome = LevelOutcome::Failed;
    drowned.failure = FailureCause::Water;
    GameStateView won;
    won.outcome = LevelOutcome::Won;
    // An empty condition holds in any state, so elements without a showWhen need no special case.
    // "failed" holds for each cause of failure, while "failed-water" needs that cause as well.
    const struct {
        const char* condition;
        const GameStateView* state;
        bool holds;
    } cases[] = {
        {"", &won, true},
        {"to-pickup", &toPickUp, true},
        {"to-delivery", &toPickUp, false},
        {"loading", &toPickUp, true},
        {"unloading", &toPickUp, false},
        {"playing", &toPickUp, true},
        {"playing", &drowned, false},
        {"failed", &drowned, true},
        {"failed-water", &drowned, true},
        {"failed-terrain", &drowned, false},
        {"won", &won, true},
        {"won", &drowned, false},
        {"Failed-Water", &drowned, false},  // words are exact
    };
    for (const auto& c : cases) EXPECT_EQ(UiTree::holds(c.condition, *c.state), c.holds) << c.condition;
    // holds answers only yes or no, so a misspelt condition looks the same as one that is false
    // just now. knownCondition tells the two apart, and a failure cause outside its list is not
    // known even though it has the right prefix.
    EXPECT_TRUE(UiTree::knownCondition("failed-time"));
    EXPECT_FALSE(UiTree::knownCondition("failed-lava"));
}

TEST_F(UiTreeScene, TheHudShowsTheStateOfTheLevelNotWhatTheTextsSay) {
    SceneObject& hud = object("Hud");
    rect(hud, {0, 0}, {1, 1});
    SceneObject& clock = object("Clock", &hud);
    rect(clock, {0.4f, 0}, {0.6f, 0.1f}, "countdown");
    // A text no clock could show, so the check for "2:05" can pass only if the role replaces it
    // with the state's time.
    clock.addComponent<UiText>()->setText("9:99");
    SceneObject& coins = object("Coins", &hud);
    rect(coins, {0.8f, 0}, {1, 0.1f}, "balance");
    coins.addComponent<UiText>()->setText("0");
    SceneObject& goal = object("Goal", &hud);
    rect(goal, {0.2f, 0.1f}, {0.8f, 0.2f}, "objective");
    SceneObject& toStand = object("ToStand", &goal);
    rect(toStand, {0, 0}, {1, 1})->showWhen = "to-pickup";
    toStand.addComponent<UiText>()->setText("Drive to the pick-up stand");
    SceneObject& bar = object("Progress", &hud);
    rect(bar, {0.3f, 0.9f}, {0.7f, 1}, "progress");
    SceneObject& arrow = object("Arrow", &hud);
    rect(arrow, {0.9f, 0.2f}, {1, 0.4f}, "pointer");
    // The role fills {m} with the distance in metres from the truck to the next point and leaves
    // the rest of the text as written.
    arrow.addComponent<UiText>()->setText("{m} m");
    SceneObject& odd = object("Odd", &hud);
    // Not a condition the tree knows. The element must stay hidden and be reported under problems,
    // rather than be drawn all the time.
    rect(odd, {0, 0}, {0.1f, 0.1f})->showWhen = "raining";
    odd.addComponent<UiText>()->setText("never");

    GameStateView& s = engine.gameStateToFill();
    s.countdown = {true, 2, 5, true};
    s.coins = 1250;
    s.objective = ObjectiveStep::ToPickUp;
    s.standWork = StandWork::Loading;
    s.standProgress = 0.25f;
    s.hasTruck = true;
    // The truck stands 10 m ahead of the camera. The pointer is measured from the truck, giving a
    // direction of (30, 0) in x and z; measured from the camera it would be (30, 10), and the
    // angle would be about 1.25 instead of a quarter turn.
    s.truckPosition = {0, 0, 10};
    s.hasNextPoint = true;
    s.nextPoint = {30, 0, 10};  // 30 m to the side of a camera looking down +z

    UiTree tree;
    // The last argument is the camera in the ground plane: the x and z of the eye, then the x and
    // z of the point it looks at.
    tree.collect(engine, 1000, 500, UiTree::estimateWidth, {0, 0, 0, 1});
    const UiElement* c = find(tree, "Hud/Clock", UiElement::Kind::Text);
    ASSERT_TRUE(c);
    // The seconds are padded to two digits: 2 and 5 give "2:05", not "2:5".
    EXPECT_EQ(c->text, "2:05");
    const UiElement* b = find(tree, "Hud/Coins", UiElement::Kind::Text);
    ASSERT_TRUE(b);
    // The balance is written without a thousands comma, unlike the garage's price.
    EXPECT_EQ(b->text, "1250");
    EXPECT_TRUE(find(tree, "Hud/Goal/ToStand", UiElement::Kind::Text));
    const UiElement* p = find(tree, "Hud/Progress", UiElement::Kind::Bar);
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->value, 0.25f);
    const UiElement* a = find(tree, "Hud/Arrow", UiElement::Kind::Pointer);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, "30 m");
    EXPECT_NEAR(a->value, 1.5707963f, 1e-4f);  // a quarter turn clockwise: +x is to the right
    EXPECT_FALSE(find(tree, "Hud/Odd", UiElement::Kind::Text));
    ASSERT_EQ(tree.problems().size(), 1u);
    EXPECT_EQ(tree.problems()[0], "Hud/Odd: showWhen 'raining' is no state");

    // The level is lost: no objective, no pointer; no countdown in a level without one; the stand
    // is done.
    s.outcome = LevelOutcome::Failed;
    s.countdown = {};
    s.standWork = StandWork::None;
    // The objective in the state is still ToPickUp, so it is the failed outcome that takes
    // Hud/Goal/ToStand away.
    tree.collect(engine, 1000, 500);
    // Compares names alone, without a kind as find would need, so that none of these objects may
    // leave an element of any kind behind.
    for (const char* gone : {"Hud/Clock", "Hud/Goal/ToStand", "Hud/Progress", "Hud/Arrow"}) {
        for (const UiElement& e : tree.elements()) EXPECT_NE(e.name, gone) << gone << " is still drawn";
    }
}

// The world is left-handed: looking along +z, +x lies to the right on the screen, so the pointer
// turns clockwise (a positive angle) towards a point on that side, a little for a point nearly
// straight ahead, and never more than half a turn either way.
TEST(UiTreePointer, TurnsTowardsTheNextPointAsTheViewShowsIt) {
    constexpr float kPi = 3.14159265f;
    // The angle is the heading from the truck to the point less the heading of the view, each
    // taken as atan2(x, z). In the row seen from behind and to the right, the view runs (1.93 -
    // 2.19, 42.3 - 41.33) = (-0.26, 0.97), a heading of about -0.262; the road's heading is 0, so
    // the pointer shows +0.262 although the road is straight.
    const struct {
        const char* what;
        Vec3 from, to;
        UiCamera camera;
        float angle;
    } cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 20}, {0, -9, 0, 1}, 0},
        {"to the right", {0, 0, 0}, {10, 0, 0}, {0, -9, 0, 1}, kPi / 2},
        {"to the left", {0, 0, 0}, {-10, 0, 0}, {0, -9, 0, 1}, -kPi / 2},
        {"nearly straight, a little right", {0, 0, 0}, {1, 0, 20}, {0, -9, 0, 1}, std::atan2(1.0f, 20.0f)},
        {"straight road seen from behind and to the right",
         {0, 0, 49.5f},
         {0, 0, 76.5f},
         {2.19f, 41.33f, 1.93f, 42.3f},
         0.2618f},
        {"behind", {0, 0, 0}, {0, 0, -10}, {0, -9, 0, 1}, kPi},
        {"camera looking along +x, point along -z", {0, 0, 0}, {0, 0, -5}, {0, 0, 1, 0}, kPi / 2},
        {"looking back along -z, a point a little to -x is a little right (across the seam of pi)",
         {0, 0, 0},
         {-1, 0, -20},
         {0, 0, 0.05f, -1},
         std::atan2(1.0f, 20.0f) + std::atan2(0.05f, 1.0f)},
        {"the truck on the point", {3, 0, 3}, {3, 0, 3}, {0, -9, 0, 1}, 0},
    };
    // The row across the seam checks the wrap: the view's heading is about 3.09 and the point's
    // about -3.09, a plain difference of -6.18. Adding a full turn gives the expected 0.1. With
    // the truck on the point there is no direction to take, and the answer must be 0.
    for (const auto& c : cases) {
        const float a = UiTree::pointerAngle(c.from, c.to, c.camera);
        // The tolerance takes in the camera positions in the table, which are rounded to two
        // decimals.
        EXPECT_NEAR(a, c.angle, 2e-3f) << c.what;
        // A point straight behind must come out as plus half a turn, not minus. The small slack on
        // both bounds allows for float rounding of pi.
        EXPECT_GT(a, -kPi - 1e-5f) << c.what;
        EXPECT_LE(a, kPi + 1e-5f) << c.what;
    }
}

// A line being typed out is drawn at the size of the whole line and placed where the whole line
// will stand, from its first character; a text that is not the beginning of it is sized as shown.
TEST_F(UiTreeScene, ALineBeingTypedKeepsTheSizeAndPlaceOfTheWholeLine) {
    const std::string whole = "Stop inside the marked bay to unload";
    SceneObject& full = object("Full");
    rect(full, {0, 0}, {0.5f, 0.2f});
    full.addComponent<UiText>()->setText(whole);
    SceneObject& typed = object("Typed");
    rect(typed, {0.5f, 0}, {1, 0.2f});
    UiText* typing = typed.addComponent<UiText>();
    // Tells the element which line to measure before any of it is shown; setText then changes only
    // the characters that are drawn.
    typing->setSizedFor(whole);
    SceneObject& other = object("Other");
    rect(other, {0, 0.5f}, {0.5f, 0.7f});
    UiText* replaced = other.addComponent<UiText>();
    replaced->setSizedFor(whole);
    replaced->setText("Go");  // written by something else: not the beginning of the line

    // Full and Typed have boxes of the same size, half a window apart. In a window 400 px wide
    // that is 200 px, so moving one line's drawn box by 200 must give the other's.
    auto at = [](const UiRect::Box& b, float dx) { return UiRect::Box{b.x + dx, b.y, b.w, b.h}; };
    for (const char* shown :
         {"S", "Stop ins", "Stop inside the marked", "Stop inside the marked bay to unload"}) {
        typing->setText(shown);
        // A new tree for each step, so the size can't be carried over from the step before and has
        // to come from the line set with setSizedFor.
        UiTree tree;
        tree.collect(engine, 400, 600);
        const UiElement* f = find(tree, "Full", UiElement::Kind::Text);
        const UiElement* t = find(tree, "Typed", UiElement::Kind::Text);
        ASSERT_TRUE(f && t) << shown;
        EXPECT_FLOAT_EQ(t->fontPx, f->fontPx) << shown;
        const UiRect::Box want = at(f->textDrawn, 200);
        EXPECT_FLOAT_EQ(t->textDrawn.x, want.x) << shown;
        EXPECT_FLOAT_EQ(t->textDrawn.y, want.y) << shown;
        EXPECT_FLOAT_EQ(t->textDrawn.w, want.w) << shown;
        EXPECT_FLOAT_EQ(t->textDrawn.h, want.h) << shown;
        // Only the size and the place are borrowed from the whole line; the element's text remains
        // the part typed so far.
        EXPECT_EQ(t->text, shown);
    }
    UiTree tree;
    tree.collect(engine, 400, 600);
    const UiElement* o = find(tree, "Other", UiElement::Kind::Text);
    ASSERT_TRUE(o);
    // Both boxes are 200 by 120 px, so the difference in size can come only from the text that is
    // measured: "Go" needs far less width than the whole line.
    EXPECT_GT(o->fontPx, find(tree, "Full", UiElement::Kind::Text)->fontPx)
        << "a short text is sized as itself";
}

// The speedometer gives the truck's speed in whole kilometres an hour from the game's state, and
// only while there is a truck.
TEST_F(UiTreeScene, TheSpeedometerReadsTheTrucksSpeed) {
    SceneObject& meter = object("Meter");
    rect(meter, {0.4f, 0.8f}, {0.6f, 0.9f}, "speed");
    meter.addComponent<UiText>()->setText("{kmh} km/h");
    GameStateView& s = engine.gameStateToFill();
    // Metres a second times 3.6, rounded to the nearest whole number: 12.5 gives 45, 0.13 gives
    // 0.468 and so 0, 0.14 gives 0.504 and so 1. Reversing shows the size of the speed without its
    // sign. Values that are not finite, or far too large for a whole number, show 0.
    const struct {
        float metresASecond;
        const char* shown;
    } cases[] = {
        {0, "0 km/h"},   {12.5f, "45 km/h"}, {0.13f, "0 km/h"},    {0.14f, "1 km/h"},
        {-5, "18 km/h"}, {NAN, "0 km/h"},    {INFINITY, "0 km/h"}, {1e30f, "0 km/h"},
    };
    for (const auto& c : cases) {
        s.hasTruck = true;
        s.truckSpeed = c.metresASecond;
        UiTree tree;
        tree.collect(engine, 800, 600);
        const UiElement* e = find(tree, "Meter", UiElement::Kind::Text);
        ASSERT_TRUE(e) << c.metresASecond;
        EXPECT_EQ(e->text, c.shown) << c.metresASecond;
    }
    // The speed stays in the state from the last row, so hasTruck alone must decide that nothing
    // is drawn.
    s.hasTruck = false;
    UiTree tree;
    tree.collect(engine, 800, 600);
    EXPECT_FALSE(find(tree, "Meter", UiElement::Kind::Text)) << "no truck, no speed";
}

TEST_F(UiTreeScene, AChildHiddenByTheStateTakesNoCellOfItsGrid) {
    SceneObject& panel = object("FailedPannel");
    rect(panel, {0, 0}, {1, 1});
    UiLayout* grid = panel.addComponent<UiLayout>();
    grid->spacing = 0;
    // One string serves as the object's name, its condition and its text, so the checks below can
    // tell from the path which line was shown.
    for (const char* cause : {"failed-water", "failed-terrain"}) {
        SceneObject& why = object(cause, &panel);
        rect(why, {0, 0}, {1, 1})->showWhen = cause;
        why.addComponent<UiText>()->setText(cause);
    }
    rect(button(panel, "Restart", "Try again")->object(), {0, 0}, {1, 1});
    GameStateView& s = engine.gameStateToFill();
    s.outcome = LevelOutcome::Failed;
    s.failure = FailureCause::Terrain;
    UiTree tree;
    tree.collect(engine, 400, 400);
    const UiElement* restart = find(tree, "FailedPannel/Restart", UiElement::Kind::Button);
    ASSERT_TRUE(restart);
    // Two shown children share 400 px, which puts the second at 200. If the hidden water line had
    // kept a cell there would be three rows, and Restart would start at about 267.
    EXPECT_FLOAT_EQ(restart->rect.y, 200);  // the second of two rows: the water line took none
    EXPECT_FALSE(find(tree, "FailedPannel/failed-water", UiElement::Kind::Text));
    EXPECT_TRUE(find(tree, "FailedPannel/failed-terrain", UiElement::Kind::Text));
}

// The window presses Drive on the first throttle push and Pause when it loses its focus: only a
// button that shows, takes presses and is not under an open dialog.
TEST_F(UiTreeScene, AKeyOrTheFocusPressesOnlyAButtonThatTakesPressesOnTheTopLayer) {
    SceneObject& hud = object("Hud");
    rect(hud, {0, 0}, {1, 1});
    UiButton* drive = button(hud, "DriveButton", "Drive");
    // pressedBy names the input axis that works this button. The pause button below gets no axis
    // and is reached by its role instead.
    rect(drive->object(), {0.4f, 0.7f}, {0.6f, 0.9f}, "drive")->pressedBy = "Vertical";
    UiButton* pause = button(hud, "PauseButton", "Pause");
    rect(pause->object(), {0, 0}, {0.1f, 0.1f}, "pause");
    UiTree tree;
    tree.collect(engine, 800, 600);
    ASSERT_TRUE(tree.pressedByAxis("Vertical"));
    EXPECT_EQ(tree.pressedByAxis("Vertical")->button.get(), drive);
    EXPECT_FALSE(tree.pressedByAxis("Horizontal"));
    // An empty axis name must match nothing; otherwise it could pick a button that was never given
    // an axis, such as Pause.
    EXPECT_FALSE(tree.pressedByAxis(""));
    ASSERT_TRUE(tree.buttonWithRole("pause"));
    EXPECT_EQ(tree.buttonWithRole("pause")->button.get(), pause);

    drive->interactable = false;
    tree.collect(engine, 800, 600);
    EXPECT_FALSE(tree.pressedByAxis("Vertical")) << "a button that takes no press";

    // Put back before the dialog is added, so that in the next check only the dialog can be what
    // stops the press.
    drive->interactable = true;
    SceneObject& paused = object("PausePannel");
    rect(paused, {0.3f, 0.3f}, {0.7f, 0.7f}, "dialog");
    rect(button(paused, "Resume", "Resume")->object(), {0, 0}, {1, 0.5f});
    tree.collect(engine, 800, 600);
    EXPECT_FALSE(tree.pressedByAxis("Vertical")) << "under an open dialog";
    // The pause button itself is still active and interactable. It is refused because it sits on
    // layer 0 while the dialog has made a higher layer the top one.
    EXPECT_FALSE(tree.buttonWithRole("pause")) << "the pause panel is up already";
}

// The gamepad's one pause button pauses and, with the pause panel open, resumes; it never reaches
// the panel's other buttons, nor a resume button that is not on the top layer.
TEST_F(UiTreeScene, ThePauseInputPausesAndResumesFromThePanel) {
    SceneObject& hud = object("Hud");
    rect(hud, {0, 0}, {1, 1});
    UiButton* pause = button(hud, "PauseButton", "Pause");
    rect(pause->object(), {0, 0}, {0.1f, 0.1f}, "pause");
    SceneObject& panel = object("PausePannel");
    rect(panel, {0.3f, 0.3f}, {0.7f, 0.7f}, "dialog");
    UiButton* restart = button(panel, "RestartButton", "Restart");
    rect(restart->object(), {0, 0.5f}, {1, 1});
    UiButton* resume = button(panel, "ResumeButton", "Resume");
    // The rect is kept at hand because the table changes its role from row to row.
    UiRect* resumeRect = rect(resume->object(), {0, 0}, {1, 0.5f}, "resume");

    // Each row opens or closes the panel, then sets whether resume takes presses and which role it
    // has. Restart always takes presses, so the two rows that expect nothing show that the role
    // decides, not merely being the next button that could be pressed.
    const struct {
        const char* what;
        bool panelOpen, resumeTakesPresses;
        const char* resumeRole;
        UiButton* expected;
    } cases[] = {
        {"playing: the HUD's pause button", false, true, "resume", pause},
        {"paused: the panel's resume button", true, true, "resume", resume},
        {"paused, resume disabled: nothing, not the restart below it", true, false, "resume", nullptr},
        {"paused, no button of the role: nothing", true, true, "", nullptr},
    };
    for (const auto& c : cases) {
        // Closing the panel takes its dialog layer away with it, which makes the HUD's layer the
        // top one again and its pause button reachable.
        panel.setActive(c.panelOpen);
        resume->interactable = c.resumeTakesPresses;
        resumeRect->role = c.resumeRole;
        UiTree tree;
        tree.collect(engine, 800, 600);
        const UiElement* e = tree.pauseOrResume();
        EXPECT_EQ(e ? e->button.get() : nullptr, c.expected) << c.what;
    }

    // A resume button left showing under another dialog is not the top layer's.
    panel.setActive(true);
    // The last row left the resume button without its role. It is made fully usable again so that
    // only the dialog above it can explain a null result.
    resume->interactable = true;
    resumeRect->role = "resume";
    // A dialog inside a dialog opens a further layer, which leaves the resume button one layer
    // below the top.
    SceneObject& over = object("AdLoading", &panel);
    rect(over, {0.2f, 0.2f}, {0.8f, 0.8f}, "dialog");
    rect(button(over, "Cancel", "Cancel")->object(), {0, 0}, {1, 1});
    UiTree tree;
    tree.collect(engine, 800, 600);
    EXPECT_FALSE(tree.pauseOrResume()) << "a dialog over the pause panel";
}

TEST_F(UiTreeScene, AnElementFollowsTheScreenItBelongsToAndRepeatsTheTextItNames) {
    SceneObject& garage = object("Garage");
    rect(garage, {0, 0}, {1, 1});
    SceneObject& price = object("Price", &garage);
    rect(price, {0.5f, 0}, {1, 0.1f});
    price.addComponent<UiText>()->setText("1500");
    SceneObject& drive = object("Drive", &garage);
    SceneObject& owned = object("Owned", &garage);
    UiRect* mark = rect(owned, {0, 0}, {0.5f, 0.1f}, "owned");
    // Owned is a sibling of Drive, so hiding Drive would not hide it through the hierarchy; this
    // link is what ties the two together.
    mark->screen.reset(&drive);
    owned.addComponent<UiText>()->setText("Owned");
    SceneObject& ask = object("Question", &garage);
    // The {} in the question's own text is filled with the text of the element named here, and the
    // words around it are kept.
    rect(ask, {0, 0.5f}, {1, 0.6f})->textFrom.reset(&price);
    ask.addComponent<UiText>()->setText("Buy this truck for {} coins?");

    UiTree tree;
    tree.collect(engine, 800, 600);
    EXPECT_TRUE(find(tree, "Garage/Owned", UiElement::Kind::Text)) << "drawn while its screen shows";
    const UiElement* q = find(tree, "Garage/Question", UiElement::Kind::Text);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->text, "Buy this truck for 1500 coins?");
    // Owned and its parent Garage both stay active. Only the screen it is linked to goes away, and
    // that must be enough to remove it from the drawing.
    drive.setActive(false);
    tree.collect(engine, 800, 600);
    EXPECT_FALSE(find(tree, "Garage/Owned", UiElement::Kind::Text)) << "drawn without its screen";
}

// The garage's name, price and owned or locked marks come from the game's state; a text or a
// caption repeating the price says what the price element draws, not what the logic wrote.
TEST_F(UiTreeScene, TheGarageShowsTheTruckOnShowFromTheState) {
    SceneObject& garage = object("Garage");
    rect(garage, {0, 0}, {1, 1});
    SceneObject& name = object("Name", &garage);
    rect(name, {0.3f, 0}, {0.7f, 0.1f}, "truck-name");
    // Left without any text: the role alone must bring the truck's name in from the state.
    name.addComponent<UiText>();
    SceneObject& price = object("Price", &garage);
    rect(price, {0.5f, 0.1f}, {0.7f, 0.2f}, "price");
    price.addComponent<UiText>()->setText("300");  // a count-up caught mid-way
    SceneObject& owned = object("Owned", &garage);
    rect(owned, {0.3f, 0.1f}, {0.5f, 0.2f}, "owned")->showWhen = "truck-owned";
    owned.addComponent<UiText>()->setText("Owned");
    SceneObject& coin = object("PriceCoin", &garage);
    rect(coin, {0.7f, 0.1f}, {0.8f, 0.2f})->showWhen = "truck-locked";
    coin.addComponent<UiImage>()->texture = "coin";
    UiButton* buy = button(garage, "Buy", "Buy for {} coins");
    // The caption takes the price as it is drawn, after the role has replaced the text, so it must
    // read 18,750 and not the 300 set on the price element.
    rect(buy->object(), {0.6f, 0.8f}, {1, 1})->textFrom.reset(&price);

    GameStateView& s = engine.gameStateToFill();
    // A truck named Black Titan at 18750 coins, not yet owned, so "truck-locked" holds and
    // "truck-owned" doesn't.
    s.garage = {true, 1, "Black Titan", 18750, false};
    UiTree tree;
    tree.collect(engine, 1000, 500);
    const UiElement* n = find(tree, "Garage/Name", UiElement::Kind::Text);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->text, "Black Titan");
    const UiElement* p = find(tree, "Garage/Price", UiElement::Kind::Text);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->text, "18,750");
    const UiElement* b = find(tree, "Garage/Buy", UiElement::Kind::Button);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->text, "Buy for 18,750 coins");
    EXPECT_FALSE(find(tree, "Garage/Owned", UiElement::Kind::Text)) << "a locked truck";
    EXPECT_TRUE(find(tree, "Garage/PriceCoin", UiElement::Kind::Image));

    s.garage = {true, 0, "Red Hauler", 0, true};
    tree.collect(engine, 1000, 500);
    EXPECT_TRUE(find(tree, "Garage/Owned", UiElement::Kind::Text));
    EXPECT_FALSE(find(tree, "Garage/PriceCoin", UiElement::Kind::Image)) << "an owned truck";

    // With no garage in the state neither condition holds. "truck-locked" is therefore not simply
    // the opposite of "truck-owned"; if it were, the coin would appear here.
    s.garage = {};
    tree.collect(engine, 1000, 500);
    EXPECT_FALSE(find(tree, "Garage/Owned", UiElement::Kind::Text)) << "no garage in the state";
    EXPECT_FALSE(find(tree, "Garage/PriceCoin", UiElement::Kind::Image));
}

// A button without an image of its own is drawn on the screens' button texture; one with its own
// image (the daily reward's) keeps it, and no other element takes the button texture.
TEST_F(UiTreeScene, ButtonsWithoutAnImageOfTheirOwnTakeTheScreensButtonTexture) {
    SceneObject& menu = object("Menu");
    rect(menu, {0, 0}, {1, 1}, "panel");
    rect(button(menu, "Play", "Play")->object(), {0, 0}, {1, 0.2f});
    UiButton* reward = button(menu, "Reward", "Daily reward");
    rect(reward->object(), {0, 0.3f}, {1, 0.5f});
    // The image sits on the button's own object, which is what makes it the button's image.
    reward->object().addComponent<UiImage>()->texture = "reward-background";
    SceneObject& coin = object("Coin", &menu);
    rect(coin, {0, 0.6f}, {0.1f, 0.7f});
    coin.addComponent<UiImage>()->texture = "coin";

    UiTree tree;
    // Set before collect, which is where the elements are given their background.
    tree.setButtonBackground("button");
    tree.collect(engine, 800, 600);
    const UiElement* play = find(tree, "Menu/Play", UiElement::Kind::Button);
    ASSERT_TRUE(play);
    // texture is only ever the element's own image, while the shared button texture goes into
    // background, so the two can be told apart when drawing.
    EXPECT_EQ(play->texture, "");
    EXPECT_EQ(play->background, "button");
    const UiElement* own = find(tree, "Menu/Reward", UiElement::Kind::Button);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->texture, "reward-background");
    EXPECT_EQ(own->background, "") << "its own image is its background";
    const UiElement* icon = find(tree, "Menu/Coin", UiElement::Kind::Image);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->background, "");
    EXPECT_EQ(find(tree, "Menu", UiElement::Kind::Panel)->background, "");
}

// The comma goes in before each group of three digits counted from the right: 999 has none, 1000
// has one and 2147483647 has three. Zero must still give a digit and not an empty text.
TEST(UiTreeTest, PricesAreGroupedInThousands) {
    const struct {
        std::int64_t price;
        const char* shown;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {18750, "18,750"}, {2147483647, "2,147,483,647"}};
    for (const auto& c : cases) EXPECT_EQ(UiTree::groupedNumber(c.price), c.shown) << c.price;
}

TEST(UiTreeTest, TextIsSizedByItsBoxFitsItsWidthAndNeverDropsUnderTheLeast) {
    // The size starts at 60 % of the box's height, shrinks until the text fits the width, and is
    // then raised to 2.5 % of the window's height if it fell below that. The third row would need
    // about 4 px to fit 60 px; the minimum comes last, so it gets 18 and is wider than its box.
    const struct {
        const char* text;
        UiRect::Box box;
        float windowHeight, px;
    } cases[] = {
        {"Play", {0, 0, 400, 100}, 720, 60},                       // 60 % of the box's height
        {"Watch a video: +200 coins", {0, 0, 300, 100}, 720, 20},  // shrunk to fit 300 px
        {"Watch a video: +200 coins", {0, 0, 60, 100}, 720, 18},   // not under 2.5 % of 720
        {"3", {0, 0, 40, 10}, 480, 12},                            // a tiny box: still 2.5 % of 480
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(UiTree::fontFor(c.text, c.box, c.windowHeight, UiTree::estimateWidth), c.px)
            << c.text;
    }
}

TEST(UiTreeTest, LongTextWrapsAtSpaces) {
    // Ten pixels a character whatever the font size, so a width of 80 holds exactly eight
    // characters and the expected breaks can be counted by hand.
    auto tenEach = [](const std::string& t, float) { return static_cast<float>(t.size()) * 10; };
    // "Buy this" is exactly 80 wide, so a line that just fits is kept, and the space at the break
    // is dropped. After a cut word the rest starts a line: "e word" would be 60 in a width of 50,
    // so "word" moves on. A long word starts on a fresh line and doesn't fill up the one before,
    // as with "path =". An empty text still gives one empty line.
    const struct {
        const char* text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"Buy this truck", 200, {"Buy this truck"}},
        {"Buy this truck", 80, {"Buy this", "truck"}},
        {"Unbreakable word", 50, {"Unbre", "akabl", "e", "word"}},  // a word wider than the line is cut
        {"path = sdcard/Music", 90, {"path =", "sdcard/Mu", "sic"}},
        {"one\ntwo", 500, {"one", "two"}},
        {"", 100, {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(UiTree::wrapLines(c.text, 10, c.width, tenEach), c.lines) << c.text;
}

}  // namespace
}  // namespace haulroad::present
