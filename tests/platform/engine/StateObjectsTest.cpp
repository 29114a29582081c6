// State components and assets: audio source rules, button bindings, per-renderer materials,
// splat maps, the main camera, animation defaults and input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Recorder.h"
#include "platform/engine/AnimationPlayer.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/ObjectSwitch.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Terrain.h"
#include "platform/engine/TerrainData.h"
#include "platform/engine/UiButton.h"

namespace haulroad {
namespace {
using test::Recorder;

// Exercises the engine's components, assets and input, with a new engine or asset for each test.
// Tests set fields or call methods and read the state back; the audio tests also take the
// journal's "sound" entries as the record of what was played. Button and switch tests work through
// reflection, where a binding names its component and operation as text, so they register the
// types first. The material and terrain tests are about sharing: a component that changes its
// asset does so on a copy, which keeps the change away from other users of the same asset.
class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        obj = &engine.createObject("music");
        source = obj->addComponent<AudioSource>();
        // Assigning the clip starts nothing; the source stays silent until a test calls play().
        source->clip = theme;
    }
    // Keeps the journal's order and skips entries of other kinds, so a test can compare the whole
    // sequence of sounds.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (auto& e : engine.journal().entries()) {
            if (e.kind == "sound") out.push_back(e.text);
        }
        return out;
    }
    Engine engine;
    SceneObject* obj = nullptr;
    AudioSource* source = nullptr;
    // At 1/60 s per frame the 2 s clips last 120 frames and the 0.1 s click lasts 6.
    std::shared_ptr<AudioClip> theme = std::make_shared<AudioClip>("theme", 2.0f);
    std::shared_ptr<AudioClip> race = std::make_shared<AudioClip>("race", 2.0f);
    std::shared_ptr<AudioClip> click = std::make_shared<AudioClip>("click", 0.1f);
};

TEST_F(AudioSourceTest, PlayReplacesWhatPlayedAndRestartsFromTheBeginning) {
    source->play();
    engine.runFrames(30);
    source->clip = race;
    EXPECT_TRUE(source->isPlaying()) << "changing the clip does not touch what plays";
    source->play();
    engine.runFrames(90);  // 1.5 s into the 2 s clip
    source->play();
    // By now 2.5 s have passed since race first started but 1 s since its restart, so it is still
    // playing just if the restart went back to the beginning.
    engine.runFrames(60);  // would have ended at 2 s without the restart
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(sounds(), (std::vector<std::string>{"play theme", "play race", "play race"}));
}

TEST_F(AudioSourceTest, ClipEndsAfterItsLengthInUnscaledTimeUnlessLooping) {
    // With game time standing still, the clip can end on unscaled time alone.
    engine.setTimeScale(0);
    source->play();
    engine.runFrames(119);
    EXPECT_TRUE(source->isPlaying());
    // The 2 s clip is due at frame 120; the extra frame keeps rounding from deciding the result.
    engine.runFrames(2);
    // Reads the stored flag before isPlaying() is called, so that call cannot be what cleared it.
    EXPECT_FALSE(*source->type().field("playing")->get(*source).as<bool>()) << "the update hook ends it";
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->play();
    // 10 s, five times the clip's length.
    engine.runFrames(600);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheMusicAndKeepsClipAndFlag) {
    source->play();
    source->playOneShot(click);
    EXPECT_EQ(source->clip, theme);
    EXPECT_TRUE(source->isPlaying());
    // After the stop the second one-shot is still logged, yet the source does not count as
    // playing.
    source->stop();
    source->playOneShot(click);
    EXPECT_FALSE(source->isPlaying()) << "a one-shot does not start the clip";
    EXPECT_EQ(sounds(), (std::vector<std::string>{"play theme", "oneshot click", "stop", "oneshot click"}));
}

