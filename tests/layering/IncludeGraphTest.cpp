// The include graph of src/ against the table of allowed edges in docs/engine.md, and the
// checker's own cases on small trees made here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "layering/IncludeGraph.h"

namespace haulroad::test::layering {
namespace {

using ::testing::HasSubstr;

// A file that cannot be opened gives an empty string, which the parser answers with its error
// about missing folder rows.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

TEST(IncludeGraph, EveryIncludeUnderSrcTakesAnEdgeOfTheTable) {
    const std::filesystem::path root = HAULROAD_SOURCE_DIR;
    std::vector<std::string> errors;
    const LayerTable table = parseLayerTable(readFile(root / "docs/engine.md"), errors);
    // Stops here because a folder row lost to a parse error would turn that folder's files into
    // further faults in the check.
    ASSERT_TRUE(errors.empty()) << joined(errors);
    const std::vector<SourceFile> files = readSources(root / "src");
    // Guards against a wrong root, where a nearly empty tree would have few includes to object to.
    ASSERT_GT(files.size(), 100u) << "the sources were not found under " << root / "src";
    const std::vector<std::string> faults = check(table, files);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

// A small table in the form of docs/engine.md: a bottom, two folders over it, one over both, and
// an edge some files only may take.
constexpr const char* kTable = R"(# Engine

## Include edges

| Folder | May include | Why |
|---|---|---|
| `base` |  | the bottom |
| `low` | `base` | |
| `mid` | `low`, `base` | |
| `top` | `mid`, `low`, `base` | |
| `view` | `base` | |

| Edge | Only from | Why |
|---|---|---|
| `view` -> `top` | `view/Scripted.cpp` | a scripted run |

| Edge | Still in | Until |
|---|---|---|
| `view` -> `mid` | `view/Old.cpp` | it moves to top |

## Another section

| Folder | May include | Why |
|---|---|---|
| `ignored` | `top` | not part of the table |
)";

struct GraphCase {
    const char* name;
    std::vector<SourceFile> extra;    // files added to a tree that passes as it stands
    std::vector<std::string> faults;  // a part of each fault expected, in order; none: it passes
    friend void PrintTo(const GraphCase& c, std::ostream* os) { *os << c.name; }
};

// view/Scripted.cpp takes the file edge to `top`, and view/Old.cpp has to take the leaving edge to
// `mid` or its row would be reported. In mid/M.cpp "M.h" resolves beside the file, within one
// folder, while <vector> and package/Unknown.h match no path and are dropped.
std::vector<SourceFile> passingTree() {
    return {
        {"base/B.h", ""},
        {"low/L.h", "#include \"base/B.h\"\n"},
        {"mid/M.h", "#include \"low/L.h\"\n#include <base/B.h>\n"},
        {"mid/M.cpp", "#include \"M.h\"\n#include <vector>\n#include \"package/Unknown.h\"\n"},
        {"top/T.cpp", "#include \"mid/M.h\"\n"},
        {"view/Scripted.cpp", "#include \"top/T.cpp\"\n"},
        {"view/Old.cpp", "#include \"mid/M.h\"\n"},
    };
}

class IncludeGraphCases : public ::testing::TestWithParam<GraphCase> {};

TEST_P(IncludeGraphCases, FindsEachFault) {
    std::vector<std::string> errors;
    const LayerTable table = parseLayerTable(kTable, errors);
    ASSERT_TRUE(errors.empty()) << joined(errors);
    std::vector<SourceFile> files = passingTree();
    for (const SourceFile& f : GetParam().extra) {
        // A case file with a known path replaces the old text instead of standing next to it. With
        // two copies of view/Old.cpp the first would still take the leaving edge and hide the
        // fault that ALeavingEdgeNoLongerTaken expects.
        auto same =
            std::find_if(files.begin(), files.end(), [&](const SourceFile& g) { return g.path == f.path; });
        if (same != files.end()) {
            *same = f;
        } else {
            files.push_back(f);
        }
    }
    const std::vector<std::string> faults = check(table, files);
    // Ends the test on a different count, since the loop below indexes both lists with the same i.
    ASSERT_EQ(faults.size(), GetParam().faults.size()) << joined(faults);
    for (std::size_t i = 0; i < faults.size(); ++i) EXPECT_THAT(faults[i], HasSubstr(GetParam().faults[i]));
}

INSTANTIATE_TEST_SUITE_P(
    Trees, IncludeGraphCases,
    ::testing::Values(
        GraphCase{"AsItStands", {}, {}},
        GraphCase{"AnUpwardInclude",
                  {{"low/L.cpp", "// up\n#include \"mid/M.h\"\n"}},
                  {"src/low/L.cpp:2: includes mid/M.h, an edge low -> mid"}},
        GraphCase{"AnAngledUpwardInclude",
                  {{"base/B.cpp", "#include <top/T.cpp>\n"}},
                  {"src/base/B.cpp:1: includes top/T.cpp, an edge base -> top"}},
        GraphCase{"AQuotedIncludeBesideTheFileThatLeavesItsFolder",
                  {{"low/L.cpp", "#include \"../top/T.cpp\"\n"}},
                  {"an edge low -> top"}},
        GraphCase{"AnEdgeOfSomeFilesFromAnotherFile",
                  {{"view/Window.cpp", "#include \"top/T.cpp\"\n"}},
                  {"src/view/Window.cpp:1: includes top/T.cpp, an edge view -> top"}},
        GraphCase{"ALeavingEdgeTakenByANewFile",
                  {{"view/New.cpp", "#include \"mid/M.h\"\n"}},
                  {"src/view/New.cpp:1: includes mid/M.h, an edge view -> mid"}},
        GraphCase{
            "ALeavingEdgeNoLongerTaken",
            {{"view/Old.cpp", "#include \"base/B.h\"\n"}},
            {"docs/engine.md:19: no include takes the leaving edge view -> mid any more: delete the row"}},
        GraphCase{"AFolderInsideAListedOneBelongsToIt",
                  {{"view/web/Touch.cpp", "#include \"mid/M.h\"\n"}},
                  {"src/view/web/Touch.cpp:1: includes mid/M.h, an edge view -> mid"}},
        GraphCase{"AFolderWithoutARow",
                  {{"extra/X.cpp", "#include \"base/B.h\"\n"}, {"X.cpp", ""}},
                  {"src/ has no row", "src/extra/ has no row"}},
        GraphCase{"AnEdgeOfSomeFilesLeftUntaken", {{"view/Scripted.cpp", ""}}, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(IncludeGraph, AFileNamedByAnEdgeRowMustBeThereInItsFolder) {
    std::vector<std::string> errors;
    const LayerTable table = parseLayerTable(kTable, errors);
    std::vector<SourceFile> files = passingTree();
    std::erase_if(files, [](const SourceFile& f) { return f.path == "view/Scripted.cpp"; });
    // A file of the same name in `top` does not satisfy the row, which is compared by full path.
    // The row's edge is now unused too, but it is not a leaving one, so a single fault comes out.
    files.push_back({"top/Scripted.cpp", ""});
    const std::vector<std::string> faults = check(table, files);
    ASSERT_EQ(faults.size(), 1u) << joined(faults);
    EXPECT_THAT(faults[0], HasSubstr("docs/engine.md:15: src/view/Scripted.cpp is named but is not there"));
}

struct TableCase {
    const char* name;
    const char* rows;                 // appended to the folder table of a one-row section
    std::vector<std::string> faults;  // from the parser, then from the check of an empty tree
    friend void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }
};

class LayerTableCases : public ::testing::TestWithParam<TableCase> {};

TEST_P(LayerTableCases, RefusesAMalformedTable) {
    const std::string doc =
        std::string("## Include edges\n\n| Folder | May include | Why |\n|---|---|---|\n| `a` |  | |\n") +
        GetParam().rows;
    std::vector<std::string> faults;
    const LayerTable table = parseLayerTable(doc, faults);
    // With no files there are no includes to judge, so check adds faults about the table alone,
    // after the parser's.
    for (std::string& f : check(table, {})) faults.push_back(std::move(f));
    ASSERT_EQ(faults.size(), GetParam().faults.size()) << joined(faults);
    for (std::size_t i = 0; i < faults.size(); ++i) EXPECT_THAT(faults[i], HasSubstr(GetParam().faults[i]));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, LayerTableCases,
    ::testing::Values(
        TableCase{"Sound", "| `b` | `a` | |\n", {}},
        TableCase{"AFolderTwice", "| `a` | | |\n", {"docs/engine.md:6: `a` has a row already (line 5)"}},
        TableCase{"AFolderWithoutARowOfItsOwn",
                  "| `b` | `a`, `c` | |\n",
                  {"docs/engine.md:6: `c` is named but has no row of its own"}},
        TableCase{"ARowOfTwoCells", "| `b` | `a` |\n", {"docs/engine.md:6: a row of 2 cells, not 3"}},
        TableCase{"AnUnknownTable",
                  "\n| From | To | Why |\n|---|---|---|\n| `b` | `a` | |\n",
                  {"docs/engine.md:7: a table of a kind the checker does not know"}},
        TableCase{
            "ACycle", "| `b` | `c` | |\n| `c` | `b` | |\n", {"the include table has a cycle b -> c -> b"}},
        TableCase{
            "ACycleThroughAnEdgeOfSomeFiles",
            "| `b` | `a` | |\n\n| Edge | Only from | Why |\n|---|---|---|\n| `a` -> `b` | `a/X.cpp` | |\n",
            {"src/a/X.cpp is named but is not there", "the include table has a cycle a -> b -> a"}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace haulroad::test::layering
