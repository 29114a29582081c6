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