TEST_F(AudioSourceTest, DisabledSourcePlaysNothingAndDisablingStops) {
    SceneObject& parent = engine.createObject("parent");
    obj->setParent(&parent);
    // Three ways for a source to be off: its own flag, its object, and a parent further up. They
    // must behave alike, so one loop checks them against the same expected list.
    const std::pair<const char*, std::function<void(bool)>> ways[] = {
        {"component", [&](bool on) { source->setEnabled(on); }},
        {"object", [&](bool on) { obj->setActive(on); }},
        {"parent", [&](bool on) { parent.setActive(on); }},
    };
    for (const auto& [how, setOn] : ways) {
        // Starts the record afresh for each way, since the expected list covers one round.
        engine.journal().clear();
        source->play();
        setOn(false);
        EXPECT_FALSE(source->isPlaying()) << how;
        // Both calls are made while the source is off and must leave no entry; the list below ends
        // with the "stop" that came from disabling.
        source->play();
        source->playOneShot(click);
        EXPECT_FALSE(source->isPlaying()) << how;
        setOn(true);
        EXPECT_FALSE(source->isPlaying()) << how << ": enabling does not resume";
        EXPECT_EQ(sounds(), (std::vector<std::string>{"play theme", "stop"})) << how;
        source->stop();
    }
}

TEST_F(AudioSourceTest, EmptyClipIsSilentAndNoError) {
    source->clip = nullptr;
    source->play();
    source->playOneShot(nullptr);
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    // Looks at the whole journal and not just at sounds, so a logged complaint about the missing
    // clip would fail here too.
    EXPECT_TRUE(engine.journal().entries().empty());
}

TEST_F(AudioSourceTest, PlayingIsReadOnlyThroughReflection) {
    EXPECT_EQ(source->type().setField(*source, "playing", Value(true)), "AudioSource.playing is read-only");
    EXPECT_FALSE(source->isPlaying());
}

// A button and a target object carrying a Recorder, whose count shows whether a binding ran.
struct ButtonScene {
    ButtonScene() {
        // Bindings name Recorder as text, so it must be in the registry before a click. This runs
        // for each new scene, which means the same type is added to the global registry
        // repeatedly.
        TypeRegistry::global().add<Recorder>();
        button = engine.createObject("b").addComponent<UiButton>();
        target = &engine.createObject("t");
        rec = target->addComponent<Recorder>();
    }
    Engine engine;
    UiButton* button = nullptr;
    SceneObject* target = nullptr;
    Recorder* rec = nullptr;
};

// Inheriting the scene lets test bodies use button, target and rec directly; the table test below
// builds plain scenes instead, one per case.
class UiButtonTest : public ::testing::Test, protected ButtonScene {};

TEST_F(UiButtonTest, ClickRunsBindingsInOrderWithTheirArgument) {
    // The argument must have the operation's own type: an int32 for Add. The text "3" is refused,
    // as the error table below shows.
    button->addBinding(target, "Recorder", "Add", Value(std::int32_t{3}));
    button->addBinding(target, "Recorder", "Name", Value("done"));
    EXPECT_EQ(button->click(), "");
    EXPECT_EQ(rec->count, 3);
    EXPECT_EQ(rec->label, "done");
}

TEST(UiButtonClickTest, ClickErrorsSayWhatIsWrong) {
    struct Case {
        const char* what;
        std::function<void(ButtonScene&)> setUp;
        const char* error;
    };
    // Builds the set-up function for cases that differ just in operation and argument. It captures
    // by value because the returned function runs after bind has returned. An argument of {} is an
    // empty Value, reported as "no argument".
    auto bind = [](const char* op, Value arg) {
        return [=](ButtonScene& t) { t.button->addBinding(t.target, "Recorder", op, arg); };
    };
    const Case cases[] = {
        {"inactive",
         [](ButtonScene& t) {
             t.button->addBinding(t.target, "Recorder", "Bump");
             t.button->object().setActive(false);
         },
         "button 'b' is not active in the hierarchy"},
        {"disabled",
         [](ButtonScene& t) {
             t.button->addBinding(t.target, "Recorder", "Bump");
             t.button->setEnabled(false);
         },
         "button 'b' is disabled"},
        {"not interactable",
         [](ButtonScene& t) {
             t.button->addBinding(t.target, "Recorder", "Bump");
             t.button->interactable = false;
         },
         "button 'b' is not interactable"},
        {"no binding", [](ButtonScene&) {}, "button 'b' has no on-click binding"},
        {"unknown operation", bind("Nope", {}), "Recorder has no operation 'Nope'"},
        {"wrong argument", bind("Add", Value("3")), "Recorder.Add takes an int, got string"},
        {"missing argument", bind("Add", {}), "Recorder.Add takes an int, got no argument"},
        {"target gone",
         [](ButtonScene& t) {
             t.button->addBinding(t.target, "Recorder", "Bump");
             t.target->destroyNow();
         },
         "the target of Recorder.Bump is gone"},
        {"no such component", [](ButtonScene& t) { t.button->addBinding(t.target, "UiText", "Bump"); },
         "the object 't' has no UiText"},
    };
    for (const auto& c : cases) {
        // A new scene per case, so a disabled button or a destroyed target does not carry over
        // into the next one.
        ButtonScene t;
        c.setUp(t);
        EXPECT_EQ(t.button->click(), c.error) << c.what;
        EXPECT_EQ(t.rec->count, 0) << c.what;
    }
}

