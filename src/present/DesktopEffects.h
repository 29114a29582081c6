// The desktop acting on what the game asks of the device. It reads the journal (and the Android
// runtime's started intents and the scheduled notifications) after every frame and turns
// each new entry into its effect: a link opens in the system's browser through SDL_OpenURL, never a
// shell; an ad that is shown becomes the simulated-ad overlay; a share becomes the share dialog; a
// reminder becomes a toast; sound lines go to the audio output; quit ends the program.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace haulroad {
struct Services;
class Journal;
class SimAndroidRuntime;
}  // namespace haulroad

namespace haulroad::present {

class AudioOutput;
class DesktopOverlays;

class DesktopEffects {
  public:
    using LinkOpener = std::function<void(const std::string& url)>;

    /// `android` is the runtime behind the services' Android bridge, whose started intents are the
    /// shares; the desktop has no Android of its own, so it is the simulated one.
    DesktopEffects(Journal& journal, Services& services, const SimAndroidRuntime& android,
                   DesktopOverlays& overlays, AudioOutput* audio);

    /// Replaces SDL_OpenURL (tests record the links instead of opening a browser).
    void setLinkOpener(LinkOpener opener) { openLink_ = std::move(opener); }

    /// Acts on everything new since the last call; `now` is the engine's unscaled time in seconds.
    void poll(double now);
    bool quitRequested() const { return quit_; }

    /// Only http and https links are handed to the system: a link from settings could name a
    /// local program or file otherwise.
    static bool isWebLink(const std::string& url);

  private:
    Journal& journal_;
    Services& services_;
    const SimAndroidRuntime& android_;
    DesktopOverlays& overlays_;
    AudioOutput* audio_;
    LinkOpener openLink_;
    std::size_t seenEntries_ = 0, seenIntents_ = 0, seenNotifications_ = 0;
    bool quit_ = false;
};

}  // namespace haulroad::present
