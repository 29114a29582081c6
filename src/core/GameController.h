// The gameplay scene's controller: sets the level up for the chosen mode, runs the gameplay
// buttons' commands, switches all sound, changes the music track and pays the completion reward.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class AudioClip;
class AudioSource;
class UiText;
class UiButton;
class TimeCounter;
template <class T>
class TypeBuilder;

class GameController : public Behaviour {
public:
    static constexpr const char* kTypeName = "GameController";
    static void describe(TypeBuilder<GameController>& t);

    // Wired by the scene author.
    Ref<SceneObject> Env;
    Ref<SceneObject> Trucks;
    Ref<SceneObject> PausePannel;
    Ref<SceneObject> CompletePannel;
    Ref<SceneObject> FailedPannel;
    Ref<SceneObject> Loading;
    Ref<SceneObject> TruckLoadPannel;
    Ref<SceneObject> InstructionPannel;
    Ref<TimeCounter> timerobj;
    Ref<SceneObject> LevelsMode;
    Ref<SceneObject> TimeLapMode;
    Ref<SceneObject> FreeMode;
    std::vector<std::shared_ptr<AudioClip>> MusicGroup;
    Ref<UiText> CoinsTextCounter;
    Ref<UiButton> ChangeMusicButton;
    Ref<SceneObject> Timers;
    Ref<SceneObject> meterchange;
    Ref<SceneObject> CanvessTemp;

    // Commands and steps, bound to buttons and panels or called by the mission scripts.
    void GenericFuntctionGameController(const std::string& action);
    void SetCompleteReward();
    void AllSoundON();
    void AllSoundOff();
    void ChangeMusic();
    void TimeSet();
    void ResetPosition(SceneObject& target);
    void changem();
    void ControlHandle();
    Routine LoadingFun(const std::string& sceneName);

    void onCreated() override;
    void onStarted() override;

private:
    Routine CountUp(std::int32_t target);

    std::int32_t LevelModeNo = 0;
    std::int32_t TimeLapModeNo = 0;
    std::vector<Ref<AudioSource>> tempgameobject;
    std::int32_t TempPrice = 0;
    Vec3 angles{};
};

}  // namespace haulroad
