// Saves in every bad state a player's disk can hold: the game still starts (from defaults, or from
// what can be read, in memory when the file cannot be written, saying so), the old file keeps every
// byte, and `haulroad prefs` exits non-zero wherever it could not do what it was asked.
//
// The tests run as root in CI, where permission bits stop no write. The store itself treats a file
// or folder with no write bit for anyone as read-only even for root, so the permission cases are
// real there too; an immutable file (where the file system lets us set one) is read-only for root
// in the kernel's own eyes and checks the other way of finding out.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "SimRun.h"
#include "app/PrefsTool.h"
#include "app/TempDir.h"
#include "platform/services/PrefsStore.h"

namespace haulroad::apptest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string garbage(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>((i * 7919 + 13) % 251);
    return s;
}

void goodStore(const fs::path& p) {
    PrefsStore store(p);
    store.setInt("Game_Coins", 300);
    store.setString("DailyReward", "false");
}

bool setImmutable(const fs::path& p, bool on) {
    const int fd = ::open(p.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

// Where the old bytes must be found after everything has run.
enum class Kept { InPlace, MovedAside, NothingToKeep };

struct Case {
    const char* name;
    /// Puts the bad save at `file` (in `dir`); returns a reason to skip, or nothing.
    std::function<std::optional<std::string>(const fs::path& dir, const fs::path& file)> make;
    bool storedValuesRead;  // the game sees Game_Coins 300 from the old save
    bool inMemory;          // the run's writes cannot reach the file
    int listExit;           // haulroad prefs list
    int setExit;            // haulroad prefs set Game_Coins int 5
    Kept kept;
    const char* says;  // what the message on stderr must contain
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case kCases[] = {
    {"garbage",
     [](const fs::path&, const fs::path& f) {
         writeBytes(f, garbage(5000));
         return std::nullopt;
     },
     false, false, 3, 0, Kept::MovedAside, "is damaged"},
    {"truncated",
     [](const fs::path&, const fs::path& f) {
         {
             PrefsStore store(f);
             for (int i = 0; i < 300; ++i)
                 store.setString("Vehicle" + std::to_string(i), std::string(100, 'v'));
             store.setInt("Game_Coins", 300);
         }
         fs::resize_file(f, fs::file_size(f) / 3);
         return std::nullopt;
     },
     false, false, 3, 0, Kept::MovedAside, "is damaged"},
    {"zero-length",
     [](const fs::path&, const fs::path& f) {
         writeBytes(f, "");
         return std::nullopt;
     },
     false, false, 0, 0, Kept::NothingToKeep, ""},
    {"another schema",
     [](const fs::path&, const fs::path& f) {
         sqlite3* db = nullptr;
         sqlite3_open(f.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1);",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
         return std::nullopt;
     },
     false, false, 3, 0, Kept::MovedAside, "without a prefs table"},
    {"header naming an unknown schema format",
     [](const fs::path&, const fs::path& f) {
         goodStore(f);
         std::string bytes = readBytes(f);
         bytes[47] = '\xff';
         writeBytes(f, bytes);
         return std::nullopt;
     },
     false, false, 3, 0, Kept::MovedAside, "schema format"},
    {"header marking a newer writer",
     [](const fs::path&, const fs::path& f) {
         goodStore(f);
         std::string bytes = readBytes(f);
         bytes[18] = '\x07';
         writeBytes(f, bytes);
         return std::nullopt;
     },
     true, false, 0, 0, Kept::MovedAside, "its values were carried over"},
    {"garbage WAL beside a good store",
     [](const fs::path&, const fs::path& f) {
         goodStore(f);
         writeBytes(f.string() + "-wal", garbage(9000));
         return std::nullopt;
     },
     true, false, 0, 0, Kept::InPlace, ""},
    {"read-only file",
     [](const fs::path&, const fs::path& f) {
         goodStore(f);
         fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return std::nullopt;
     },
     true, true, 0, 3, Kept::InPlace, "the file is read-only"},
    {"immutable file",
     [](const fs::path&, const fs::path& f) -> std::optional<std::string> {
         goodStore(f);
         if (!setImmutable(f, true))
             return "this file system or this process cannot make a file immutable (needs "
                    "CAP_LINUX_IMMUTABLE and ext4 or similar)";
         return std::nullopt;
     },
     true, true, 0, 3, Kept::InPlace, "cannot be written"},
    {"folder in its place",
     [](const fs::path&, const fs::path& f) {
         fs::create_directory(f);
         writeBytes(f / "inside", "untouched");
         return std::nullopt;
     },
     false, true, 3, 3, Kept::InPlace, "is a folder"},
    {"file in a read-only folder",
     [](const fs::path& d, const fs::path& f) {
         const fs::path sub = d / "locked";
         fs::create_directory(sub);
         goodStore(sub / f.filename());
         fs::rename(sub / f.filename(), f);  // the case's file is in `d`; lock `d` itself below
         fs::remove(sub);
         fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
         return std::nullopt;
     },
     true, true, 0, 3, Kept::InPlace, "is read-only"},
    {"symlink loop",
     [](const fs::path& d, const fs::path& f) {
         fs::create_symlink(d / "other", f);
         fs::create_symlink(f, d / "other");
         return std::nullopt;
     },
     false, true, 3, 3, Kept::InPlace, "symbolic links"},
};

// Everything at the path, folder or link included, as it stands.
std::string snapshot(const fs::path& p) {
    std::error_code ec;
    const auto st = fs::symlink_status(p, ec);
    if (st.type() == fs::file_type::symlink) return "link to " + fs::read_symlink(p, ec).string();
    if (st.type() == fs::file_type::directory) {
        std::string all = "folder:";
        for (const auto& e : fs::directory_iterator(p))
            all += e.path().filename().string() + "=" + readBytes(e.path());
        return all;
    }
    return readBytes(p);
}

std::vector<std::string> names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<fs::path> movedAside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("prefs.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

class DamagedSaveTest : public ::testing::TestWithParam<Case> {
  protected:
    void TearDown() override {
        // Give the folder back to the cleanup, whatever the case did to it.
        std::error_code ec;
        fs::permissions(dir_.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        setImmutable(file_, false);
    }

    int tool(const std::function<int(const app::PrefsTool&)>& call, std::string& err) {
        std::ostringstream out, errs;
        app::PrefsTool t(file_, out, errs);
        const int code = call(t);
        err = errs.str();
        return code;
    }

    app::TempDir dir_{"haulroad-damaged-"};
    fs::path file_ = dir_.path() / "prefs.db";
};

TEST_P(DamagedSaveTest, GameStartsOldBytesStayAndTheToolSaysWhatFailed) {
    const Case& c = GetParam();
    if (auto skip = c.make(dir_.path(), file_)) GTEST_SKIP() << *skip;
    const std::string before = snapshot(file_);
    const std::vector<std::string> namesBefore = names(dir_.path());

    // list and get only look: whatever is there stays exactly as it is, and nothing is made beside it.
    std::string err;
    const int listed = tool([](auto& t) { return t.list(); }, err);
    EXPECT_EQ(listed, c.listExit) << err;
    if (c.listExit != 0) {
        EXPECT_THAT(err, HasSubstr(file_.string()));
    }
    const int got = tool([](auto& t) { return t.get("Game_Coins"); }, err);
    EXPECT_EQ(got, c.listExit == 3 ? 3 : c.storedValuesRead ? 0 : 1) << err;

    EXPECT_EQ(snapshot(file_), before);
    EXPECT_EQ(names(dir_.path()), namesBefore);

    // The game starts, sees what could be read, and keeps the script's write and its own readable
    // for the run; the summary tells the game's own write (the script's set-up is no progress)
    // under the heading that says where it went.
    app::SimCommand::Options o;
    o.prefs = file_;
    const SimOutcome run =
        runSim(std::string("expect pref Game_Coins ") + (c.storedValuesRead ? "300" : "absent") +
                   "\npref Game_Coins int 7\nexpect pref Game_Coins 7\n"
                   "boot\nclick Canvas/Panel/Play\ncall Logic TestCounter.Save\nexpect pref TestCount 1\n",
               o);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr(c.says));
    if (c.inMemory) {
        EXPECT_THAT(run.out, HasSubstr("Progress was kept in memory only, nothing was saved: "));
        EXPECT_THAT(run.out, HasSubstr(file_.string()));
        EXPECT_THAT(run.out, HasSubstr("Progress that changed (in memory only):\n  TestCount: 1 (new)"));
        EXPECT_THAT(run.out, ::testing::Not(HasSubstr("Saved progress")));
    } else {
        EXPECT_THAT(run.out, HasSubstr("Saved progress that changed:\n  TestCount: 1 (new)"));
    }

    // The old bytes, where the case says, after the game and again after the tool.
    auto checkKept = [&](const char* after) {
        SCOPED_TRACE(after);
        if (c.kept == Kept::InPlace && c.inMemory) {
            EXPECT_EQ(snapshot(file_), before);
            EXPECT_EQ(names(dir_.path()), namesBefore) << "nothing is made beside it";
        }
        if (c.kept == Kept::MovedAside) {
            const auto aside = movedAside(dir_.path());
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(readBytes(aside[0]), before);
        }
    };
    checkKept("the game");

    const int set = tool([](auto& t) { return t.set("Game_Coins", "int", "5"); }, err);
    EXPECT_EQ(set, c.setExit) << err;
    if (c.setExit != 0) {
        EXPECT_THAT(err, HasSubstr("nothing was stored in " + file_.string()));
        EXPECT_EQ(tool([](auto& t) { return t.remove("Game_Coins"); }, err), c.setExit) << err;
        EXPECT_EQ(tool([](auto& t) { return t.reset(); }, err), c.setExit) << err;
    } else {
        EXPECT_EQ(PrefsStore(file_, {}, PrefsStore::Access::ReadOnly).getInt("Game_Coins"), 5);
    }
    checkKept("set, delete and reset");
    if (c.kept == Kept::InPlace && !c.inMemory) {
        EXPECT_TRUE(movedAside(dir_.path()).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBadState, DamagedSaveTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             std::string n = param.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
}  // namespace haulroad::apptest
