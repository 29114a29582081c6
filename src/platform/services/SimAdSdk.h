// Common ground of the simulated ad SDKs: the fill switch, the delays in frames, the frame pump and
// the "ad" journal lines "<sdk> <ad> <action>" (never an id or a key).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/services/FrameEventQueue.h"
#include "platform/services/Journal.h"

namespace haulroad {

class SimAdSdk {
  public:
    /// Whether loads are filled (true, the default) or fail. Read when a load completes, so a change
    /// also decides loads that are already on their way.
    void setFill(bool fill) { fill_ = fill; }
    bool fill() const { return fill_; }

    /// Asked when a load completes: without the network no load is filled, whatever the fill
    /// switch says. Unset (the default), the network is always there.
    void setNetwork(std::function<bool()> online) { online_ = std::move(online); }
    bool online() const { return !online_ || online_(); }
    /// Whether a load that completes now is filled: the fill switch and the network.
    bool filled() const { return fill_ && online(); }

    /// Whether a show of a loaded ad fails to display (false, the default). The ad is spent either
    /// way, as it is when a real display fails.
    void setShowFails(bool fails) { showFails_ = fails; }
    bool showFails() const { return showFails_; }

    /// Whether the player closes every shown ad at once (false, the default): it closes on the
    /// next frame, and a rewarded video closed early pays nothing.
    void setClosedEarly(bool early) { closedEarly_ = early; }
    bool closedEarly() const { return closedEarly_; }
    /// Frames from a show to its close: showFrames(), or 1 when the player closes it early.
    int framesOnScreen() const { return closedEarly_ ? 1 : showFrames_; }

    /// Frames from a load (or initialisation) request to its outcome; default 30 (half a second).
    void setLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }
    int loadFrames() const { return loadFrames_; }

    /// Frames that a shown ad stays on screen before it closes; default 120 (two seconds).
    void setShowFrames(int frames) { showFrames_ = frames < 1 ? 1 : frames; }
    int showFrames() const { return showFrames_; }

    /// Delivers the events that are due. The engine's frame loop calls it once per frame.
    void advanceFrame() { queue_.advanceFrame(); }

  protected:
    SimAdSdk(Journal& journal, std::string sdk) : journal_(journal), sdk_(std::move(sdk)) {}
    ~SimAdSdk() = default;

    /// Journals what the SDK did; a show and a close are effects the player sees, raised as such.
    void note(std::string_view ad, std::string_view action) {
        if (action == "show")
            journal_.effects().adShown(sdk_, std::string(ad));
        else if (action == "closed")
            journal_.effects().adClosed(sdk_, std::string(ad));
        else
            journal_.add("ad", sdk_ + " " + std::string(ad) + " " + std::string(action));
    }
    FrameEventQueue& queue() { return queue_; }

  private:
    Journal& journal_;
    std::string sdk_;
    FrameEventQueue queue_;
    bool fill_ = true;
    std::function<bool()> online_;
    bool showFails_ = false;
    bool closedEarly_ = false;
    int loadFrames_ = 30;
    int showFrames_ = 120;
};

}  // namespace haulroad
