// The loader's errors: each malformed input is reported with its file, its line and the problem.
#include <gtest/gtest.h>

#include "MiniContent.h"

namespace haulroad::test {
namespace {

// Checks that loading malformed content produces errors with the right file, line and message. A
// table row holds the text of a few TOML files and the error they must cause; one parameterised
// test writes the files, loads them and searches the reported errors for a match. The three tables
// share that test and a short base object, and many expected line numbers are counted from that
// base, so changing it shifts them. Two plain tests at the end check a complete, ordered error
// list and two file-level failures met in one load. Component types are registered before any of
// the loads.
struct BadCase {
    // Labels the row in failure messages and also becomes the last part of the test's name, so two
    // rows of one table must not share a label, not even one that differs only in punctuation.
    const char* what;
    // Expected lines are counted in this text from 1, one for each \n passed, so adding or
    // removing a newline in a row means changing its line as well.
    std::string scene;                         // content/s.toml
    // Keys are paths relative to content/. A row can supply its own content.toml or assets.toml in
    // place of the default one, and a key starting with ../../ puts the file beside the content
    // root's own folder, so an include that points there names a file that does exist and is
    // refused for its path alone.
    std::map<std::string, std::string> extra;  // further files under content/
    // Compared exactly and as the loader spells it, without normalising: the include that leaves
    // the root is expected as content/../../outside-include.toml. For a fault inside an included
    // file this is the included file, not the scene that includes it.
    std::string file;                          // where the error must be reported
    // The line of the faulty key, or of the table header when the fault is something absent, such
    // as an object without a path. It is 0 where the file as a whole is at fault: it cannot be
    // read, it leaves the content root or it includes itself.
    int line;
    // Matched as a substring, so a row fixes only as much of the wording as it spells out. The
    // misspelt field 'speeed' shows the difference: one row stops after "of Wiring", while a later
    // row also requires the "did you mean 'speed'?" ending.
    std::string problem;  // a part of the message
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as BadCase. Without it the parameter would be printed as raw bytes, which tells a
// reader of a failed run nothing.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.what;
}

const std::string kBox = "[[object]]\npath = \"Box\"\n";

// The fixture keeps no state between rows; each test gets its input from the parameter and writes
// its own content. The tables below attach to this class by name, so a further table needs no new
// test body.
class ContentLoaderErrors : public ::testing::TestWithParam<BadCase> {
  protected:
    // Runs once before the first row of each table rather than before each row. Since there are
    // three tables and the plain tests register the types too, registerTestTypes is called several
    // times in one process and has to tolerate that.
    static void SetUpTestSuite() { registerTestTypes(); }
};

// A row passes when at least one reported error fits its file, line and message part together.
// Other errors may come with it, in any order, because one fault can be reported in two places:
// the include that leaves the root gives one error at the including line and one against the file
// it names, and two rows with the same input look for one each.
TEST_P(ContentLoaderErrors, NamesFileLineAndProblem) {
    const BadCase& c = GetParam();
    // The second argument lists the scenes the content must have. Naming only S keeps the game's
    // own required scenes out of the result; without it, these small roots would also be reported
    // for lacking Boot, MainMenu and GamePlay.
    ContentResult r = loadContent(writeMiniContent(c.scene, c.extra), {"S"});
    // Stops the row here when the content loads without error, since there would be nothing to
    // search and the second failure would only repeat the first.
    ASSERT_FALSE(r.ok()) << c.what;
    std::string all;
    bool found = false;
    // The loop does not stop at a match, so the collected text holds the complete list of errors
    // whenever it is printed.
    for (const auto& e : r.errors) {
        all += e.text() + "\n";
        // All three conditions must hold for the same error. The right message on the wrong line
        // does not count, nor do a line from one error and a message from another.
        if (e.file == c.file && e.line == c.line && e.message.find(c.problem) != std::string::npos)
            found = true;
    }
    // On failure this prints the wanted place and message part, followed by everything the loader
    // reported, which is usually enough to tell a shifted line from a changed wording.
    EXPECT_TRUE(found) << c.what << ": expected " << c.file << ":" << c.line << ": ..." << c.problem
                       << "...\ngot:\n"
                       << all;
}

// One row per kind of mistake, from syntax through types, references, includes and bindings to the
// asset catalogue. Many values sit just past a limit: 3000000000 is above 2147483647, the largest
// 32-bit int; 17 layers is one over 16; and cell 8 is one past the last index, 7, of a map with
// resolution 8. List items count from 0, so in [{ asset = "beep" }, 3] the bad one is item 1. A
// paint entry is reported on its own line: 5 when it stands below "paint = [", 4 when it shares
// that line.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentLoaderErrors,
    ::testing::Values(
        BadCase{"malformed file", "[[object]\npath = \"A\"\n", {}, "content/s.toml", 1, "malformed TOML"},
        BadCase{"unknown type",
                kBox + "[[object.component]]\ntype = \"Wobble\"\n",
                {},
                "content/s.toml",
                4,
                "unknown component type 'Wobble'"},
        BadCase{"unknown field",
                kBox + "[[object.component]]\ntype = \"Wiring\"\nspeeed = 2\n",
                {},
                "content/s.toml",
                5,
                "unknown field 'speeed' of Wiring"},
        BadCase{"string for an int",
                kBox + "[[object.component]]\ntype = \"Wiring\"\ncount = \"three\"\n",
                {},
                "content/s.toml",
                5,
                "Wiring.count expects an integer, got a string"},
        BadCase{"number for a bool",
                kBox + "[[object.component]]\ntype = \"Wiring\"\nflag = 1\n",
                {},
                "content/s.toml",
                5,
                "Wiring.flag expects true or false"},
        BadCase{"int out of range",
                kBox + "[[object.component]]\ntype = \"Wiring\"\ncount = 3000000000\n",
                {},
                "content/s.toml",
                5,
                "out of range"},
        BadCase{"short vector",
                kBox + "[[object.component]]\ntype = \"Wiring\"\noffset = [1, 2]\n",
                {},
                "content/s.toml",
                5,
                "array of three numbers"},
        BadCase{"bad position",
                "[[object]]\npath = \"Box\"\nposition = [1, \"x\", 3]\n",
                {},
                "content/s.toml",
                3,
                "'position' must be an array of three numbers"},
        BadCase{"plain string for a reference",
                kBox + "[[object.component]]\ntype = \"Wiring\"\ntarget = \"Box\"\n",
                {},
                "content/s.toml",
                5,
                "expects a reference { ref = \"Path\" }"},
        BadCase{"reference to nothing",
                kBox + "[[object.component]]\ntype = \"Wiring\"\ntarget = { ref = \"Box/Lid\" }\n",
                {},
                "content/s.toml",
                5,
                "'Box/Lid' resolves to nothing: no object 'Lid' under 'Box'"},
        BadCase{"child index out of range",
                kBox + "[[object.component]]\ntype = \"Wiring\"\ntarget = { ref = \"Box/#0\" }\n",
                {},
                "content/s.toml",
                5,
                "no child #0 under 'Box' (it has 0)"},
        BadCase{"reference to an object without the component",
                kBox + "[[object.component]]\ntype = \"Wiring\"\nsource = { ref = \"Box\" }\n",
                {},
                "content/s.toml",
                5,
                "the object 'Box' has no AudioSource"},
        BadCase{"unknown asset",
                kBox + "[[object.component]]\ntype = \"Wiring\"\nclip = { asset = \"boop\" }\n",
                {},
                "content/s.toml",
                5,
                "no asset 'boop' in the catalogue"},
        BadCase{"list item of the wrong kind",
                kBox + "[[object.component]]\ntype = \"Wiring\"\nclips = [{ asset = \"beep\" }, 3]\n",
                {},
                "content/s.toml",
                5,
                "Wiring.clips item 1 expects an asset"},
        BadCase{"parent declared after the child",
                "[[object]]\npath = \"A/B\"\n[[object]]\npath = \"A\"\n",
                {},
                "content/s.toml",
                1,
                "the parent of 'A/B' is not declared before it"},
        BadCase{
            "object without a path", "[[object]]\ntag = \"x\"\n", {}, "content/s.toml", 1, "needs a path"},
        BadCase{"unknown object key",
                "[[object]]\npath = \"A\"\nactiv = false\n",
                {},
                "content/s.toml",
                3,
                "unknown object key 'activ'"},
        BadCase{"component without a type",
                kBox + "[[object.component]]\ncount = 1\n",
                {},
                "content/s.toml",
                3,
                "a component needs a type"},
        BadCase{"missing include",
                "[[object]]\npath = \"Level1\"\ninclude = \"levels/nope.toml\"\n",
                {},
                "content/s.toml",
                3,
                "cannot include 'levels/nope.toml'"},
        BadCase{"error inside an include",
                "[[object]]\npath = \"Level1\"\ninclude = \"levels/one.toml\"\n",
                {{"levels/one.toml",
                  "[[object]]\npath = \"Start\"\n\n[[object.component]]\ntype = \"Wiring\"\n"
                  "target = { ref = \"Finish\" }\n"}},
                "content/levels/one.toml",
                6,
                "'Finish' resolves to nothing"},
        BadCase{"include leaving the content root",
                "[[object]]\npath = \"Level1\"\ninclude = \"../../outside-include.toml\"\n",
                {{"../../outside-include.toml", "[[object]]\npath = \"Evil\"\n"}},
                "content/s.toml",
                3,
                "cannot include '../../outside-include.toml'"},
        BadCase{"include leaving the content root, said where it is read",
                "[[object]]\npath = \"Level1\"\ninclude = \"../../outside-include.toml\"\n",
                {{"../../outside-include.toml", "[[object]]\npath = \"Evil\"\n"}},
                "content/../../outside-include.toml",
                0,
                "leaves the content root"},
        BadCase{"clip leaving the content root",
                kBox,
                {{"assets.toml", "[clips]\nbeep = \"assets/beep.wav\"\nfar = \"../outside-clip.wav\"\n"},
                 {"../../outside-clip.wav", tinyWav(100)}},
                "content/assets.toml",
                3,
                "clip 'far': the path '../outside-clip.wav' leaves the content root"},
        BadCase{
            "texture by absolute path",
            kBox,
            {{"assets.toml", "[clips]\nbeep = \"assets/beep.wav\"\n[textures]\nsky = \"/etc/hostname\"\n"}},
            "content/assets.toml",
            4,
            "texture 'sky': the path '/etc/hostname' is absolute"},
        BadCase{"include cycle",
                "[[object]]\npath = \"L\"\ninclude = \"levels/a.toml\"\n",
                {{"levels/a.toml", "[[object]]\npath = \"Again\"\ninclude = \"levels/a.toml\"\n"}},
                "content/levels/a.toml",
                0,
                "includes itself"},
        BadCase{"binding to a missing operation",
                kBox + "[[object.component]]\ntype = \"Wiring\"\n\n[[object]]\npath = "
                       "\"Button\"\n[[object.component]]\n"
                       "type = \"UiButton\"\nonClick = [{ target = \"Box\", component = \"Wiring\", "
                       "operation = \"Pack\" }]\n",
                {},
                "content/s.toml",
                10,
                "Wiring has no operation 'Pack'"},
        BadCase{"binding with the wrong argument",
                kBox + "[[object.component]]\ntype = \"Wiring\"\n\n[[object]]\npath = "
                       "\"Button\"\n[[object.component]]\n"
                       "type = \"UiButton\"\nonClick = [{ target = \"Box\", component = \"Wiring\", "
                       "operation = \"Pick\", "
                       "argument = \"one\" }]\n",
                {},
                "content/s.toml",
                10,
                "Wiring.Pick takes an int, got string"},
        BadCase{"binding to an object without the component",
                kBox + "\n[[object]]\npath = \"Button\"\n[[object.component]]\n"
                       "type = \"UiButton\"\nonClick = [{ target = \"Box\", component = \"Wiring\", "
                       "operation = \"Pick\", "
                       "argument = 1 }]\n",
                {},
                "content/s.toml",
                8,
                "target 'Box' has no component Wiring"},
        BadCase{"bindings on something else than a button",
                kBox + "[[object.component]]\ntype = \"Wiring\"\nonClick = []\n",
                {},
                "content/s.toml",
                5,
                "only a UiButton takes onClick bindings"},
        BadCase{"scene file missing",
                "",
                {{"content.toml", "first = \"S\"\nassets = \"assets.toml\"\n[scenes]\nS = \"t.toml\"\n"}},
                "content/t.toml",
                0,
                "cannot read the file"},
        BadCase{"unreadable clip",
                kBox,
                {{"assets.toml", "[clips]\nbeep = \"assets/none.wav\"\n"}},
                "content/assets.toml",
                2,
                "clip 'beep'"},
        BadCase{"texture without its file",
                kBox,
                {{"assets.toml", "[textures]\npaint = \"assets/none.png\"\n"}},
                "content/assets.toml",
                2,
                "texture 'paint': no file assets/none.png"},
        BadCase{"material naming no texture",
                kBox,
                {{"assets.toml",
                  "[clips]\nbeep = \"assets/beep.wav\"\n[materials]\nbody = { _MainTex = \"beep\" }\n"}},
                "content/assets.toml",
                4,
                "material 'body': _MainTex must name a texture of [textures]"},
        BadCase{"one name for two assets",
                kBox,
                {{"assets.toml",
                  "[clips]\nbeep = \"assets/beep.wav\"\n[textures]\nbeep = \"assets/beep.wav\"\n"}},
                "content/assets.toml",
                4,
                "the asset name 'beep' is used twice"},
        BadCase{"unknown asset kind",
                kBox,
                {{"assets.toml", "[clips]\nbeep = \"assets/beep.wav\"\n[meshes]\n"}},
                "content/assets.toml",
                3,
                "unknown asset kind 'meshes' (expected clips, textures, materials or terrains)"},
        BadCase{"a terrain too small",
                kBox,
                {{"assets.toml", "[terrains.g]\nresolution = 0\nlayers = 4\n"}},
                "content/assets.toml",
                1,
                "terrain 'g': resolution must be a whole number from 1 to 4096"},
        BadCase{"a terrain with too many layers",
                kBox,
                {{"assets.toml", "[terrains.g]\nresolution = 8\nlayers = 17\n"}},
                "content/assets.toml",
                1,
                "terrain 'g': layers must be a whole number from 1 to 16"},
        BadCase{"a terrain fill of the wrong length",
                kBox,
                {{"assets.toml", "[terrains.g]\nresolution = 8\nlayers = 2\nfill = [1]\n"}},
                "content/assets.toml",
                4,
                "terrain 'g': fill must be a list of 2 weights, one per layer"},
        BadCase{"a terrain weight above 1",
                kBox,
                {{"assets.toml", "[terrains.g]\nresolution = 8\nlayers = 2\nfill = [1, 1.5]\n"}},
                "content/assets.toml",
                4,
                "terrain 'g': fill: every weight must be a number from 0 to 1"},
        BadCase{
            "terrain paint outside the map",
            kBox,
            {{"assets.toml",
              "[terrains.g]\nresolution = 8\nlayers = 2\npaint = [\n { cells = [0, 0, 8, 3], weights = [0, "
              "1] },\n]\n"}},
            "content/assets.toml",
            5,
            "terrain 'g': paint cells must be [i0, j0, i1, j1] with 0 <= i0 <= i1 < 8 and the same for j"},
        BadCase{
            "terrain paint corners the wrong way round",
            kBox,
            {{"assets.toml",
              "[terrains.g]\nresolution = 8\nlayers = 2\npaint = [{ cells = [3, 0, 2, 3], weights = [0, 1] "
              "}]\n"}},
            "content/assets.toml",
            4,
            "terrain 'g': paint cells must be [i0, j0, i1, j1] with 0 <= i0 <= i1 < 8 and the same for j"},
        BadCase{"a terrain key that means nothing",
                kBox,
                {{"assets.toml", "[terrains.g]\nresolution = 8\nlayers = 2\nheight = 3\n"}},
                "content/assets.toml",
                4,
                "terrain 'g': unknown key 'height' (expected resolution, layers, fill, paint)"},
        BadCase{"a material for a clip",
                kBox + "[[object.component]]\ntype = \"Wiring\"\nclip = { asset = \"body\" }\n",
                {{"assets.toml", "[clips]\nbeep = \"assets/beep.wav\"\n[materials]\nbody = {}\n"}},
                "content/s.toml",
                5,
                "wrong kind"}),
    [](const ::testing::TestParamInfo<BadCase>& i) {
        // Works on a copy of the label, because GoogleTest accepts only letters, digits and
        // underscores in a parameter's name. "string for an int" becomes string_for_an_int, which
        // can then be used in a test filter to run that row alone.
        std::string n = i.param.what;
        for (char& ch : n) {
            // The cast matters because std::isalnum has undefined behaviour for negative values,
            // which a plain char can hold for characters outside ASCII. Replacing one character
            // with one underscore keeps the length, so a comma followed by a space gives two
            // underscores.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        // The result must be unique within its table, as GoogleTest refuses duplicate parameter
        // names when it registers the tests.
        return n;
    });

// Values that no level can use, one row per kind of fault: each is refused with the whole message,
// the range the field declares and the value as the file wrote it.
std::string component(const std::string& type, const std::string& fields) {
    return kBox + "[[object.component]]\ntype = \"" + type + "\"\n" + fields;
}

// These rows spell out the value as well as the rule, so they also check that numbers are echoed
// as written: 1e300 and 2e7 must not come back reformatted or turned into infinity. Which rule is
// named matters too: a nan in a collider size is reported as not finite, rather than as not
// positive, while a nan volume is reported against its range from 0 to 1. In the button row, Box
// has no Wiring, yet the nan argument must still be reported.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ContentLoaderErrors,
    ::testing::Values(BadCase{"nan position",
                              kBox + "position = [nan, 0, 0]\n",
                              {},
                              "content/s.toml",
                              3,
                              "'position' must be finite, got [nan, 0, 0]"},
                      BadCase{"infinite rotation",
                              kBox + "euler = [0, -inf, 0]\n",
                              {},
                              "content/s.toml",
                              3,
                              "'euler' must be finite, got [0, -inf, 0]"},
                      BadCase{"position beyond a float",
                              kBox + "position = [1e300, 0, 0]\n",
                              {},
                              "content/s.toml",
                              3,
                              "'position' must be at most 1000000 in size, got [1e300, 0, 0]"},
                      BadCase{"negative collider size",
                              component("Collider", "size = [-3, -1, -110]\n"),
                              {},
                              "content/s.toml",
                              5,
                              "Collider.size must be positive, got [-3, -1, -110]"},
                      BadCase{"nan in a collider size",
                              component("Collider", "size = [1, nan, 1]\n"),
                              {},
                              "content/s.toml",
                              5,
                              "Collider.size must be finite, got [1, nan, 1]"},
                      BadCase{"zero radius",
                              component("Collider", "radius = 0\n"),
                              {},
                              "content/s.toml",
                              5,
                              "Collider.radius must be positive, got 0"},
                      BadCase{"nan volume",
                              component("AudioSource", "volume = nan\n"),
                              {},
                              "content/s.toml",
                              5,
                              "AudioSource.volume must be from 0 to 1, got nan"},
                      BadCase{"negative volume",
                              component("AudioSource", "volume = -0.5\n"),
                              {},
                              "content/s.toml",
                              5,
                              "AudioSource.volume must be from 0 to 1, got -0.5"},
                      BadCase{"enum out of its values",
                              component("Collider", "shape = 99\n"),
                              {},
                              "content/s.toml",
                              5,
                              "Collider.shape must be one of 0 = Box, 1 = Circle, got 99"},
                      BadCase{"float field beyond any level",
                              component("Wiring", "speed = 2e7\n"),
                              {},
                              "content/s.toml",
                              5,
                              "Wiring.speed must be at most 1000000 in size, got 2e7"},
                      BadCase{"nan button argument",
                              component("UiButton",
                                        "onClick = [{ target = \"Box\", component = \"Wiring\", operation = "
                                        "\"Pick\", argument = nan }]\n"),
                              {},
                              "content/s.toml",
                              5,
                              "a binding's argument must be finite, got nan"}),
    [](const ::testing::TestParamInfo<BadCase>& i) {
        // The same conversion as for the first table, repeated because each instantiation takes
        // its own naming function. Names need to be unique only within one table, as the prefix
        // Ranges sets these tests apart.
        std::string n = i.param.what;
        for (char& ch : n) {
            // Digits survive this step, so numbered labels would stay distinct, while labels that
            // differ only in a symbol would collapse into one name.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

// A mistyped name gets the nearest one the content could have meant; a value of the wrong shape
// says what it was.
INSTANTIATE_TEST_SUITE_P(
    Suggestions, ContentLoaderErrors,
    ::testing::Values(BadCase{"mistyped type",
                              component("Colider", ""),
                              {},
                              "content/s.toml",
                              4,
                              "unknown component type 'Colider' (did you mean 'Collider'?)"},
                      BadCase{"mistyped field",
                              component("Wiring", "speeed = 2\n"),
                              {},
                              "content/s.toml",
                              5,
                              "unknown field 'speeed' of Wiring (did you mean 'speed'?)"},
                      BadCase{"mistyped object key",
                              kBox + "positon = [0, 0, 0]\n",
                              {},
                              "content/s.toml",
                              3,
                              "unknown object key 'positon' (did you mean 'position'?)"},
                      BadCase{"mistyped index key",
                              kBox,
                              {{"content.toml",
                                "frist = \"S\"\nassets = \"assets.toml\"\n"
                                "[scenes]\nS = \"s.toml\"\n"}},
                              "content/content.toml",
                              1,
                              "unknown key 'frist' (expected first, assets, scenes) (did you mean 'first'?)"},
                      BadCase{"mistyped asset",
                              component("Wiring", "clip = { asset = \"bep\" }\n"),
                              {},
                              "content/s.toml",
                              5,
                              "Wiring.clip: no asset 'bep' in the catalogue (did you mean 'beep'?)"},
                      BadCase{"mistyped operation",
                              component("Wiring", "") +
                                  "[[object.component]]\ntype = \"UiButton\"\nonClick = [{ target = "
                                  "\"Box\", component = \"Wiring\", operation = \"Pik\", argument = 1 }]\n",
                              {},
                              "content/s.toml",
                              7,
                              "Wiring has no operation 'Pik' (did you mean 'Pick'?)"},
                      BadCase{"mistyped binding component",
                              component("Wiring", "") +
                                  "[[object.component]]\ntype = \"UiButton\"\nonClick = [{ target = "
                                  "\"Box\", component = \"Wirng\", operation = \"Pick\", argument = 1 }]\n",
                              {},
                              "content/s.toml",
                              7,
                              "has no component Wirng (did you mean 'Wiring'?)"},
                      BadCase{
                          "mistyped reference",
                          component("Wiring", "target = { ref = \"Bx\" }\n"),
                          {},
                          "content/s.toml",
                          5,
                          "no object 'Bx' under the scene's roots; its children: Box (did you mean 'Box'?)"},
                      BadCase{"a word for a vector",
                              kBox + "position = \"abc\"\n",
                              {},
                              "content/s.toml",
                              3,
                              "'position' must be an array of three numbers, got \"abc\""},
                      BadCase{"a word for an int",
                              component("Wiring", "count = \"three\"\n"),
                              {},
                              "content/s.toml",
                              5,
                              "Wiring.count expects an integer, got a string (\"three\")"}),
    [](const ::testing::TestParamInfo<BadCase>& i) {
        // Names such as a_word_for_an_int carry the prefix Suggestions, so they may resemble those
        // of the first table without clashing.
        std::string n = i.param.what;
        for (char& ch : n) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

// Covers faults of the index as a whole. The scene file itself is the valid base object, so
// whatever is reported comes from content.toml: its first scene is not listed, and the scenes the
// game requires are absent.
TEST(ContentLoaderIndex, ReportsMissingGameScenesAndFirstScene) {
    registerTestTypes();
    std::filesystem::path root = writeMiniContent(kBox);
    // Must come after writeMiniContent, which sets up the root, so that this index is the one in
    // place when the content is loaded. It lists only S, while first names Intro.
    writeFile(root / "content" / "content.toml",
              "first = \"Intro\"\nassets = \"assets.toml\"\n[scenes]\nS = \"s.toml\"\n");
    // Called without a scene list on purpose, so that the default requirement of Boot, MainMenu
    // and GamePlay applies. Passing {"S"} as the other tests do would remove three of the four
    // expected errors.
    ContentResult r = loadContent(root);
    std::vector<std::string> texts;
    // Flattening the errors to text lets one comparison cover file, line and message, and makes a
    // mismatch readable when GoogleTest prints both lists.
    for (const auto& e : r.errors) texts.push_back(e.text());
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "content/content.toml:1: the first scene 'Intro' is not in [scenes]",
                         "content/content.toml: the game needs the scene 'Boot'",
                         "content/content.toml: the game needs the scene 'MainMenu'",
                         "content/content.toml: the game needs the scene 'GamePlay'",
                     }));
}

}  // namespace
}  // namespace haulroad::test

namespace haulroad::test {
namespace {

// Both bad includes sit in one scene, under separate roots A and B, so the test also shows that
// the loader carries on after the first unreadable file and reports the second.
TEST(ContentLoaderFiles, AFolderOrAnOversizedFileIsNamedAsSuch) {
    registerTestTypes();
    // The big file is one TOML comment: "# ", then 4194304 characters, then a newline, 4194307
    // bytes in all and so three more than 4 MB counted as 4 * 1024 * 1024. As its content is valid
    // TOML, only its size can be the reason for refusing it. No extra file is given under levels,
    // so the folder has to come from writeMiniContent.
    const auto root = writeMiniContent(
        "[[object]]\npath = \"A\"\ninclude = \"levels\"\n[[object]]\npath = \"B\"\n"
        "include = \"big.toml\"\n",
        {{"big.toml", "# " + std::string(4 * 1024 * 1024, 'x') + "\n"}});
    ContentResult r = loadContent(root, {"S"});
    std::string all;
    // Joining the errors makes the checks below independent of their order and of further errors,
    // such as ones reported at the including lines.
    for (const auto& e : r.errors) all += e.text() + "\n";
    // The file name is directly followed by a colon and the message, so this matches an error
    // raised against the folder itself and without a line number.
    EXPECT_NE(all.find("levels: cannot read the file: it is a folder, not a file"), std::string::npos) << all;
    // Requires the size limit to be given as the reason, so a general read failure for this file
    // would not be enough.
    EXPECT_NE(all.find("big.toml: cannot read the file: it is larger than the 4 MB a content file may have"),
              std::string::npos)
        << all;
}

}  // namespace
}  // namespace haulroad::test