TEST_F(UiButtonTest, FailingBindingDoesNotStopTheOthers) {
    button->addBinding(target, "Recorder", "Add", Value(std::int32_t{3}));
    button->addBinding(target, "Recorder", "Nope");
    button->addBinding(target, "Recorder", "Add", Value(std::int32_t{4}));
    EXPECT_EQ(button->click(), "Recorder has no operation 'Nope'");
    // 3 + 4: the binding after the failing one ran as well, although click() reports the failure.
    EXPECT_EQ(rec->count, 7);
}

// A material's properties, however they were added: each name once, listed in name order (the dump
// prints them so), each with its own texture and offset; reading a missing one adds nothing.
TEST(MaterialTest, PropertiesKeepTheirOwnValuesAndListInNameOrder) {
    Material m("ground");
    auto grass = std::make_shared<Texture>("grass");
    // A setter adds the property if it is new. The second write to _Mask further down replaces the
    // offset and does not list the name twice.
    m.setTextureOffset("_Mask", {0.25f, 0});
    m.setMainTexture(grass);
    m.setTextureOffset("_Detail", {0, -1});
    m.setTextureOffset("_Mask", {0.5f, 2});
    // Setting a null texture still creates the property, so _Bump is listed although it has no
    // texture.
    m.setTexture("_Bump", nullptr);
    // The main-texture setters are shorthand for _MainTex: this offset and the texture set above
    // end up in the same entry.
    m.setMainTextureOffset({3, 4});
    EXPECT_EQ(m.properties(), (std::vector<std::string>{"_Bump", "_Detail", "_MainTex", "_Mask"}));
    const struct {
        const char* property;
        Vec2 offset;
        bool textured;
    } want[] = {{"_Bump", {0, 0}, false},
                {"_Detail", {0, -1}, false},
                {"_MainTex", {3, 4}, true},
                {"_Mask", {0.5f, 2}, false}};
    for (const auto& w : want) {
        EXPECT_TRUE(m.hasProperty(w.property)) << w.property;
        EXPECT_EQ(m.textureOffset(w.property), w.offset) << w.property;
        EXPECT_EQ(m.texture(w.property) == grass, w.textured) << w.property;
    }
    // A missing property reads as a zero offset and a null texture; the checks after it make sure
    // that these reads did not create it.
    EXPECT_EQ(m.textureOffset("_Missing"), (Vec2{0, 0}));
    EXPECT_EQ(m.texture("_Missing"), nullptr);
    EXPECT_FALSE(m.hasProperty("_Missing")) << "reading adds nothing";
    EXPECT_FALSE(m.hasProperty("_Mas")) << "a name is matched whole";
    EXPECT_EQ(m.copy()->properties(), m.properties());
}

TEST(RendererTest, OwnMaterialIsACopyThatLeavesTheSharedOneAlone) {
    Engine engine;
    auto shared = std::make_shared<Material>("arrows");
    auto red = std::make_shared<Texture>("red");
    shared->setMainTexture(red);
    auto* a = engine.createObject("a").addComponent<Renderer>();
    auto* b = engine.createObject("b").addComponent<Renderer>();
    a->sharedMaterial = shared;
    b->sharedMaterial = shared;

    // The first call to material() makes the renderer's own copy, which takes over the red
    // texture. Later writes go to that copy, so the shared material keeps its zero offset and
    // gains no _Detail.
    auto own = a->material();
    own->setMainTextureOffset({-0.5f, 0});
    own->setTexture("_Detail", std::make_shared<Texture>("blue"));
    EXPECT_EQ(a->material(), own) << "the copy is made once and kept";
    EXPECT_EQ(own->mainTexture(), red);
    EXPECT_EQ(shared->mainTextureOffset(), (Vec2{0, 0}));
    EXPECT_FALSE(shared->hasProperty("_Detail"));
    EXPECT_EQ(a->sharedMaterial, shared);
    // Sharing a material with a renderer that made a copy does not give this one a copy.
    EXPECT_FALSE(b->hasOwnMaterial());

    auto* bare = engine.createObject("bare").addComponent<Renderer>();
    EXPECT_NE(bare->material(), nullptr) << "no shared material still gives a material to write to";
}

