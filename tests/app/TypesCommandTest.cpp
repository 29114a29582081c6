// The type reference: one class in full, every registered class in the whole, and a clear refusal
// of a name that is no class.
#include "app/TypesCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/engine/TypeInfo.h"
#include "scenes/GameTypes.h"

namespace haulroad {
namespace {

using ::testing::HasSubstr;

// Looks for selected table rows rather than comparing the whole text, so classes can gain other
// fields without breaking this test.
TEST(TypesCommand, OneClassShowsItsFieldsOperationsAndStatics) {
    struct Case {
        const char* type;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"Collider",
         {"## Collider\n", "| `shape` | enum (int) | 0 | 0 = Box, 1 = Circle |\n",
          "| `size` | vec3 | [1, 1, 1] | > 0, <= 1000000 |\n", "| `isTrigger` | bool | false |  |\n"}},
        {"AudioSource",
         {"| `clip` | clip | none |  |\n", "| `volume` | float | 1 | 0 to 1 |\n",
          "| `playing` | bool, read-only | false |  |\n", "| `play` | none |\n"}},
        {"LevelSelection",
         {"| `lastnoSummer` | int | 0 | any |\n", "| `OnLevelSelectSummer` | int |\n",
          "| `Loading` | object reference | none |  |\n", "| `DecisionValue` | int | 0 | any |\n"}},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(app::runTypes(c.type, out, err), 0) << c.type;
        for (const std::string& row : c.rows) EXPECT_THAT(out.str(), HasSubstr(row)) << c.type;
        // The class's own heading opens the output with no newline before it, so a heading that
        // follows a newline would belong to a second class.
        EXPECT_EQ(out.str().find("\n## "), std::string::npos) << c.type << ": one class only";
        EXPECT_EQ(err.str(), "");
    }
}

// An empty name asks for the whole reference.
TEST(TypesCommand, TheWholeReferenceHoldsEveryRegisteredClass) {
    std::ostringstream out, err;
    ASSERT_EQ(app::runTypes("", out, err), 0);
    // Registering comes after the run, so this test does not supply the game's classes to runTypes
    // itself; the call fills the registry for the loop below.
    registerGameTypes();
    // The newlines around the heading make the name match in full, so a longer name that merely
    // starts with Collider cannot stand in for Collider.
    for (const TypeInfo* t : TypeRegistry::global().all())
        EXPECT_THAT(out.str(), HasSubstr("\n## " + t->name + "\n")) << t->name;
}

// A refusal returns 2 and leaves standard output empty, with the message going to the error stream
// alone. Colider is one letter short of Collider, near enough to be suggested.
TEST(TypesCommand, AnUnknownClassIsRefusedWithTheNearestOne) {
    std::ostringstream out, err;
    EXPECT_EQ(app::runTypes("Colider", out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "haulroad types: there is no class named Colider (did you mean 'Collider'?)\n");
}

}  // namespace
}  // namespace haulroad
