// The gameplay scene's controller: sets the level up for the chosen mode, runs the gameplay
// buttons' commands, freezes and releases the truck, switches all sound, changes the music track,
// pays the completion reward and loads the next scene. One source file per concern, named
// GameController<Concern>.cpp; the set-up is GameController.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class AudioClip;
class AudioSource;
class UiText;
class UiButton;
class TimeCounter;
class PrefsStore;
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
    /// The complete panel's reward button: it goes non-interactable once the reward is paid.
    Ref<UiButton> CompleteRewardButton;
    /// The HUD button that releases the truck at the start of a level; shown only while the
    /// truck waits for that release.
    Ref<SceneObject> DriveButton;

    // Commands and steps, bound to buttons and panels or called by the mission scripts.
    void GenericFuntctionGameController(const std::string& action);
    void SetCompleteReward();
    void AllSoundON();
    void AllSoundOff();
    void ChangeMusic();
    void TimeSet();
    /// Keeps the target's x and y angles and sets its z angle to 0. C++ only: its argument is an
    /// object, which no button or delayed call can pass.
    void ResetPosition(SceneObject& target);
    void changem();
    void ControlHandle();
    // By value: a routine outlives the call that started it, so a reference would dangle.
    Routine LoadingFun(std::string sceneName);

    /// A stand or a cargo load holds the truck until its own release: "Pause" and "Resume" leave
    /// it held. Holding twice by the same behaviour counts once.
    void holdTruck(const Behaviour& holder);
    /// Ends `holder`'s hold. True when nothing else (another hold, a pause) keeps the truck, so
    /// the holder may release it now; otherwise the last of them releases it.
    bool endTruckHold(const Behaviour& holder);

    void onCreated() override;
    void onStarted() override;

  private:
    Routine CountUp(std::int32_t target);

    /// Activates the container and returns its level object at `index`; nullptr (after a log line)
    /// when the container is missing or the index names no child.
    SceneObject* openLevel(const Ref<SceneObject>& container, std::int32_t index, std::int32_t storedLevel,
                           std::string_view mode);
    void placeTruckOn(SceneObject& level);
    void freezeTruck(bool frozen);
    bool truckHeld();
    void showDriveButton(bool on);
    std::vector<Ref<AudioSource>> collectAudioSources();

    std::int32_t LevelModeNo = 0;
    std::int32_t TimeLapModeNo = 0;
    // The stored numbers as read, for messages: the index saturates at the smallest one.
    std::int32_t storedSummerLevel_ = 0;
    std::int32_t storedWinterLevel_ = 0;
    std::vector<Ref<AudioSource>> tempgameobject;
    std::int32_t TempPrice = 0;
    bool rewardPaid_ = false;  // the reward is paid once per completed level
    bool nextTaken_ = false;   // "Next" moves on one level per played level
    bool paused_ = false;
    std::vector<Ref<const Behaviour>> truckHolds_;  // a destroyed holder holds nothing
    Vec3 angles{};
};

}  // namespace haulroad