// The reflected mainTexture is what the renderer draws: its own copy once it has one.
TEST(RendererTest, ReflectedMainTextureIsTheDrawnOneAndReadOnly) {
    Engine engine;
    auto shared = std::make_shared<Material>("paint");
    auto red = std::make_shared<Texture>("red");
    shared->setMainTexture(red);
    auto* r = engine.createObject("body").addComponent<Renderer>();
    const TypeInfo& type = typeOf<Renderer>();
    const FieldInfo* field = type.field("mainTexture");
    ASSERT_NE(field, nullptr);
    auto shown = [&] {
        const Value value = field->get(*r);  // as() points into the value: keep it alive
        // Null if the value holds no asset at all; the asset inside may be null as well, so both
        // are tested before the name is read.
        const auto* a = value.as<AssetValue>();
        return a && a->asset ? a->asset->name() : std::string("(none)");
    };
    EXPECT_EQ(shown(), "(none)");
    r->sharedMaterial = shared;
    EXPECT_EQ(shown(), "red");
    shared->setMainTexture(std::make_shared<Texture>("blue"));
    EXPECT_EQ(shown(), "blue") << "read afresh on every read";
    // Calling material() here splits the renderer from the shared blue paint, so red can only come
    // from the copy.
    r->material()->setMainTexture(red);
    EXPECT_EQ(shown(), "red") << "the own copy is what is drawn";
    EXPECT_EQ(type.setField(*r, "mainTexture", Value(AssetValue{red})), "Renderer.mainTexture is read-only");
}

TEST(ObjectSwitchTest, ButtonsShowAndHideTheSwitchedObject) {
    // The bindings below look up ObjectSwitch by its registered name.
    registerEngineTypes();
    Engine engine;
    SceneObject& panel = engine.createObject("panel");
    // The panel starts hidden, so Show has to work on a component whose object is inactive; what
    // must be active is the button that is clicked.
    panel.setActive(false);
    panel.addComponent<ObjectSwitch>();
    auto* open = engine.createObject("open").addComponent<UiButton>();
    open->addBinding(&panel, "ObjectSwitch", "Show");
    // As a child of the panel this button is active in the hierarchy just while the panel is
    // shown, which is why its second click is refused.
    auto* close = engine.createObject("close", &panel).addComponent<UiButton>();
    close->addBinding(&panel, "ObjectSwitch", "Hide");

    EXPECT_EQ(open->click(), "");
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(close->click(), "") << "a button inside the panel closes it";
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_NE(close->click(), "") << "once closed, its own button cannot be pressed again";
}

TEST(TerrainDataTest, SplatMapRoundTripsWhole) {
    TerrainData data("ground", 4, 2);
    // A terrain of resolution 4 with 2 layers gives a 4 x 4 x 2 map. Changes to this copy reach
    // the terrain through setSplatMap alone.
    SplatMap map = data.splatMap();
    map.at(1, 2, 0) = 0.3f;
    map.at(3, 3, 1) = 0.7f;
    EXPECT_EQ(data.splatMap().at(1, 2, 0), 0.0f) << "the read is a copy";
    EXPECT_EQ(data.setSplatMap(map), "");
    const SplatMap back = data.splatMap();
    EXPECT_EQ(back.weights(), map.weights());
    EXPECT_FLOAT_EQ(back.at(1, 2, 0), 0.3f);
    EXPECT_FLOAT_EQ(back.at(3, 3, 1), 0.7f);
    EXPECT_EQ(data.revision(), 1);
}

