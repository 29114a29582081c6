// What the window's UI shows of a scene: panels, captions, locks and disabled buttons.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/UiButton.h"
#include "platform/engine/UiText.h"
#include "present/UiTree.h"

namespace haulroad::present {
namespace {

TEST(UiTreeTest, HumanNamesSplitWordsAndDropWidgetSuffixes) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"RateUsButton", "Rate Us"},
        {"Level12", "Level 12"},
        {"MainMenuPannel", "Main Menu"},
        {"Hud", "Hud"},
        {"Button", "Button"},
        {"free_mode", "free mode"},
        {"", ""},
        {"SummerLevelsPanel", "Summer Levels"},
    };
    for (const auto& c : cases) EXPECT_EQ(UiTree::humanName(c.name), c.shown) << c.name;
}

class UiTreeScene : public ::testing::Test {
  protected:
    void SetUp() override { registerEngineTypes(); }
    UiButton* button(SceneObject& parent, const std::string& name) {
        return engine.createObject(name, &parent).addComponent<UiButton>();
    }
    Engine engine;
};

TEST_F(UiTreeScene, EachCanvasChildWithWidgetsIsAPanelInSceneOrder) {
    SceneObject& canvas = engine.createObject("Canvas");
    SceneObject& menu = engine.createObject("MainMenuPannel", &canvas);
    engine.createObject("Title", &menu).addComponent<UiText>()->setText("Haulroad");
    button(menu, "PlayButton");
    engine.createObject("EmptyGroup", &canvas);  // holds nothing to draw
    SceneObject& hidden = engine.createObject("QuitPannel", &canvas);
    button(hidden, "YesButton");
    hidden.setActive(false);

    UiTree tree;
    tree.collect(engine);
    ASSERT_EQ(tree.panels().size(), 1u);
    const UiPanel& p = tree.panels()[0];
    EXPECT_EQ(p.title, "Main Menu");
    ASSERT_EQ(p.widgets.size(), 2u);
    EXPECT_EQ(p.widgets[0].kind, UiWidget::Kind::Text);
    EXPECT_EQ(p.widgets[0].label, "Haulroad");
    EXPECT_EQ(p.widgets[1].kind, UiWidget::Kind::Button);
    EXPECT_EQ(p.widgets[1].label, "Play");
}

TEST_F(UiTreeScene, LevelButtonsShowTheirNumberTheirLockAndWhetherTheyTakeClicks) {
    SceneObject& canvas = engine.createObject("Canvas");
    SceneObject& levels = engine.createObject("SummerLevelsPannel", &canvas);
    for (int i = 1; i <= 2; ++i) {
        UiButton* b = button(levels, "Level" + std::to_string(i));
        SceneObject& lock = engine.createObject("Lock", &b->object());
        lock.setActive(i == 2);
        engine.createObject("Number", &b->object()).addComponent<UiText>()->setText(std::to_string(i));
        b->interactable = i == 1;
    }
    UiTree tree;
    tree.collect(engine);
    ASSERT_EQ(tree.panels().size(), 1u);
    const auto& w = tree.panels()[0].widgets;
    ASSERT_EQ(w.size(), 2u);  // the numbers are captions, not texts of their own
    EXPECT_EQ(w[0].label, "1");
    EXPECT_FALSE(w[0].locked);
    EXPECT_TRUE(w[0].enabled);
    EXPECT_EQ(w[1].label, "2");
    EXPECT_TRUE(w[1].locked);
    EXPECT_FALSE(w[1].enabled);
    EXPECT_EQ(w[1].button.get()->object().name(), "Level2");
}

TEST_F(UiTreeScene, NestedGroupsBecomeSectionsAndADisabledButtonComponentIsDisabled) {
    SceneObject& canvas = engine.createObject("Canvas");
    SceneObject& panel = engine.createObject("LevelSelectionPannel", &canvas);
    SceneObject& modes = engine.createObject("ModeSelection", &panel);
    button(modes, "SummerButton")->setEnabled(false);
    engine.createObject("BlankText", &panel).addComponent<UiText>();  // empty text draws nothing

    UiTree tree;
    tree.collect(engine);
    ASSERT_EQ(tree.panels().size(), 1u);
    const auto& w = tree.panels()[0].widgets;
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].kind, UiWidget::Kind::Section);
    EXPECT_EQ(w[0].label, "Mode Selection");
    EXPECT_EQ(w[1].label, "Summer");
    EXPECT_EQ(w[1].depth, 1);
    EXPECT_FALSE(w[1].enabled);
}

}  // namespace
}  // namespace haulroad::present
