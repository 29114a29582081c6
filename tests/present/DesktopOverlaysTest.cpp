// The desktop's card of problems (content read again that could not be taken): what it lists, that
// it fits the window at every shape, and that it goes when cleared.
#include "present/DesktopOverlays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace haulroad::present {
namespace {

// Feeds numbered problem lines to the overlays and checks the card they draw. Each parameter case
// passes through showProblems, is drawn at three window shapes, and has its elements looked up by
// name and measured against the window. The same overlays object is then cleared and drawn once
// more to see that the card is gone.
std::vector<std::string> problems(std::size_t n) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < n; ++i)
        out.push_back("content/levels/summer-0" + std::to_string(i % 10) + ".toml:3: problem " +
                      std::to_string(i));
    return out;
}

// The result points into the vector passed in, so that vector has to outlive the use of the
// pointer; null means no element has the name.
const UiElement* named(const std::vector<UiElement>& elements, const std::string& name) {
    for (const UiElement& e : elements)
        if (e.name == name) return &e;
    return nullptr;
}

struct CardCase {
    std::size_t lines;
    const char* last;  // the card's last line
    bool counted;      // "... and N more"
};

// GoogleTest finds this by argument-dependent lookup and prints the case with it instead of its
// raw bytes.
void PrintTo(const CardCase& c, std::ostream* os) {
    *os << c.lines << " lines";
}

class ProblemsCard : public ::testing::TestWithParam<CardCase> {};

TEST_P(ProblemsCard, ListsTheFirstLinesInsideTheWindow) {
    const CardCase& c = GetParam();
    DesktopOverlays overlays;
    overlays.showProblems("The content was not reloaded", problems(c.lines));
    // The first entry names std::pair so the list's type can be deduced; the bare braces after it
    // convert to that type.
    for (auto [w, h] : {std::pair{1280, 720}, {854, 480}, {412, 915}}) {
        const std::vector<UiElement> drawn = overlays.elements(w, h, 0, 3);
        const UiElement* card = named(drawn, "overlay:problems");
        const UiElement* text = named(drawn, "overlay:problems/text");
        const UiElement* close = named(drawn, "overlay:problems/close");
        // ASSERT leaves the test here, so the null pointers are not dereferenced below.
        ASSERT_TRUE(card && text && close);
        EXPECT_EQ(text->text.rfind("The content was not reloaded\n", 0), 0u) << text->text;
        EXPECT_NE(text->text.find(c.last), std::string::npos) << text->text;
        // Never more than the card's lines, the rest counted.
        EXPECT_EQ(text->text.find("problem " + std::to_string(DesktopOverlays::kProblemLines)),
                  std::string::npos);
        // Compares two truths, so the closing count has to be missing when everything fits as well
        // as present when it does not.
        EXPECT_EQ(text->text.find("more (all of them on standard error)") != std::string::npos, c.counted);
        EXPECT_TRUE(close->interactable);
        for (const UiElement* e : {card, text, close}) {
            EXPECT_GE(e->rect.x, 0) << e->name << " at " << w << "x" << h;
            EXPECT_GE(e->rect.y, 0) << e->name;
            EXPECT_LE(e->rect.x + e->rect.w, static_cast<float>(w)) << e->name;
            EXPECT_LE(e->rect.y + e->rect.h, static_cast<float>(h)) << e->name;
        }
        EXPECT_LE(close->rect.y + close->rect.h, card->rect.y + card->rect.h) << "the button is on the card";
    }
    overlays.clearProblems();
    EXPECT_FALSE(overlays.problemsShowing());
    EXPECT_EQ(named(overlays.elements(1280, 720, 0, 3), "overlay:problems"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Lines, ProblemsCard,
                         ::testing::Values(CardCase{1, "problem 0", false},
                                           CardCase{DesktopOverlays::kProblemLines, "problem 7", false},
                                           CardCase{DesktopOverlays::kProblemLines + 4,
                                                    "... and 4 more (all of them on standard error)", true}));

}  // namespace
}  // namespace haulroad::present
