// The content pack against the content files it was made from: the same scenes and the same run
// from either, the files read again when a pack is stale, and every damaged pack refused with a
// message and the files read instead.
#include "scenes/ContentPack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/CheckCommand.h"
#include "app/SimCommand.h"
#include "app/TempDir.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Material.h"
#include "platform/engine/TerrainData.h"
#include "platform/engine/Texture.h"
#include "scenes/GameTypes.h"

namespace haulroad {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// A copy of the shipped content with a pack made from it by `haulroad check --write-pack`, at the
// place a run with that content root looks for it.
class PackedCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        registerGameTypes();
        ASSERT_FALSE(dir.path().empty());
        for (const char* folder : {"content", "assets"})
            fs::copy(fs::path(HAULROAD_SOURCE_DIR) / folder, dir.path() / folder,
                     fs::copy_options::recursive);
        std::ostringstream out, err;
        ASSERT_EQ(app::runCheck(dir.path(), out, err, pack()), 0) << err.str();
        ASSERT_THAT(out.str(), HasSubstr("content pack written to " + pack().string()));
    }

    fs::path pack() const { return dir.path() / "content.pack"; }
    ContentRootChoice root() const { return {dir.path(), "HAULROAD_CONTENT_ROOT"}; }

    /// Runs `script` through the sim on the copy, with its pack unless `packs` is "off".
    struct Run {
        int code;
        std::string out, err;
    };
    Run sim(const std::string& script, const std::string& packs, bool dump = false,
            bool verbose = false) const {
        ScopedEnv contentRoot("HAULROAD_CONTENT_ROOT", dir.path().string());
        ScopedEnv pack("HAULROAD_CONTENT_PACK", packs);
        app::SimCommand::Options o;
        o.script = "-";
        o.quiet = true;
        o.dump = dump;
        o.verbose = verbose;
        o.settings = fs::path(HAULROAD_SOURCE_DIR) / "config/settings.toml";
        std::istringstream in(script);
        std::ostringstream out, err;
        const int code = app::SimCommand(o, app::SimCommand::gameScenes()).run(in, out, err);
        return {code, out.str(), err.str()};
    }

    app::TempDir dir{"haulroad-pack-"};
};

TEST_F(PackedCopy, HoldsTheScenesTheContentFilesGive) {
    const ContentResult files = loadContent(dir.path());
    ASSERT_TRUE(files.ok());
    const ContentPack::Opened packed = ContentPack::open(pack(), dir.path());
    ASSERT_TRUE(packed.content) << packed.why;
    const Content& p = *packed.content;
    EXPECT_EQ(p.firstScene, files.content.firstScene);
    EXPECT_EQ(p.catalogueFile, files.content.catalogueFile);
    ASSERT_EQ(p.scenes.size(), files.content.scenes.size());
    for (std::size_t i = 0; i < p.scenes.size(); ++i) {
        const SceneDef& a = files.content.scenes[i];
        const SceneDef& b = p.scenes[i];
        SCOPED_TRACE(a.name);
        // The pack's own form is canonical: names, tree, transforms, components, values, positions.
        EXPECT_EQ(ContentPack::encodeScene(b), ContentPack::encodeScene(a));
        EXPECT_FALSE(ContentPack::encodeScene(a).empty());
        // The tree the pack leaves out and the decoder rebuilds.
        EXPECT_EQ(b.roots, a.roots);
        for (std::size_t k = 0; k < a.objects.size() && k < b.objects.size(); ++k)
            EXPECT_EQ(b.objects[k].children, a.objects[k].children) << a.pathOf(static_cast<int>(k));
    }
    // The catalogue as its file and its clips and textures give it, with no clip decoded.
    ASSERT_EQ(p.assets.all().size(), files.content.assets.all().size());
    for (const auto& [name, asset] : files.content.assets.all()) {
        SCOPED_TRACE(name);
        const std::shared_ptr<Asset> fromPack = p.assets.find(name);
        ASSERT_TRUE(fromPack);
        EXPECT_EQ(fromPack->file(), asset->file());
        if (const auto* clip = dynamic_cast<const AudioClip*>(asset.get())) {
            const auto* c = dynamic_cast<const AudioClip*>(fromPack.get());
            ASSERT_TRUE(c);
            EXPECT_EQ(c->length(), clip->length());
            ASSERT_TRUE(c->format() && clip->format());
            EXPECT_EQ(c->format()->channels, clip->format()->channels);
            EXPECT_EQ(c->format()->sampleRate, clip->format()->sampleRate);
        } else if (const auto* m = dynamic_cast<const Material*>(asset.get())) {
            const auto* pm = dynamic_cast<const Material*>(fromPack.get());
            ASSERT_TRUE(pm);
            ASSERT_EQ(pm->properties(), m->properties());
            for (const std::string& property : m->properties())
                EXPECT_EQ(pm->texture(property)->name(), m->texture(property)->name());
        } else if (const auto* t = dynamic_cast<const TerrainData*>(asset.get())) {
            const auto* pt = dynamic_cast<const TerrainData*>(fromPack.get());
            ASSERT_TRUE(pt);
            EXPECT_EQ(pt->splatMap().weights(), t->splatMap().weights());
        } else {
            EXPECT_TRUE(dynamic_cast<const Texture*>(fromPack.get()));
        }
    }
    // Every file the content came from, the includes of includes too, is checked, once: a file that
    // two scenes include (the garage's trucks) is read twice.
    std::vector<std::string> read;
    for (const SourceFile& s : files.content.sources)
        if (std::find(read.begin(), read.end(), s.rel) == read.end()) read.push_back(s.rel);
    std::vector<std::string> checked;
    for (const SourceFile& s : p.sources) checked.push_back(s.rel);
    EXPECT_THAT(checked, ::testing::UnorderedElementsAreArray(read));
    EXPECT_THAT(checked, ::testing::Contains("content/levels/winter-15.toml"));
    EXPECT_THAT(checked, ::testing::Contains("content/scenes/menu/shop.toml"));
    EXPECT_THAT(checked, ::testing::Contains("content/scenes/trucks.toml"));
}

