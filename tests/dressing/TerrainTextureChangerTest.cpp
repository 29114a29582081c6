// The season fold: each mode on a cell painted 0.3 summer and 0.7 winter, other layers untouched, a
// second fold changing nothing, and terrains that cannot be folded.
#include "dressing/TerrainTextureChanger.h"

#include "DressingFixture.h"
#include "platform/engine/Terrain.h"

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

}  // namespace
}  // namespace haulroad::test
