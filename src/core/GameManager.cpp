// The score and coin manager; see GameManager.h.
#include "core/GameManager.h"

#include <string>

#include "core/PrefsKeys.h"
#include "core/Wiring.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/Services.h"

namespace haulroad {

// Registers the fields and operations under fixed names. The two getters that refresh from the
// store, Volume and Restart, are not registered.
void GameManager::describe(TypeBuilder<GameManager>& t) {
    t.field("_Points", &GameManager::_Points);
    t.field("_TotalPoints", &GameManager::_TotalPoints);
    t.field("_Coins", &GameManager::_Coins);
    t.field("_Volume", &GameManager::_Volume);
    t.field("_Restart", &GameManager::_Restart);
    t.staticField("_instance", &GameManager::_instance, Ref<GameManager>{});
    t.staticField("applicationIsQuitting", &GameManager::applicationIsQuitting, false);
    t.operation("SavePoints_Coins", &GameManager::SavePoints_Coins);
    t.operation("LoadPoints_Coins", &GameManager::LoadPoints_Coins);
    t.operation("setCoins", &GameManager::setCoins);
    t.operation("setPoints", &GameManager::setPoints);
    t.operation("setVolume", &GameManager::setVolume);
    t.operation("setRestart", &GameManager::setRestart);
}

// Singleton's creation hook runs this for the instance it keeps, so a manager newly made by
// Instance has tried to load the saved balance before the caller receives it.
void GameManager::Init() {
    Singleton<GameManager>::Init();
    LoadPoints_Coins();
}

// The store wins over the field on each call. With no store the field is returned as it stands,
// which is 0 until something sets it, not the key's absent value of 1.0.
float GameManager::Volume() {
    if (PrefsStore* store = prefs("reading SoundVolume")) _Volume = PrefsKeys::SoundVolume.read(*store);
    return _Volume;
}

// The field is set before the store is looked up, so the value holds in memory even when there is
// nowhere to save it. Nothing clamps v.
void GameManager::setVolume(float v) {
    _Volume = v;
    if (PrefsStore* store = prefs("writing SoundVolume")) PrefsKeys::SoundVolume.write(*store, v);
}

float GameManager::Restart() {
    if (PrefsStore* store = prefs("reading Restart")) _Restart = PrefsKeys::Restart.read(*store);
    return _Restart;
}

void GameManager::setRestart(float v) {
    _Restart = v;
    if (PrefsStore* store = prefs("writing Restart")) PrefsKeys::Restart.write(*store, v);
}

void GameManager::setPoints(std::int32_t v) {
    _Points = v;
    // With a best of 100, setting 80 or 100 changes only _Points, while 120 raises the best to 120
    // and saves.
    if (_TotalPoints < v) {
        _TotalPoints = v;
        SavePoints_Coins();
    }
}

// Replaces the balance, it does not add to it. The save overwrites coins written straight to the
// store since the last load, so call LoadPoints_Coins first to keep them.
void GameManager::setCoins(std::int32_t v) {
    _Coins = v;
    SavePoints_Coins();
}

void GameManager::SavePoints_Coins() {
    PrefsStore* store = prefs("SavePoints_Coins");
    if (!store) return;
    // The balance and the best score are saved together: one commit, so no kill keeps one of them.
    PrefsStore::Batch save(*store);
    PrefsKeys::Game_Coins.write(*store, _Coins);
    PrefsKeys::Game_TotalPoints.write(*store, _TotalPoints);
}

void GameManager::LoadPoints_Coins() {
    PrefsStore* store = prefs("LoadPoints_Coins");
    if (!store) return;
    // Int::read would give 0 for an absent key and wipe the balance in memory, so the current
    // value is passed as the default.
    _Coins = store->getInt(PrefsKeys::Game_Coins, _Coins);
    _TotalPoints = store->getInt(PrefsKeys::Game_TotalPoints, _TotalPoints);
}

// May return null, which each caller tests before use.
PrefsStore* GameManager::prefs(const char* step) const {
    return wiring::prefs(*this, step);
}

}  // namespace haulroad