TEST(TerrainDataTest, MismatchedWriteIsRejectedAndChangesNothing) {
    TerrainData data("ground", 4, 2);
    SplatMap painted = data.splatMap();
    // One accepted write gives the rejected ones something to damage: afterwards this weight must
    // still be 1 and the revision still 1.
    painted.at(0, 0, 0) = 1;
    ASSERT_EQ(data.setSplatMap(painted), "");
    // Wrong in the layers, in both sides, in one side, and empty. The 4 x 5 map shows that both
    // sides are compared.
    for (const SplatMap& wrong : {SplatMap(4, 4, 3), SplatMap(5, 5, 2), SplatMap(4, 5, 2), SplatMap()}) {
        EXPECT_NE(data.setSplatMap(wrong).find("does not fit terrain 'ground' of 4 x 4 x 2"),
                  std::string::npos)
            << wrong.width() << "x" << wrong.height() << "x" << wrong.layers();
    }
    EXPECT_EQ(data.revision(), 1) << "a rejected write is no revision";
    EXPECT_EQ(data.splatMap().at(0, 0, 0), 1.0f);
}

TEST(TerrainDataTest, AnEditInPlaceIsOneWrite) {
    TerrainData data("ground", 2, 3);
    data.editSplatMap([](SplatMap& m) {
        m.at(0, 1, 2) = 0.5f;
        m.mutableWeights()[0] = 1.0f;  // cell (0, 0), layer 0
    });
    EXPECT_EQ(data.revision(), 1);
    EXPECT_FLOAT_EQ(data.weight(0, 1, 2), 0.5f);
    EXPECT_FLOAT_EQ(data.weight(0, 0, 0), 1.0f);
    // Index 2 is outside a resolution of 2, and such a read gives 0.
    EXPECT_EQ(data.weight(2, 0, 0), 0.0f);
    EXPECT_EQ(data.revision(), 1) << "inspecting changes nothing";

    const std::vector<TerrainData::LayerSummary> s = data.summary();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_FLOAT_EQ(s[0].max, 1.0f);
    // A layer has 2 x 2 = 4 cells, so a single weight of 1 gives a mean of 0.25, and the 0.5 in
    // layer 2 gives 0.125.
    EXPECT_FLOAT_EQ(s[0].mean, 0.25f);
    EXPECT_FLOAT_EQ(s[1].max, 0.0f);
    EXPECT_FLOAT_EQ(s[2].min, 0.0f);
    EXPECT_FLOAT_EQ(s[2].mean, 0.125f);
}

// The authored ground is painted when a scene first uses it; until then it has its size and no
// weights. Copies made before the painting paint on their own and stay independent.
TEST(TerrainDataTest, PaintedOnFirstUseReadsAsPaintedAndCopiesStayIndependent) {
    int paintings = 0;
    // The painter is kept and run later, also by copies made before the painting, so the counter
    // it refers to must outlive them.
    auto authored = TerrainData::paintedOnFirstUse("ground", 3, 2, [&paintings](SplatMap& m) {
        ++paintings;
        m.at(1, 2, 1) = 0.75f;
    });
    EXPECT_EQ(authored->resolution(), 3);
    EXPECT_EQ(authored->layers(), 2);
    EXPECT_TRUE(authored->contains(2, 2, 1));
    EXPECT_FALSE(authored->contains(3, 0, 0));
    EXPECT_EQ(authored->revision(), 1) << "the painting is one write, as an edit in place";
    auto first = authored->copy();
    auto second = authored->copy();
    EXPECT_EQ(paintings, 0) << "nothing read the weights yet";

    // Editing counts as a first use: the copy is painted to 0.75 and then set to 0.
    first->editSplatMap([](SplatMap& m) { m.at(1, 2, 1) = 0; });
    EXPECT_EQ(first->weight(1, 2, 1), 0.0f);
    // The copy keeps a count of its own, which stands at 1 after this edit although the painting
    // had to run first.
    EXPECT_EQ(first->revision(), 1);
    EXPECT_FLOAT_EQ(second->weight(1, 2, 1), 0.75f);
    EXPECT_FLOAT_EQ(authored->weight(1, 2, 1), 0.75f);
    // 3 x 3 cells with 2 layers make 18 weights.
    EXPECT_EQ(authored->splatMap().weights().size(), 18u);
    EXPECT_EQ(paintings, 3) << "each painted once, on its first use";
    EXPECT_EQ(authored->copy()->weight(1, 2, 1), 0.75f);
    EXPECT_EQ(paintings, 3) << "a copy of painted data copies the weights";
}

