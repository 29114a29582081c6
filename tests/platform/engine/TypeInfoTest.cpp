// Reflection: fields, operations and statics by name, and the errors for wrong names and types.
#include <gtest/gtest.h>

#include <limits>

#include "Recorder.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"

namespace haulroad {
namespace {
using test::Recorder;

// Checks that a component's fields, operations and statics can be reached by name. invoke,
// setField and a static's set return an empty string on success and the full message on failure,
// so a test compares text and then checks that the object changed, or did not. The fixture gives
// each test a new engine, object and Recorder, but statics and the type registry are global, so
// tests that write Shared call resetStatics afterwards. The last part starts a coroutine by name
// and runs frames to see what became of its argument.
class TypeInfoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The registry is global and SetUp runs before each test, so in one process the same type
        // is added again and again; add has to tolerate that.
        TypeRegistry::global().add<Recorder>();
        obj = &engine.createObject("o");
        rec = obj->addComponent<Recorder>();
    }
    Engine engine;
    SceneObject* obj;
    Recorder* rec;
    // Bound while the fixture is constructed, before SetUp adds Recorder to the registry, so
    // typeOf must work without that registration.
    const TypeInfo& type = typeOf<Recorder>();
};

TEST_F(TypeInfoTest, OperationsRunByNameWithTheirArgument) {
    EXPECT_EQ(type.invoke(*rec, "Bump"), "");
    EXPECT_EQ(type.invoke(*rec, "Add", Value(std::int32_t{4})), "");
    EXPECT_EQ(type.invoke(*rec, "Scale", Value(std::int32_t{2})), "") << "an int widens to a float";
    EXPECT_EQ(type.invoke(*rec, "Name", Value("x")), "");
    // The count starts at 0, so Bump accounts for 1 and Add for 4.
    EXPECT_EQ(rec->count, 5);
    EXPECT_FLOAT_EQ(rec->ratio, 2.0f);
    EXPECT_EQ(rec->label, "x");
}

TEST_F(TypeInfoTest, OperationErrorsNameTheProblem) {
    struct Case {
        const char* op;
        // An empty Value stands for "no argument": the {} rows are reported as "got no argument",
        // not as a value of some type.
        Value arg;
        const char* error;
    };
    const Case cases[] = {
        {"Missing", {}, "Recorder has no operation 'Missing'"},
        {"Add", {}, "Recorder.Add takes an int, got no argument"},
        {"Add", Value("3"), "Recorder.Add takes an int, got string"},
        {"Bump", Value(std::int32_t{1}), "Recorder.Bump takes no argument, got int"},
        {"Name", Value(1.5f), "Recorder.Name takes a string, got float"},
    };
    for (const auto& c : cases) EXPECT_EQ(type.invoke(*rec, c.op, c.arg), c.error) << c.op;
    // Arguments are checked before the operation runs. Had the refused Bump still been carried
    // out, the count would be 1.
    EXPECT_EQ(rec->count, 0);
}

TEST_F(TypeInfoTest, FieldsReadAndWriteByNameWithTypeChecks) {
    auto& other = engine.createObject("other");
    EXPECT_EQ(type.setField(*rec, "count", Value(std::int32_t{9})), "");
    EXPECT_EQ(type.setField(*rec, "target", Value(RefValue{&other, nullptr})), "");
    EXPECT_EQ(rec->count, 9);
    EXPECT_EQ(rec->target.get(), &other);
    EXPECT_EQ(*type.field("count")->get(*rec).as<std::int32_t>(), 9);
    EXPECT_EQ(type.setField(*rec, "count", Value("nine")), "Recorder.count expects int, got string");
    EXPECT_EQ(type.setField(*rec, "nope", Value(1.0f)), "Recorder has no field 'nope'");
    // The field must notice that its object is gone: reading it now yields a null object, not a
    // stale pointer. The reference `other` must not be used after this line.
    other.destroyNow();
    EXPECT_EQ(type.field("target")->get(*rec).as<RefValue>()->object, nullptr);
}