TEST_F(PackedCopy, AScenarioPlaysTheSameFromThePackAndFromTheFiles) {
    const std::string script =
        readFile(fs::path(HAULROAD_SOURCE_DIR) / "tests/scenarios/missions-countdown.scn");
    ASSERT_TRUE(loadRunContent(root()).fromPack);
    const Run packed = sim(script, pack().string(), true);
    const Run files = sim(script, "off", true);
    ASSERT_EQ(packed.code, 0) << packed.err;
    ASSERT_EQ(files.code, 0) << files.err;
    EXPECT_EQ(packed.out, files.out) << "the dumps differ";
}

// A designer edits after the pack was made and runs without building: the files are read, with
// every message they give and the sim's exit 2 for malformed content.
TEST_F(PackedCopy, AStalePackGivesWayToTheFilesAndTheirMessages) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> edit;
        const char* changed;  // the file the pack names as changed
        const char* problem;  // what the content files say
    };
    const std::vector<Case> cases = {
        {"a level file edited",
         [](const fs::path& root) {
             const fs::path level = root / "content/levels/summer-03.toml";
             writeFile(level, readFile(level) + "\n[[object]]\npath = \"Oops\"\ncolour = 3\n");
         },
         "content/levels/summer-03.toml", "unknown object key 'colour'"},
        {"a file added to an include",
         [](const fs::path& root) {
             const fs::path level = root / "content/levels/winter-02.toml";
             writeFile(root / "content/levels/extra.toml",
                       "[[object]]\npath = \"Extra\"\n[[object.component]]\ntype = \"Colider\"\n");
             writeFile(level,
                       readFile(level) + "\n[[object]]\npath = \"More\"\ninclude = \"levels/extra.toml\"\n");
         },
         "content/levels/winter-02.toml", "content/levels/extra.toml:4: unknown component type 'Colider'"},
        {"an include removed",
         [](const fs::path& root) { fs::remove(root / "content/scenes/menu/quit.toml"); },
         "content/scenes/menu/quit.toml is gone", "cannot include 'scenes/menu/quit.toml'"},
    };
    const std::string before = readFile(pack());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* folder : {"content"}) {
            fs::remove_all(dir.path() / folder);
            fs::copy(fs::path(HAULROAD_SOURCE_DIR) / folder, dir.path() / folder,
                     fs::copy_options::recursive);
        }
        ASSERT_TRUE(loadRunContent(root()).fromPack);
        c.edit(dir.path());
        const RunContent run = loadRunContent(root());
        EXPECT_FALSE(run.fromPack);
        EXPECT_THAT(run.packNote, HasSubstr(std::string("out of date: ") + c.changed));
        const Run r = sim("boot\n", "", false, true);
        EXPECT_EQ(r.code, app::SimCommand::kMalformed);
        EXPECT_THAT(r.err, HasSubstr(c.problem));
        EXPECT_THAT(r.err,
                    HasSubstr("haulroad: content pack " + pack().string() + ": out of date: " + c.changed));
        EXPECT_EQ(readFile(pack()), before) << "a run never touches the pack";
    }
}