// Edits asked for before the painting are counted at once and run after it, oldest first (these two
// give another weight in the other order); a copy keeps only the edits made before it.
TEST(TerrainDataTest, EditsBeforeThePaintingAreCountedNowAndRunAfterItInOrder) {
    int paintings = 0;
    auto data = TerrainData::paintedOnFirstUse("ground", 3, 2, [&paintings](SplatMap& m) {
        ++paintings;
        m.at(1, 2, 1) = 0.75f;
    });
    data->editWhenUsed([](SplatMap& m) { m.at(1, 2, 1) *= 2; });
    // Taken between the two edits, so it carries the doubling but not the subtraction.
    auto copy = data->copy();
    data->editWhenUsed([](SplatMap& m) { m.at(1, 2, 1) -= 1; });
    EXPECT_EQ(data->revision(), 3) << "the painting and both edits";
    EXPECT_EQ(paintings, 0) << "nothing read the weights yet";
    // 0.75 * 2 - 1 = 0.5; the other order would give (0.75 - 1) * 2 = -0.5. The copy stops at 0.75
    // * 2 = 1.5.
    EXPECT_FLOAT_EQ(data->weight(1, 2, 1), 0.5f);
    EXPECT_FLOAT_EQ(copy->weight(1, 2, 1), 1.5f);
    EXPECT_EQ(paintings, 2);

    data->editWhenUsed([](SplatMap& m) { m.at(0, 0, 0) = 1; });  // painted already: runs now
    EXPECT_FLOAT_EQ(data->weight(0, 0, 0), 1);
    EXPECT_FLOAT_EQ(data->weight(1, 2, 1), 0.5f);
    EXPECT_EQ(data->revision(), 4);
    // Data made with the plain constructor has no painting to wait for, so its revision counts
    // just the edit.
    TerrainData made("made", 2, 1);
    made.editWhenUsed([](SplatMap& m) { m.at(1, 1, 0) = 0.25f; });
    EXPECT_FLOAT_EQ(made.splatMap().at(1, 1, 0), 0.25f);
    EXPECT_EQ(made.revision(), 1);
    EXPECT_EQ(paintings, 2);
}

// Every load of a scene starts from the ground as painted: the terrain changes a copy of its own.
TEST(TerrainTest, ChangesGoToACopyOfItsOwnAndLeaveTheAuthoredDataAlone) {
    Engine engine;
    auto authored = std::make_shared<TerrainData>("ground", 2, 2);
    auto* first = engine.createObject("a").addComponent<Terrain>();
    auto* second = engine.createObject("b").addComponent<Terrain>();
    first->terrainData = second->terrainData = authored;
    // currentData() gives the shared data until data() has been called; data() is the call that
    // makes the terrain's own copy, so code that merely looks should use currentData().
    EXPECT_EQ(first->currentData(), authored.get());
    first->data()->editSplatMap([](SplatMap& m) { m.at(1, 1, 1) = 1; });
    EXPECT_NE(first->currentData(), authored.get());
    EXPECT_EQ(first->data(), first->currentData()) << "the copy is made once and kept";
    EXPECT_EQ(first->currentData()->weight(1, 1, 1), 1.0f);
    EXPECT_EQ(authored->weight(1, 1, 1), 0.0f);
    // The second terrain copies the authored data after the first was edited and still finds 0
    // there.
    EXPECT_EQ(second->data()->weight(1, 1, 1), 0.0f);
    // Without any terrain data there is nothing to copy, and the result is null.
    EXPECT_EQ(engine.createObject("c").addComponent<Terrain>()->data(), nullptr);
}

TEST(SplatMapTest, OutOfRangeAccessIsCountedAndTouchesNoData) {
    SplatMap map(2, 2, 2);
    const std::vector<float> before = map.weights();
    // Each of the three indices is wrong once on the high side and once below zero.
    const int bad[][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {-1, 0, 0}, {0, -1, 1}, {0, 0, -1}};
    for (const auto& b : bad) {
        map.at(b[0], b[1], b[2]) = 5;
        EXPECT_EQ(map.at(b[0], b[1], b[2]), 0.0f) << "a lost write reads back as 0";
    }
    EXPECT_EQ(map.weights(), before);
    // Six bad indices, each written once and read once, make 12 errors; the text of the last one
    // names the last index in the table.
    EXPECT_EQ(map.rangeErrors(), 12);
    EXPECT_EQ(map.lastError(), "splat map index (0, 0, -1) is outside 2 x 2 x 2");
    // Reading through a const reference counts an error too, which brings the total to 13.
    const SplatMap& cmap = map;
    EXPECT_EQ(cmap.at(9, 9, 9), 0.0f);
    EXPECT_EQ(map.rangeErrors(), 13);

    // 2^20 x 2^20 x 4 is 2^42 weights, more than a 32-bit int can count.
    const SplatMap huge(1 << 20, 1 << 20, 4);
    EXPECT_EQ(huge.weights().size(), 0u) << "a size past the limit makes an empty map, not an overflow";
    EXPECT_EQ(huge.width(), 0);
}

