// The score and coin manager behind its singleton getter: creation on first use, the log lines,
// the second-copy rule, and the mirror to the saved progress.
#include "core/GameManager.h"

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/PrefsKeys.h"

namespace haulroad {
namespace {

// Tests get a manager in two ways: through the getter, which makes one on first use, or through
// inScene, which adds the component by hand.
class GameManagerTest : public test::CoreTest {
  protected:
    // Adding the component directly bypasses Instance(), so the manager's own start-up decides
    // whether it becomes the instance or marks its object for destruction.
    GameManager* inScene(const std::string& name) {
        return engine.createObject(name).addComponent<GameManager>();
    }
};

TEST_F(GameManagerTest, FirstUseMakesOneNamedPersistentManagerWithTheStoredBalance) {
    // The balance must be stored before the first Instance() call, because the manager loads as it
    // is created and a later write shows only after LoadPoints_Coins().
    PrefsKeys::Game_Coins.write(prefs(), 120);
    PrefsKeys::Game_TotalPoints.write(prefs(), 7);
    GameManager& gm = GameManager::Instance(engine);
    EXPECT_EQ(gm.object().name(), "(singleton) GameManager");
    EXPECT_TRUE(gm.object().isPersistent());
    EXPECT_EQ(gm.Coins(), 120);
    EXPECT_EQ(gm.TotalPoints(), 7);
    EXPECT_EQ(&GameManager::Instance(engine), &gm);
    EXPECT_EQ(engine.findObjectsOfType<GameManager>().size(), 1u);

    engine.registerScene("Other", [](Engine& e) { e.createObject("x"); });
    engine.loadScene("Other");
    engine.runFrame();
    EXPECT_EQ(&GameManager::Instance(engine), &gm) << "survives the scene change";
    // Creating the manager and getting it again are both silent; the getter logs when it has to
    // search for an instance it has no record of.
    EXPECT_FALSE(logged("[Singleton]"));
}

TEST_F(GameManagerTest, EmptyStoreGivesAZeroBalance) {
    EXPECT_EQ(GameManager::Instance(engine).Coins(), 0);
}

TEST_F(GameManagerTest, LaterCopyDestroysItsOwnObjectWithoutLoadingAndTheFirstStays) {
    GameManager& first = GameManager::Instance(engine);
    // Written after the first manager has loaded 0, so 77 turning up in either manager would give
    // away a second load.
    PrefsKeys::Game_Coins.write(prefs(), 77);
    GameManager* copy = inScene("ShopGM");
    // The copy is only marked at this point, so the pointer can still be read; the next frame
    // removes the object and copy must not be used after it.
    EXPECT_TRUE(copy->object().isMarkedForDestroy());
    EXPECT_TRUE(copy->object().isPersistent()) << "marked to survive loads in every case";
    EXPECT_EQ(copy->Coins(), 0) << "Init does not run for the copy";
    engine.runFrame();
    EXPECT_EQ(engine.findObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(&GameManager::Instance(engine), &first);
    EXPECT_EQ(first.Coins(), 0) << "the balance is loaded once, not on every copy";
}

TEST_F(GameManagerTest, SceneCopyMadeFirstBecomesTheInstanceAndLoads) {
    PrefsKeys::Game_Coins.write(prefs(), 40);
    GameManager* placed = inScene("PlacedGM");
    EXPECT_EQ(placed->Coins(), 40);
    EXPECT_EQ(&GameManager::Instance(engine), placed);
    EXPECT_EQ(placed->object().name(), "PlacedGM");
    EXPECT_TRUE(placed->object().isPersistent());
}

TEST_F(GameManagerTest, GetterLogsWhenItFindsInstancesItDidNotRecord) {
    GameManager* a = inScene("A");
    inScene("B");  // destroys itself at the end of the frame
    // Clears the recorded instance while B is marked but not yet gone, so the getter has to
    // search, finds two managers and must still return A.
    TypeRegistry::global().resetStatics();
    EXPECT_EQ(&GameManager::Instance(engine), a);
    EXPECT_TRUE(
        logged("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
               "Reopening the scene might fix it."));
    EXPECT_EQ(GameManager::_instance.get(), a) << "recorded as found";

    // This frame removes B. The second reset therefore leaves a single manager to find, and the
    // getter logs the object's name instead of the warning.
    engine.runFrame();
    TypeRegistry::global().resetStatics();
    EXPECT_EQ(&GameManager::Instance(engine), a);
    EXPECT_TRUE(logged("[Singleton] Using instance already created: A"));
    EXPECT_EQ(engine.findObjectsOfType<GameManager>().size(), 1u) << "nothing new is made";
}

TEST_F(GameManagerTest, InstanceOfAnotherEngineIsNotHandedOut) {
    GameManager& mine = GameManager::Instance(engine);
    // The record is one static for the whole process and holds the first engine's manager here, so
    // the getter has to check which engine a manager belongs to before returning it.
    Engine other;
    GameManager& theirs = GameManager::Instance(other);
    EXPECT_NE(&mine, &theirs);
    EXPECT_EQ(&theirs.engine(), &other);
}

// Saving writes the balance and the best score together: one commit, whichever changed.
TEST_F(GameManagerTest, TheBalanceAndTheBestScoreAreSavedInOneCommit) {
    GameManager& gm = GameManager::Instance(engine);
    // Counted after the manager exists, so any commit made during its creation stays out of the
    // differences below.
    const std::int64_t before = prefs().commits();
    gm.setCoins(900);
    EXPECT_EQ(prefs().commits(), before + 1);
    // 40 beats the best score so far and is therefore saved; a score below the best writes neither
    // key.
    gm.setPoints(40);
    EXPECT_EQ(prefs().commits(), before + 2);
    EXPECT_EQ(PrefsKeys::Game_Coins.read(prefs()), 900);
    EXPECT_EQ(PrefsKeys::Game_TotalPoints.read(prefs()), 40);
}

TEST_F(GameManagerTest, PropertiesMirrorTheStore) {
    GameManager& gm = GameManager::Instance(engine);
    EXPECT_FLOAT_EQ(gm.Volume(), 1.0f) << "absent reads 1.0";
    EXPECT_FLOAT_EQ(gm.Restart(), 1.0f);
    gm.setVolume(0.25f);
    // The fallback of -1 differs from 0.25, so this passes only if the key was really written.
    EXPECT_FLOAT_EQ(prefs().getFloat(PrefsKeys::SoundVolume, -1), 0.25f);
    EXPECT_FLOAT_EQ(gm._Volume, 0.25f);

    gm.setPoints(5);
    EXPECT_EQ(gm.TotalPoints(), 5);
    EXPECT_EQ(PrefsKeys::Game_TotalPoints.read(prefs()), 5);
    // With the store emptied, any later write shows up as a key. The next score, 3, is below the
    // best of 5, so both keys must stay absent.
    prefs().deleteAll();
    gm.setPoints(3);
    EXPECT_EQ(gm.Points(), 3);
    EXPECT_EQ(gm.TotalPoints(), 5);
    EXPECT_FALSE(prefs().hasKey(PrefsKeys::Game_Coins)) << "no new best: nothing written";
    EXPECT_FALSE(prefs().hasKey(PrefsKeys::Game_TotalPoints));

    gm.setCoins(900);
    EXPECT_EQ(PrefsKeys::Game_Coins.read(prefs()), 900);
    // Memory now holds 900 and 5 while the store holds nothing, so a load that took absent keys as
    // 0 would wipe both values.
    prefs().deleteAll();
    gm.LoadPoints_Coins();
    EXPECT_EQ(gm.Coins(), 900) << "absent keys keep the in-memory values";
    EXPECT_EQ(gm.TotalPoints(), 5);
    PrefsKeys::Game_Coins.write(prefs(), 1200);
    EXPECT_EQ(gm.Coins(), 900) << "direct store writes show only after a load";
    gm.LoadPoints_Coins();
    EXPECT_EQ(gm.Coins(), 1200);
}

}  // namespace
}  // namespace haulroad
