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
class Countdown;
class PrefsStore;
template <class T>
class TypeBuilder;

class GameController : public Behaviour {
  public:
    static constexpr const char* kTypeName = "GameController";
    /// Timed levels 1 to this one have a countdown in the controller's own table; a later one
    /// needs the limit stated in its file (LevelLayout), or it keeps the countdown's own values.
    static constexpr std::int32_t kTimeTableLevels = 15;
    static void describe(TypeBuilder<GameController>& t);

    // Wired by the scene author.
    /// The gameplay scene's environment; activated when the controller is created.
    Ref<SceneObject> Env;
    /// The player's truck (one, despite the name): tagged "Player", with its rigid body.
    Ref<SceneObject> Trucks;
    /// The pause panel, opened by "Pause" and closed by "Resume".
    Ref<SceneObject> PausePannel;
    Ref<SceneObject> CompletePannel;
    Ref<SceneObject> FailedPannel;
    /// The loading overlay, shown while LoadingFun loads a scene.
    Ref<SceneObject> Loading;
    /// The truck-load panel: child 0 shows loading, child 1 unloading.
    Ref<SceneObject> TruckLoadPannel;
    /// The instruction panel, shown when a stand's pause ends.
    Ref<SceneObject> InstructionPannel;
    /// The countdown of the timed mode: always the TimeCounter on this object, set at start.
    Ref<Countdown> timerobj;
    /// The levels mode's container: child k is summer level k + 1.
    Ref<SceneObject> LevelsMode;
    /// The timed mode's container: child k is winter level k + 1.
    Ref<SceneObject> TimeLapMode;
    /// The free mode's area; its child 0 is the truck's start marker.
    Ref<SceneObject> FreeMode;
    /// The tracks that ChangeMusic steps through.
    std::vector<std::shared_ptr<AudioClip>> MusicGroup;
    /// The text that shows the completion reward counting up.
    Ref<UiText> CoinsTextCounter;
    /// The track changer's button; the logic does not read it.
    Ref<UiButton> ChangeMusicButton;
    /// The countdown's display group, shown in the timed mode.
    Ref<SceneObject> Timers;
    /// The object that changem shows and hides.
    Ref<SceneObject> meterchange;
    /// A canvas hidden when a levels-mode or timed-mode level starts; free mode leaves it.
    Ref<SceneObject> CanvessTemp;
    /// The complete panel's reward button: it goes non-interactable once the reward is paid.
    Ref<UiButton> CompleteRewardButton;
    /// The HUD button that releases the truck at the start of a level; shown only while the
    /// truck waits for that release.
    Ref<SceneObject> DriveButton;

    // Commands and steps, bound to buttons and panels or called by the mission scripts.
    /// The gameplay buttons' commands; compared exactly, in a fixed order, the first match acts.
    void GenericFuntctionGameController(const std::string& action);
    /// Pays the 300-coin completion reward and counts it up in CoinsTextCounter.
    void SetCompleteReward();
    /// Enables every audio source in the loaded scenes, then starts or stops the music by "sound".
    void AllSoundON();
    /// Stops the music and disables every audio source in the loaded scenes.
    void AllSoundOff();
    /// Plays the next track of MusicGroup, remembered under "Index".
    void ChangeMusic();
    /// Timed mode only: sets the countdown's Minutes and Seconds from the level's time limit.
    void TimeSet();
    /// Keeps the target's x and y angles and sets its z angle to 0. C++ only: its argument is an
    /// object, which no button or delayed call can pass.
    void ResetPosition(SceneObject& target);
    /// Toggles meterchange: hides it when it is active in the hierarchy, else shows it.
    void changem();
    /// Stops game time: sets the global time scale to 0.
    void ControlHandle();
    // By value: a routine outlives the call that started it, so a reference would dangle.
    /// Shows the loading overlay and loads the named scene in the background.
    Routine LoadingFun(std::string sceneName);

    /// A stand or a cargo load holds the truck until its own release: "Pause" and "Resume" leave
    /// it held. Holding twice by the same behaviour counts once.
    void holdTruck(const Behaviour& holder);
    /// Ends `holder`'s hold. True when nothing else (another hold, a pause) keeps the truck, so
    /// the holder may release it now; otherwise the last of them releases it.
    bool endTruckHold(const Behaviour& holder);

    /// The pause panel's "Pause" holds the level until "Resume".
    bool isPaused() const { return paused_; }

    void onCreated() override;
    void onStarted() override;

  private:
    /// One frame of the reward's count-up: +10 and a click until `target`, then time stops.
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

    /// The levels-mode level as a 0-based index: "LevelNoSummer" - 1.
    std::int32_t LevelModeNo = 0;
    /// The timed-mode level as a 0-based index: "LevelNoWinter" - 1.
    std::int32_t TimeLapModeNo = 0;
    // The stored numbers as read, for messages: the index saturates at the smallest one.
    std::int32_t storedSummerLevel_ = 0;
    std::int32_t storedWinterLevel_ = 0;
    /// The audio sources that the last sound step (on or off) found.
    std::vector<Ref<AudioSource>> tempgameobject;
    /// The value the completion reward's count-up shows now.
    std::int32_t TempPrice = 0;
    bool rewardPaid_ = false;  // the reward is paid once per completed level
    bool nextTaken_ = false;   // "Next" moves on one level per played level
    bool paused_ = false;
    std::vector<Ref<const Behaviour>> truckHolds_;  // a destroyed holder holds nothing
    /// The angles ResetPosition last wrote.
    Vec3 angles{};
};

}  // namespace haulroad