TEST(CameraTest, MainCameraIsTheFirstEnabledOneOnAnActiveTaggedObject) {
    Engine engine;
    EXPECT_EQ(Camera::findMain(engine), nullptr);
    // The three cameras created before the right one each fail a single condition: no tag, an
    // inactive object, a disabled component. Taking the first camera, or skipping one check, would
    // return the wrong one.
    engine.createObject("untagged").addComponent<Camera>();
    auto& off = engine.createObject("off");
    off.setTag("MainCamera");
    off.addComponent<Camera>();
    off.setActive(false);
    auto& disabled = engine.createObject("disabled");
    disabled.setTag("MainCamera");
    disabled.addComponent<Camera>()->setEnabled(false);
    auto& main = engine.createObject("main");
    main.setTag("MainCamera");
    Camera* cam = main.addComponent<Camera>();
    EXPECT_EQ(Camera::findMain(engine), cam);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
}

TEST(AnimationPlayerTest, EnablingPlaysTheDefaultState) {
    Engine engine;
    auto& door = engine.createObject("door");
    // Inactive during set-up, so defaultState is already in place when activation enables the
    // player.
    door.setActive(false);
    auto* anim = door.addComponent<AnimationPlayer>();
    anim->defaultState = "Closed";
    door.setActive(true);
    EXPECT_EQ(anim->currentState(), "Closed");
    anim->play("BackDoor");
    EXPECT_EQ(anim->currentState(), "BackDoor");
    // Enabling again goes back to the default state and does not resume "BackDoor".
    anim->setEnabled(false);
    anim->setEnabled(true);
    EXPECT_EQ(anim->currentState(), "Closed");
}

TEST(InputTest, AxesAndTouchesKeepTheirValuesUntilTheDriverChangesThem) {
    Engine engine;
    Input& in = engine.input();
    EXPECT_EQ(in.axis(Input::kMouseX), 0.0f);
    in.setAxis("Mouse X", 1.5f);
    in.setAxis("Mouse ScrollWheel", -0.25f);
    in.setAxis("Mouse Y", NAN);
    in.setTouches({{7, TouchPhase::Moved, {10, 20}, {2, -1}}});
    // Frames pass with no new input, to show that the engine does not reset axes or touches by
    // itself.
    engine.runFrames(3);
    EXPECT_EQ(in.axis("Mouse X"), 1.5f);
    EXPECT_EQ(in.axis("Mouse ScrollWheel"), -0.25f);
    EXPECT_EQ(in.axis("Mouse Y"), 0.0f) << "a value that is not finite reads as 0";
    EXPECT_EQ(in.axis("mouse x"), 0.0f) << "unknown names read 0";
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).fingerId, 7);
    EXPECT_EQ(in.touch(0).deltaPosition, (Vec2{2, -1}));
    // An index outside the list gives a placeholder touch with finger -1 and phase Cancelled, so
    // callers need no range check before reading.
    EXPECT_EQ(in.touch(1).fingerId, -1);
    EXPECT_EQ(in.touch(-1).phase, TouchPhase::Cancelled);
    in.clear();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(in.axis("Mouse X"), 0.0f);
}

TEST(EngineTypesTest, EveryEngineComponentIsRegisteredByName) {
    // Several tests in this program call this, so it has to cope with being run repeatedly.
    registerEngineTypes();
    for (const char* name : {"AudioSource", "AnimationPlayer", "UiText", "UiButton", "UiImage", "Renderer",
                             "Camera", "Terrain", "RigidBody", "Collider", "ObjectSwitch"}) {
        const TypeInfo* t = TypeRegistry::global().find(name);
        ASSERT_NE(t, nullptr) << name;
        // A type found by name can still lack a factory; make is what lets a component be created
        // from its name.
        EXPECT_TRUE(t->make) << name << " can be added by name";
    }
}

}  // namespace
}  // namespace haulroad
