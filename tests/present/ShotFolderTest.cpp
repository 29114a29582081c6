// The shot folder: names stay inside it, files appear whole, and no planted link is written through.
#include "present/ShotFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/TempDir.h"

namespace haulroad::present {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a missing file shows up as a failed comparison, not as an error here.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Directory iteration has no fixed order, so the names are sorted before they are compared. Links
// to folders are listed but not entered, which is the iterator's default.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        out.push_back(e.path().lexically_relative(dir).string());
    std::sort(out.begin(), out.end());
    return out;
}

// nameProblem returns an empty string for a usable name. A ".." is refused even where the path
// would stay inside, as in "a/../b.png", while "." parts within a path are accepted.
TEST(ShotFolderTest, NamesAreRelativePathsInsideTheFolder) {
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"a.png", true},
        {"menu/garage.png", true},
        {"./a.png", true},
        {"a/./b.png", true},
        {"", false},
        {"/etc/passwd", false},
        {"../a.png", false},
        {"a/../../b.png", false},
        {"a/../b.png", false},
        {"a/", false},
        {".", false},
        {"a\nb.png", false},
        {"\x1b[2J.png", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShotFolder::nameProblem(c.name).empty(), c.ok)
            << c.name << ": " << ShotFolder::nameProblem(c.name);
    }
}

TEST(ShotFolderTest, WritesWholeFilesIntoTheFolderAndItsSubFolders) {
    app::TempDir dir("haulroad-shots-");
    const ShotFolder shots(dir.path());
    // write returns an empty string on success and the problem's text otherwise.
    EXPECT_EQ(shots.write("a.png", "first"), "");
    // Neither menu nor menu/deep exists yet, so write has to create the folders on the way.
    EXPECT_EQ(shots.write("menu/deep/b.json", "{}"), "");
    EXPECT_EQ(shots.write("a.png", "second"), "") << "a file at the name is replaced";
    EXPECT_EQ(readBytes(dir.path() / "a.png"), "second");
    EXPECT_EQ(readBytes(dir.path() / "menu/deep/b.json"), "{}");
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"a.png", "menu", "menu/deep", "menu/deep/b.json"}))
        << "no temporary file is left";

    // The name carries this test folder's own name, so the check in the shared parent directory is
    // not confused by a file from a differently named one.
    const std::string escaped = "escaped-" + dir.path().filename().string() + ".png";
    const std::string refused = shots.write("../" + escaped, "x");
    EXPECT_NE(refused.find("leaves the shot folder"), std::string::npos) << refused;
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / escaped));
}

TEST(ShotFolderTest, APlantedLinkIsReplacedNeverWrittenThrough) {
    app::TempDir dir("haulroad-shots-");
    app::TempDir outside("haulroad-outside-");
    const fs::path victim = outside.path() / "victim.txt";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any write runs.
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, dir.path() / "link.png");
    fs::create_symlink(outside.path(), dir.path() / "sub");
    fs::create_directory(dir.path() / "folder.png");
    const ShotFolder shots(dir.path());

    EXPECT_EQ(shots.write("link.png", "png bytes"), "");
    EXPECT_EQ(readBytes(victim), "keep me");
    // readBytes follows links, so the right content alone would not prove that the link is gone;
    // is_symlink looks at the entry itself.
    EXPECT_FALSE(fs::is_symlink(dir.path() / "link.png"));
    EXPECT_EQ(readBytes(dir.path() / "link.png"), "png bytes");

    // A link as the last part of the name is replaced, but a link as a folder on the way is
    // refused, since the file would land in its target.
    const std::string throughLink = shots.write("sub/shot.png", "x");
    EXPECT_NE(throughLink.find("a folder on its way is a link"), std::string::npos) << throughLink;
    EXPECT_EQ(namesIn(outside.path()), std::vector<std::string>{"victim.txt"});

    const std::string onFolder = shots.write("folder.png", "x");
    EXPECT_NE(onFolder.find("cannot take the name"), std::string::npos) << onFolder;
    // "sub" is still the link planted above, and its target's victim.txt is not listed because
    // namesIn does not enter it.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"folder.png", "link.png", "sub"}))
        << "a failed write leaves no temporary file";
}

}  // namespace
}  // namespace haulroad::present
