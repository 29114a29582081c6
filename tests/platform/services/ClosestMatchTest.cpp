// The one "did you mean" rule: near slips find their name, far words and whole replacements find
// nothing, and a tie goes the same way every time.
#include "platform/services/ClosestMatch.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace haulroad {
namespace {

TEST(ClosestMatchTest, SlipsFindTheirNameAndFarWordsNothing) {
    const std::vector<std::string> steps = {"until-scene", "until", "press", "expect", "wait", "call"};
    const std::vector<std::string> children = {"TimerText", "timertext", "TimeBar", "Pause"};
    const std::vector<std::string> letters = {"y", "ab"};
    const std::vector<std::string> twins = {"Pause", "pAuse"};
    struct Case {
        const char* word;
        const std::vector<std::string>* candidates;
        const char* expected;  // "" = no suggestion
    };
    const Case cases[] = {
        {"until-scen", &steps, "until-scene"},  // a letter left out
        {"unitl", &steps, "until"},             // two neighbours swapped count as one slip
        {"pres", &steps, "press"},
        {"EXPECT", &steps, "expect"},  // case alone never counts
        {"wiat", &steps, "wait"},
        {"teleport", &steps, ""},     // nothing near
        {"until-scene", &steps, ""},  // the word is a candidate itself
        {"", &steps, ""},
        {"x", &letters, ""},                   // one letter replaced by another is no slip
        {"expcet-now", &steps, ""},            // more than a third of the letters wrong
        {"TimeText", &children, "TimerText"},  // the tie with "timertext" goes to the same case
        {"timetext", &children, "timertext"},
        {"TIMERTEXT", &children, "TimerText"},  // fewer case differences
        {"PAUSE", &twins, "Pause"},             // equally far in case: the first listed
        {"Paus", &children, "Pause"},
    };
    for (const Case& c : cases) {
        const auto got = closest(c.word, *c.candidates);
        EXPECT_EQ(got.value_or(""), c.expected) << "word '" << c.word << "'";
    }
}

TEST(ClosestMatchTest, SuggestionReadsAsATailOfTheMessage) {
    const std::vector<std::string_view> kinds = {"static", "field", "active"};
    EXPECT_EQ(didYouMean("statc", kinds), " (did you mean 'static'?)");
    EXPECT_EQ(didYouMean("colour", kinds), "");
    EXPECT_EQ(didYouMean("statc", std::vector<std::string>{}), "");
}

TEST(ClosestMatchTest, DistanceCountsEditsWithoutCase) {
    struct Case {
        std::string_view a, b;
        std::size_t expected;
    };
    const Case cases[] = {
        {"", "", 0},
        {"abc", "", 3},
        {"", "abc", 3},
        {"Water", "water", 0},
        {"kitten", "sitting", 3},
        {"ab", "ba", 1},
        {"Canvas", "Cnavas", 1},
        {"flaw", "lawn", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(editDistance(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

}  // namespace
}  // namespace haulroad
