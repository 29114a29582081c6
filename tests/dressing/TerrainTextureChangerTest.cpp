// The season fold: each mode on a cell painted 0.3 summer and 0.7 winter, other layers untouched, a
// second fold changing nothing, terrains that cannot be folded, and the fold of a ground not
// painted yet.
#include "dressing/TerrainTextureChanger.h"

#include "DressingFixture.h"
#include "platform/engine/Terrain.h"
#include "scenes/ContentLoader.h"

namespace haulroad::test {
namespace {

class TerrainTextureChangerTest : public DressingTest {
  protected:
    /// A 3 x 3 ground of 4 layers: cell (1, 2) half and half (0.3 / 0.7), cell (2, 0) all summer,
    /// cell (0, 1) all winter, and a third layer at 0.25 everywhere.
    std::shared_ptr<TerrainData> painted(int layers = 4) {
        auto data = std::make_shared<TerrainData>("ground", 3, layers);
        data->editSplatMap([&](SplatMap& m) {
            m.at(1, 2, 0) = 0.3f;
            m.at(1, 2, 1) = 0.7f;
            m.at(2, 0, 0) = 1;
            m.at(0, 1, 1) = 1;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) m.at(i, j, 2) = 0.25f;
        });
        return data;
    }
    Terrain* ground(std::shared_ptr<TerrainData> data) {
        SceneObject& o = engine.createObject("Terrain");
        auto* t = o.addComponent<Terrain>();
        t->terrainData = std::move(data);
        return t;
    }
    TerrainTextureChanger* changer(Terrain* t) {
        auto* c = engine.createObject("Season").addComponent<TerrainTextureChanger>();
        c->terrain.reset(t);
        return c;
    }
};

TEST_F(TerrainTextureChangerTest, EachModeKeepsItsLayerOnceWhenTheSceneStarts) {
    const struct {
        std::int32_t mode;
        float summer, winter;          // cell (1, 2)
        float allSummer0, allSummer1;  // cell (2, 0)
        float allWinter0, allWinter1;  // cell (0, 1)
    } cases[] = {
        {0, 0.7f, 0, 1, 0, 1, 0},
        {1, 0, 0.7f, 0, 1, 0, 1},
        {2, 0.3f, 0.7f, 1, 0, 0, 1},
        {-4, 0.3f, 0.7f, 1, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        LevelSelection::DecisionValue = c.mode;
        auto authored = painted();
        Terrain* t = ground(authored);
        changer(t);
        engine.runFrame();
        const TerrainData& d = *t->currentData();
        EXPECT_FLOAT_EQ(d.weight(1, 2, 0), c.summer);
        EXPECT_FLOAT_EQ(d.weight(1, 2, 1), c.winter);
        EXPECT_FLOAT_EQ(d.weight(2, 0, 0), c.allSummer0);
        EXPECT_FLOAT_EQ(d.weight(2, 0, 1), c.allSummer1);
        EXPECT_FLOAT_EQ(d.weight(0, 1, 0), c.allWinter0);
        EXPECT_FLOAT_EQ(d.weight(0, 1, 1), c.allWinter1);
        EXPECT_FLOAT_EQ(d.weight(1, 1, 2), 0.25f) << "other layers stay as painted";
        EXPECT_FLOAT_EQ(authored->weight(1, 2, 1), 0.7f) << "the authored ground is left for the next load";
        if (c.mode == 0 || c.mode == 1) {
            EXPECT_EQ(d.revision(), 1) << "one write of the whole map";
        } else {
            EXPECT_EQ(&d, authored.get()) << "nothing to fold: no copy is made";
        }
        const std::int64_t writes = d.revision();
        engine.runFrames(3);
        EXPECT_EQ(d.revision(), writes) << "once per scene start";
    }
}

TEST_F(TerrainTextureChangerTest, ASecondFoldForTheSameModeChangesNothing) {
    for (std::int32_t from : {0, 1}) {
        const std::int32_t to = 1 - from;
        auto data = painted();
        TerrainTextureChanger::UpdateTerrainTexture(data.get(), from, to);
        const std::vector<float> once = data->splatMap().weights();
        TerrainTextureChanger::UpdateTerrainTexture(data.get(), from, to);
        EXPECT_EQ(data->splatMap().weights(), once) << from << " into " << to;
    }
}

TEST_F(TerrainTextureChangerTest, LayersTheMapDoesNotHaveChangeNothing) {
    const std::int32_t bad[][2] = {{0, 4}, {4, 0}, {-1, 0}, {0, -1}, {1, 1}};
    for (const auto& b : bad) {
        auto data = painted();
        const std::vector<float> before = data->splatMap().weights();
        TerrainTextureChanger::UpdateTerrainTexture(data.get(), b[0], b[1]);
        EXPECT_EQ(data->splatMap().weights(), before) << b[0] << " into " << b[1];
    }
    TerrainTextureChanger::UpdateTerrainTexture(nullptr, 1, 0);  // no data: nothing to do, no crash
}

TEST_F(TerrainTextureChangerTest, AGroundThatCannotBeFoldedIsReportedAndLeftAlone) {
    Terrain* single = ground(painted(1));
    changer(single);
    changer(nullptr);
    changer(ground(nullptr));
    engine.runFrame();
    EXPECT_FLOAT_EQ(single->currentData()->weight(2, 0, 0), 1);
    EXPECT_TRUE(engine.journal().contains("log", "has 1 layer(s), the season fold needs layers 0 and 1"));
    EXPECT_TRUE(engine.journal().contains("log", "terrain is missing"));
    EXPECT_TRUE(engine.journal().contains("log", "the terrain's data is missing"));
}

// The shipped grounds are painted only when something reads them, and the fold a level's start
// makes before that read is kept until then. Whatever reads them afterwards must see the ground
// that painting first and folding at once gives, for each season's fold: the weights, the summary
// a dump prints, the revision (counted at the fold, before any read), a copy taken between two
// edits, and an edit made after the first read.
TEST_F(TerrainTextureChangerTest, AFoldKeptUntilTheFirstReadReadsAsAFoldMadeAtOnce) {
    const ContentResult shipped = loadContent(HAULROAD_SOURCE_DIR);
    ASSERT_TRUE(shipped.ok());
    std::vector<std::shared_ptr<TerrainData>> grounds;
    for (const auto& [name, asset] : shipped.content.assets.all()) {
        if (auto d = std::dynamic_pointer_cast<TerrainData>(asset)) grounds.push_back(d);
    }
    ASSERT_FALSE(grounds.empty()) << "the shipped content has no terrain to compare";
    // A second edit that does not commute with the fold: it puts weight back on the dropped layer.
    const auto mark = [](std::int32_t layer) {
        return [layer](SplatMap& m) {
            m.at(0, 0, layer) = 0.5f;
            m.at(m.width() - 1, m.height() - 1, layer) = 0.25f;
        };
    };
    const auto sameSummary = [](const TerrainData& a, const TerrainData& b) {
        const auto sa = a.summary(), sb = b.summary();
        if (sa.size() != sb.size()) return false;
        for (std::size_t l = 0; l < sa.size(); ++l) {
            if (sa[l].min != sb[l].min || sa[l].max != sb[l].max || sa[l].mean != sb[l].mean) return false;
        }
        return true;
    };
    for (const auto& authored : grounds) {
        for (const std::int32_t from :
             {TerrainTextureChanger::kSummerLayer, TerrainTextureChanger::kWinterLayer}) {
            const std::int32_t to = 1 - from;
            SCOPED_TRACE(authored->name() + ": layer " + std::to_string(from) + " into " +
                         std::to_string(to));
            auto eager = authored->copy();
            (void)eager->weight(0, 0, 0);  // painted now: the fold below runs at once
            auto lazy = authored->copy();
            TerrainTextureChanger::UpdateTerrainTexture(eager.get(), from, to);
            TerrainTextureChanger::UpdateTerrainTexture(lazy.get(), from, to);
            EXPECT_EQ(lazy->revision(), eager->revision()) << "the fold counts before anything reads it";
            auto between = lazy->copy();  // taken between the fold and the next edit
            auto eagerBetween = eager->copy();
            lazy->editWhenUsed(mark(from));
            eager->editWhenUsed(mark(from));
            EXPECT_EQ(lazy->revision(), eager->revision());

            EXPECT_EQ(lazy->splatMap().weights(), eager->splatMap().weights());
            EXPECT_TRUE(sameSummary(*lazy, *eager));
            EXPECT_EQ(between->splatMap().weights(), eagerBetween->splatMap().weights())
                << "a copy keeps the edits made before it, not those made after";
            EXPECT_FLOAT_EQ(lazy->weight(0, 0, from), 0.5f);
            EXPECT_FLOAT_EQ(between->weight(0, 0, from), 0);

            lazy->editWhenUsed(mark(to));  // after a read: at once
            EXPECT_FLOAT_EQ(lazy->weight(0, 0, to), 0.5f);
            EXPECT_EQ(lazy->revision(), eager->revision() + 1);
        }
    }
}

}  // namespace
}  // namespace haulroad::test
