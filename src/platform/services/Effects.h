// What the game does to the world outside it, as typed calls: sounds per audio source, links,
// quitting, ads on screen, shares and reminders. Every effect goes to the journal first (the lines
// that tests and scenarios read, unchanged whoever watches) and then to the performer the program
// installed, if any: the window plays the sound, opens the link, shows the ad overlay. A headless
// run installs none, so there the journal line is the whole effect.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace haulroad {

class Journal;

/// Tells one audio source from another for the lifetime of the program; 0 is no source.
using SoundSourceId = std::uint64_t;

/// A source starting its clip from the beginning; it replaces what that source played.
struct SoundStart {
    SoundSourceId source = 0;
    std::string clip;            // the clip's name, as the journal line gives it
    std::filesystem::path file;  // where the clip's sound is stored; empty when it names no file
    float volume = 1.0f;         // 0 silent to 1 full
    float pitch = 1.0f;          // playback speed factor: 1 as recorded, 2 an octave up
    bool loop = false;           // plays again from the start each time it ends
};

/// A sound played once over whatever the source plays.
struct OneShotSound {
    SoundSourceId source = 0;
    std::string clip;
    std::filesystem::path file;
    float volume = 1.0f;
    float pitch = 1.0f;
};

/// A text handed to the system's share sheet.
struct SharedText {
    std::string subject;
    std::string text;
};

/// A reminder the device will show after a delay.
struct ReminderNote {
    double delaySeconds = 0.0;  // from now; never negative
    std::string title;
    std::string message;
};

/// The performer's side: a program that acts on effects overrides what it can perform; the rest
/// stay journal lines. Calls come on the main thread, inside the frame that caused them.
class Effects {
  public:
    virtual ~Effects() = default;

    virtual void soundStarted(const SoundStart&) {}
    /// The source's clip stops; one-shots already playing finish.
    virtual void soundStopped(SoundSourceId) {}
    /// The game changed a playing source's volume (the music quieter in a level).
    virtual void soundVolumeChanged(SoundSourceId, float /*volume*/) {}
    /// A playing source's pitch changed (the window's engine drone follows the truck's speed).
    virtual void soundPitchChanged(SoundSourceId, float /*pitch*/) {}
    virtual void oneShotPlayed(const OneShotSound&) {}
    virtual void linkOpened(const std::string& /*url*/) {}
    virtual void quitRequested() {}
    /// `sdk` is "first", "second" or "third"; `ad` the kind ("interstitial", "rewarded", "placement").
    virtual void adShown(const std::string& /*sdk*/, const std::string& /*ad*/) {}
    virtual void adClosed(const std::string& /*sdk*/, const std::string& /*ad*/) {}
    virtual void textShared(const SharedText&) {}
    virtual void reminderScheduled(const ReminderNote&) {}
};

/// The journal's side: writes each effect as its journal line, then hands it on to the performer.
/// Journal lines: sound "play CLIP" / "oneshot CLIP" / "stop"; link "open URL"; quit "quit"; ad
/// "SDK AD show" / "SDK AD closed"; notification "schedule SECONDSs TITLE: MESSAGE". A share and a
/// volume or pitch change write no line of their own (the Android calls behind a share are journalled by
/// the bridge).
class JournalEffects final : public Effects {
  public:
    explicit JournalEffects(Journal& journal) : journal_(journal) {}

    /// Who performs the effects after they are journalled; nullptr (the default) for nobody. The
    /// performer must outlive its installation.
    void setPerformer(Effects* performer) { performer_ = performer; }
    Effects* performer() const { return performer_; }

    void soundStarted(const SoundStart& s) override;
    void soundStopped(SoundSourceId source) override;
    void soundVolumeChanged(SoundSourceId source, float volume) override;
    void soundPitchChanged(SoundSourceId source, float pitch) override;
    void oneShotPlayed(const OneShotSound& s) override;
    void linkOpened(const std::string& url) override;
    void quitRequested() override;
    void adShown(const std::string& sdk, const std::string& ad) override;
    void adClosed(const std::string& sdk, const std::string& ad) override;
    void textShared(const SharedText& s) override;
    void reminderScheduled(const ReminderNote& n) override;

  private:
    Journal& journal_;
    Effects* performer_ = nullptr;
};

}  // namespace haulroad
