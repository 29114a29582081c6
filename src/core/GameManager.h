// The score and coin manager: the coin balance, the points and two float settings in memory,
// mirrored to the saved progress. One instance for the run, reached as GameManager::Instance(engine()).
#pragma once

#include <cstdint>

#include "core/Singleton.h"

namespace haulroad {

class PrefsStore;
template <class T>
class TypeBuilder;

class GameManager : public Singleton<GameManager> {
  public:
    static constexpr const char* kTypeName = "GameManager";
    static void describe(TypeBuilder<GameManager>& t);

    /// Reads "SoundVolume" (1.0 when absent) into _Volume and returns it.
    float Volume();
    void setVolume(float v);
    /// Reads "Restart" (1.0 when absent) into _Restart and returns it.
    float Restart();
    void setRestart(float v);

    std::int32_t Points() const { return _Points; }
    /// A new best also becomes the total and is saved; otherwise nothing is written.
    void setPoints(std::int32_t v);
    std::int32_t TotalPoints() const { return _TotalPoints; }
    /// The in-memory balance: coins written straight to the store show only after LoadPoints_Coins.
    std::int32_t Coins() const { return _Coins; }
    void setCoins(std::int32_t v);

    /// Writes "Game_Coins", then "Game_TotalPoints".
    void SavePoints_Coins();
    /// Reloads both from the store; an absent key keeps the in-memory value.
    void LoadPoints_Coins();

    /// The volume last read or written through Volume.
    float _Volume = 0;
    /// The number last read or written through Restart; it has no effect on play.
    float _Restart = 0;

  protected:
    void Init() override;

  private:
    PrefsStore* prefs(const char* step) const;

    /// Points of the current run; nothing in the game sets them.
    std::int32_t _Points = 0;
    /// Best points, mirrored to "Game_TotalPoints".
    std::int32_t _TotalPoints = 0;
    /// The coin balance in memory, mirrored to "Game_Coins".
    std::int32_t _Coins = 0;
};

}  // namespace haulroad
