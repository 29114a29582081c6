// Content paths stay inside the content root, by `..`, by an absolute path or through a link.
#include "scenes/ContentPath.h"

#include <gtest/gtest.h>

#include "support/TestDir.h"

namespace haulroad {
namespace {

// Lays out a root next to an outside folder, with one link leading out and one staying in, then
// puts each path in the table to ContentPath::problem. A missing file inside the root is accepted,
// so what counts is where a path leads.
TEST(ContentPathTest, APathMustLeadToAFileInsideTheRoot) {
    const std::filesystem::path base = test::scratchDir();
    const std::filesystem::path root = base / "root";
    std::filesystem::create_directories(root / "content" / "levels");
    std::filesystem::create_directories(base / "outside");
    test::writeFile(root / "content" / "a.toml", "");
    test::writeFile(base / "outside" / "evil.toml", "");
    // The path content/away/evil.toml has no `..` in it, so only following this link shows that it
    // ends outside.
    std::filesystem::create_symlink(base / "outside", root / "content" / "away");
    // A link whose target stays under the root is accepted.
    std::filesystem::create_symlink(root / "content" / "a.toml", root / "content" / "alias.toml");

    const struct {
        const char* rel;
        const char* problem;  // empty: inside
    } cases[] = {
        {"content/a.toml", ""},
        {"content/levels/../a.toml", ""},
        {"content/missing.toml", ""},
        {"content/alias.toml", ""},
        {"", "the path is empty"},
        {"../outside/evil.toml", "leaves the content root"},
        {"content/../../outside/evil.toml", "leaves the content root"},
        {"content/../../../../../../../etc/shadow", "leaves the content root"},
        {"/etc/shadow", "is absolute"},
        {"content/away/evil.toml", "leads out of the content root"},
        {"content/away/missing.toml", "leads out of the content root"},
    };
    for (const auto& c : cases) {
        const std::string why = ContentPath::problem(root, c.rel);
        // Accepted paths need their own exact check: find("") returns 0 for any text, so the
        // search below would pass whatever message came back.
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(why, "") << c.rel;
        } else {
            EXPECT_NE(why.find(c.problem), std::string::npos) << c.rel << ": " << why;
        }
    }
}

}  // namespace
}  // namespace haulroad