// Every write by name (the scenario runner's `set`, the content loader, the inspector) goes through
// the range declared beside the field; a refused write leaves the field as it was.
TEST_F(TypeInfoTest, WritesByNameOutsideTheDeclaredRangeAreRefusedAndChangeNothing) {
    auto* collider = obj->addComponent<Collider>();
    auto* source = obj->addComponent<AudioSource>();
    struct Case {
        Component* target;
        const char* field;
        Value value;
        const char* error;
    };
    // NaN compares false with every bound, so a check written as "below the minimum or above the
    // maximum" would let it through; it needs a test of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {collider, "size", Value(Vec3{-3, -1, -110}), "Collider.size must be positive, got [-3, -1, -110]"},
        {collider, "radius", Value(std::int32_t{0}), "Collider.radius must be positive, got 0"},
        {collider, "shape", Value(std::int32_t{99}),
         "Collider.shape must be one of 0 = Box, 1 = Circle, got 99"},
        {source, "volume", Value(1.5f), "AudioSource.volume must be from 0 to 1, got 1.5"},
        {rec, "ratio", Value(nan), "Recorder.ratio must be finite, got nan"},
        {rec, "ratio", Value(std::numeric_limits<float>::infinity()),
         "Recorder.ratio must be finite, got inf"},
    };
    for (const auto& c : cases) {
        // Read before the write, so each row is compared with the field's own state and rows
        // sharing a target do not depend on each other.
        const Value before = c.target->type().field(c.field)->get(*c.target);
        EXPECT_EQ(c.target->type().setField(*c.target, c.field, c.value), c.error) << c.field;
        // Both values are compared as text, so one check serves vectors, floats and ints alike.
        EXPECT_EQ(FieldRange::show(c.target->type().field(c.field)->get(*c.target)), FieldRange::show(before))
            << c.field << " was changed by a refused write";
    }
    // The counterpart of the refused 99: 1 is the last value the message lists, and the int
    // arrives in the component as the enum value.
    EXPECT_EQ(collider->type().setField(*collider, "shape", Value(std::int32_t{1})), "");
    EXPECT_EQ(collider->shape(), Collider::Shape::Circle);
    EXPECT_EQ(source->type().setField(*source, "volume", Value(std::int32_t{0})), "")
        << "the ends are included";
    const StaticInfo* shared = type.staticField("Shared");
    EXPECT_EQ(shared->set(Value(std::int32_t{-5})), "") << "an int without a declared range takes any int";
    // Shared outlives the fixture, so the -5 would otherwise still be there for whichever test
    // runs next.
    TypeRegistry::global().resetStatics();
}

TEST_F(TypeInfoTest, RegistryFindsTypesAndResetsStatics) {
    const TypeInfo* t = TypeRegistry::global().find("Recorder");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(TypeRegistry::global().find("recorder"), nullptr) << "names are case-sensitive";
    const StaticInfo* s = t->staticField("Shared");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->set(Value(std::int32_t{42})), "");
    EXPECT_EQ(Recorder::Shared, 42);
    TypeRegistry::global().resetStatics();
    EXPECT_EQ(Recorder::Shared, 7);
    // Adds by type description alone, giving the object a second Recorder beside the one from
    // SetUp. Only a base pointer comes back, so the cast is what proves the right class was made.
    Component* made = obj->addComponent(*t);
    EXPECT_NE(dynamic_cast<Recorder*>(made), nullptr);
}

// Keeps the argument of a routine started by name until a later frame, as a scene load does.
class LateNamer : public Behaviour {
  public:
    static constexpr const char* kTypeName = "LateNamer";
    static void describe(TypeBuilder<LateNamer>& t) { t.operation("NameLater", &LateNamer::NameLater); }
    std::string label;
    // A coroutine keeps its by-value parameters in its own frame, so s is still alive when the
    // body resumes after the wait. A reference would point at a string the caller has already
    // destroyed.
    Routine NameLater(std::string s) {
        co_await WaitFrame{};
        label = s;
    }
};

// The reflection layer refuses a routine operation with a reference parameter (a source that
// declares one is compiled by the compile_fail test); other operations may take one.
static_assert(detail::kRoutineOwnsItsArgument<Routine, std::string>);
static_assert(!detail::kRoutineOwnsItsArgument<Routine, const std::string&>);
static_assert(!detail::kRoutineOwnsItsArgument<Routine, std::int32_t&>);
// A void operation has finished by the time invoke returns, so a reference to the temporary
// argument cannot outlive it.
static_assert(detail::kRoutineOwnsItsArgument<void, const std::string&>);

TEST(TypeInfoRoutineTest, RoutineStartedByNameKeepsItsArgumentPastTheCall) {
    Engine engine;
    auto* namer = engine.createObject("namer").addComponent<LateNamer>();
    engine.runFrame();
    // The argument is a temporary that is gone when invoke returns; the routine still has it.
    EXPECT_EQ(typeOf<LateNamer>().invoke(*namer, "NameLater", Value(std::string(40, 'x'))), "");
    // The routine has started but is suspended at WaitFrame, so nothing is written until the next
    // frame resumes it.
    EXPECT_EQ(namer->label, "");
    engine.runFrame();
    EXPECT_EQ(namer->label, std::string(40, 'x'));
}

}  // namespace
}  // namespace haulroad