// The catalogue's clips and textures are files the pack was made from: one that no longer gives
// what the pack holds (a clip of another length, a texture gone) makes it out of date; a clip
// written again with the same length and format does not.
TEST_F(PackedCopy, AClipOrTextureThatChangedMakesThePackOutOfDate) {
    const fs::path click = dir.path() / "assets/audio/click.wav";
    const std::string wav = readFile(click);
    struct Case {
        const char* what;
        std::function<void()> edit;
        const char* stale;  // what the pack says, or nothing: still current
    };
    const std::vector<Case> cases = {
        {"a clip of another length",
         [&] { writeFile(click, readFile(dir.path() / "assets/audio/applause.wav")); },
         "out of date: assets/audio/click.wav changed since the pack was made"},
        {"a clip that is not audio", [&] { writeFile(click, "not a sound"); },
         "out of date: assets/audio/click.wav changed since the pack was made"},
        {"a texture gone", [&] { fs::remove(dir.path() / "assets/textures/water.png"); },
         "out of date: assets/textures/water.png is gone"},
        {"a clip written again as it was", [&] { writeFile(click, wav); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit();
        const RunContent run = loadRunContent(root());
        if (c.stale) {
            EXPECT_FALSE(run.fromPack);
            EXPECT_THAT(run.packNote, HasSubstr(c.stale));
        } else {
            EXPECT_TRUE(run.fromPack) << run.packNote;
        }
        fs::remove_all(dir.path() / "assets");
        fs::copy(fs::path(HAULROAD_SOURCE_DIR) / "assets", dir.path() / "assets",
                 fs::copy_options::recursive);
    }
}

// A settled stamp stands for the bytes: an unchanged file is only looked at, never read. Any change
// shows, even one that keeps the size and puts the file's times back, or a file of the same size
// and times renamed into its place; the same bytes written again are read and taken.
TEST_F(PackedCopy, ASettledStampStandsForTheBytesAndEveryChangeShows) {
    // Packed again once every file's last change is a tick of file time behind.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    std::ostringstream out, err;
    ASSERT_EQ(app::runCheck(dir.path(), out, err, pack()), 0) << err.str();
    const ContentPack::Opened settled = ContentPack::open(pack(), dir.path());
    ASSERT_TRUE(settled.content) << settled.why;
    EXPECT_EQ(settled.filesRead, 0u) << "every stamp settled: no file needs reading";

    const std::string rel = "content/levels/summer-03.toml";
    const fs::path level = dir.path() / rel;
    const std::string original = readFile(level);
    std::string edited = original;
    const std::size_t digit = edited.find_first_of("123456789");
    ASSERT_NE(digit, std::string::npos);
    edited[digit] = edited[digit] == '9' ? '8' : static_cast<char>(edited[digit] + 1);
    const auto times = fs::last_write_time(level);
    struct Case {
        const char* what;
        std::function<void()> edit;
        bool current;  // the pack is still taken (the bytes are as packed)
    };
    const std::vector<Case> cases = {
        {"a digit changed in place, the time put back",
         [&] {
             writeFile(level, edited);
             fs::last_write_time(level, times);
         },
         false},
        {"a file of the same size and time renamed over it",
         [&] {
             const fs::path other = dir.path() / "content/levels/other.toml";
             writeFile(other, edited);
             fs::last_write_time(other, times);
             fs::rename(other, level);
         },
         false},
        {"the same bytes written again", [&] { writeFile(level, original); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit();
        ASSERT_EQ(fs::file_size(level), original.size());
        const ContentPack::Opened o = ContentPack::open(pack(), dir.path());
        if (c.current) {
            EXPECT_TRUE(o.content) << o.why;
            EXPECT_EQ(o.filesRead, 1u) << "only the file whose stamp moved is read";
        } else {
            EXPECT_FALSE(o.content);
            EXPECT_THAT(o.why, HasSubstr("out of date: " + rel + " changed since the pack was made"));
        }
        writeFile(level, original);
    }
}

// A pack names the files it was made from, and the run reads them again to see they are current:
// a name outside the content root (however the pack came to hold it) is refused, never read.
TEST_F(PackedCopy, APackNamingAFileOutsideTheRootIsRefusedUnread) {
    const fs::path outside = dir.path().parent_path() / (dir.path().filename().string() + "-outside.toml");
    writeFile(outside, "secret = 1\n");
    ContentResult files = loadContent(dir.path());
    ASSERT_TRUE(files.ok());
    const std::string rel = "../" + outside.filename().string();
    files.content.sources.push_back(SourceFile::of(rel, readFile(outside)));
    std::string why;
    const std::optional<std::string> bytes = ContentPack::encode(files.content, why);
    ASSERT_TRUE(bytes) << why;
    ASSERT_EQ(ContentPack::write(pack(), *bytes), "");
    const RunContent run = loadRunContent(root());
    fs::remove(outside);
    EXPECT_FALSE(run.fromPack);
    EXPECT_THAT(run.packNote, HasSubstr("the path '" + rel + "' leaves the content root"));
}

// The header's words and the first object of the first scene, where a damaged pack is made.
struct Layout {
    static constexpr std::size_t kVersion = 8, kFingerprint = 12, kSeal = 20;
    static std::size_t firstObjectName(const std::string& pack) {
        const std::string name = "SoundManager";  // the first object of the boot scene
        std::string written(4, '\0');
        const auto n = static_cast<std::uint32_t>(name.size());
        std::memcpy(written.data(), &n, 4);
        return pack.find(written + name) + 4;
    }
    static void put32(std::string& pack, std::size_t at, std::uint32_t v) {
        std::memcpy(pack.data() + at, &v, 4);
    }
    // Seals a body changed on purpose, so that the decoder itself meets the damage.
    static void reseal(std::string& pack) {
        const std::uint64_t h = hashBytes(std::string_view(pack).substr(ContentPack::kHeaderBytes));
        std::memcpy(pack.data() + kSeal, &h, 8);
    }
};

TEST_F(PackedCopy, ADamagedPackIsRefusedWithWhatIsWrongAndTheFilesAreRead) {
    const std::string good = readFile(pack());
    ASSERT_GT(good.size(), 1000u);
    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
        std::string message;
        // Inside a sealed scene: found when the scene is decoded, which a run does when the game
        // first loads it (here the boot scene); the rest is found when the pack is opened.
        bool inScene = false;
    };
    const std::vector<Case> cases = {
        {"empty", [](std::string) { return std::string(); }, "truncated: 0 bytes, less than a pack's header"},
        {"truncated", [](std::string p) { return p.substr(0, p.size() - 100); }, "truncated: its body has"},
        {"longer", [](std::string p) { return p + "x"; }, "damaged: its body has"},
        {"one byte flipped",
         [](std::string p) {
             p[p.size() / 2] = static_cast<char>(p[p.size() / 2] ^ 0x20);
             return p;
         },
         "damaged: its bytes do not match their hash"},
        {"wrong magic",
         [](std::string p) {
             p[0] = 'X';
             return p;
         },
         "not a content pack"},
        {"wrong version",
         [](std::string p) {
             Layout::put32(p, Layout::kVersion, ContentPack::kFormatVersion + 1);
             return p;
         },
         "format version " + std::to_string(ContentPack::kFormatVersion + 1) +
             ", this program reads version " + std::to_string(ContentPack::kFormatVersion)},
        {"wrong fingerprint",
         [](std::string p) {
             p[Layout::kFingerprint] = static_cast<char>(p[Layout::kFingerprint] ^ 1);
             return p;
         },
         "made for other types"},
        {"garbage", [](std::string p) { return std::string(p.size(), '\x5a'); }, "not a content pack"},
        {"another short file", [](std::string) { return std::string("boot\n"); }, "not a content pack"},
        {"a header cut short", [](std::string p) { return p.substr(0, 20); }, "truncated: 20 bytes"},
        {"a transform beyond what content may give",
         [](std::string p) {
             // The first object named so (a showroom viewpoint): its name, parent and flags (active, a
             // position), then the position.
             const std::string name = "FrontLeft";
             std::string written(4, '\0');
             const auto n = static_cast<std::uint32_t>(name.size());
             std::memcpy(written.data(), &n, 4);
             const std::size_t at = p.find(written + name);
             if (at == std::string::npos) return std::string();
             const std::size_t flags = at + 4 + name.size() + 4;
             const float huge = 1e30f;
             std::memcpy(p.data() + flags + 1, &huge, 4);  // the first vector follows the flags
             Layout::reseal(p);
             return p;
         },
         "('FrontLeft'): a transform vector must be at most 1000000 in size", true},
        {"an object count beyond the bytes",
         [](std::string p) {
             Layout::put32(p, Layout::firstObjectName(p) - 8, 0x7fffffff);
             Layout::reseal(p);
             return p;
         },
         "scene Boot: object count 2147483647 at byte", true},  // refused before anything is made for it
        {"a parent after its child",
         [](std::string p) {
             const std::size_t parent = Layout::firstObjectName(p) + std::strlen("SoundManager");
             Layout::put32(p, parent, 3);
             Layout::reseal(p);
             return p;
         },
         "scene Boot: object 0 ('SoundManager') has the parent 3, not an earlier object", true},
        {"a file name index out of range",
         [](std::string p) {
             // The object's position follows its name, parent and flags (active, nothing else).
             const std::size_t file = Layout::firstObjectName(p) + std::strlen("SoundManager") + 4 + 1;
             Layout::put32(p, file, 99);
             Layout::reseal(p);
             return p;
         },
         "scene Boot: a position names file 99 of 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(pack(), c.damage(good));
        const ContentPack::Opened opened = ContentPack::open(pack(), dir.path());
        EXPECT_FALSE(opened.content);
        EXPECT_THAT(opened.why, HasSubstr(c.message));
        const RunContent run = loadRunContent(root());
        if (c.inScene) {
            ASSERT_TRUE(run.fromPack) << run.packNote;
            std::string why;
            for (const ContentPack::PackedScene& scene : run.packedScenes) {
                if (scene.decode(why) == nullptr) break;
            }
            EXPECT_THAT(why, HasSubstr(c.message));
            continue;
        }
        EXPECT_FALSE(run.fromPack);
        EXPECT_THAT(run.packNote, HasSubstr("content pack " + pack().string() + ": "));
        EXPECT_THAT(run.packNote, HasSubstr(c.message));
        EXPECT_TRUE(run.loaded.ok()) << "the content files are read instead";
        EXPECT_NE(run.loaded.content.scene("GamePlay"), nullptr);
    }
    writeFile(pack(), good);
    EXPECT_TRUE(loadRunContent(root()).fromPack) << "the cases damaged a good pack";
}

TEST_F(PackedCopy, TheSwitchTurnsPacksOffAndAMissingPackSaysNothing) {
    {
        ScopedEnv off("HAULROAD_CONTENT_PACK", "off");
        EXPECT_TRUE(contentPackPath(root()).empty());
        const RunContent run = loadRunContent(root());
        EXPECT_FALSE(run.fromPack);
        EXPECT_TRUE(run.packNote.empty());
    }
    fs::remove(pack());
    const RunContent run = loadRunContent(root());
    EXPECT_FALSE(run.fromPack);
    EXPECT_TRUE(run.packNote.empty()) << run.packNote;
    EXPECT_TRUE(run.loaded.ok());
    // A pack the user names is expected to be there.
    ScopedEnv named("HAULROAD_CONTENT_PACK", pack().string());
    EXPECT_THAT(
        loadRunContent(root()).packNote,
        HasSubstr("content pack " + pack().string() + ": there is no such file; reading the content files"));
}

TEST_F(PackedCopy, ContentWithProblemsGetsNoPack) {
    fs::remove(pack());
    const fs::path level = dir.path() / "content/levels/summer-01.toml";
    writeFile(level, readFile(level) + "\n[[object]]\npath = \"Oops\"\ncolour = 3\n");
    std::ostringstream out, err;
    EXPECT_EQ(app::runCheck(dir.path(), out, err, pack()), 2);
    EXPECT_THAT(err.str(), HasSubstr("no content pack written: the content has problems"));
    EXPECT_FALSE(fs::exists(pack()));
}

}  // namespace
}  // namespace haulroad
