// Input files: regular files only, bounded in size, with messages that say what the path is.
#include "platform/services/InputFile.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/TestDir.h"

namespace haulroad {
namespace {

TEST(InputFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
    const auto dir = test::scratchDir();
    test::writeFile(dir / "ok.txt", "boot\n");
    test::writeFile(dir / "big.txt", std::string(1025, 'x'));
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        std::filesystem::path path;
        std::string problem;  // empty: read
    };
    const Case cases[] = {
        {dir / "ok.txt", ""},
        {dir / "missing.txt", "does not exist"},
        {dir / "folder", "is a folder, not a file"},
        {"/dev/zero", "is not a regular file"},
        {dir / "big.txt", "is larger than the 1 kB a script may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        std::string text = "left over";
        EXPECT_EQ(InputFile::read(c.path, 1024, "a script", text), c.problem);
        EXPECT_EQ(text, c.problem.empty() ? "boot\n" : "");
    }
}

// A stamp settles a file only once its last change lies a whole tick of file time (2 s) behind
// the moment the stamp was taken: a write within the tick could leave the stamp as it was.
TEST(InputFileTest, AStampSettlesOnlyATickAfterTheFileLastChanged) {
    constexpr std::int64_t s = 1'000'000'000, now = 1'800'000'000 * s;
    struct Case {
        const char* what;
        std::int64_t modified, changed;
        bool settled;
    };
    const Case cases[] = {
        {"untouched for a minute", now - 60 * s, now - 60 * s, true},
        {"changed exactly a tick ago", now - 2 * s, now - 2 * s, true},
        {"written just before", now - 1 * s, now - 1 * s, false},
        {"old bytes, its times set a moment ago", now - 60 * s, now - s / 10, false},
        {"times set back, the file changed a moment ago", now - 3600 * s, now - 1, false},
        {"dated in the future (another clock)", now + 60 * s, now + 60 * s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileStamp stamp;
        stamp.modifiedNs = c.modified;
        stamp.changedNs = c.changed;
        EXPECT_EQ(stamp.settled(now), c.settled);
    }
}

// The stamp a read hands back is the file's own, from before its bytes were read.
TEST(InputFileTest, AReadGivesTheStampOfTheFileItRead) {
    const auto dir = test::scratchDir();
    test::writeFile(dir / "a.txt", "boot\n");
    test::writeFile(dir / "b.txt", "boot\n");
    std::string text;
    FileStamp a, again, b;
    ASSERT_EQ(InputFile::read(dir / "a.txt", 1024, "a script", text, &a), "");
    ASSERT_EQ(InputFile::read(dir / "a.txt", 1024, "a script", text, &again), "");
    ASSERT_EQ(InputFile::read(dir / "b.txt", 1024, "a script", text, &b), "");
    EXPECT_EQ(a, again);
    EXPECT_EQ(a.size, 5u);
    EXPECT_NE(a.inode, b.inode);
    EXPECT_NE(a, b);
    EXPECT_GT(a.changedNs, FileStamp::nowNs() - 3600LL * 1'000'000'000);
}

TEST(InputFileTest, StreamsStopAtTheLimit) {
    std::string text;
    std::istringstream small(std::string(1024, 'a'));
    EXPECT_EQ(InputFile::read(small, 1024, "a script", text), "");
    EXPECT_EQ(text.size(), 1024u);
    std::istringstream big(std::string(100000, 'a'));
    EXPECT_EQ(InputFile::read(big, 1024, "a script", text), "is larger than the 1 kB a script may have");
    EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace haulroad
