// How many pixels the browser's canvas draws per CSS pixel: a phone's screen has 2 to 3 device
// pixels for each, and filling them all costs more than most phones can give 60 times a second. So
// the picture is drawn at most kMostRatio device pixels per CSS pixel and scaled up to the screen,
// and while frames are slow the ratio steps down to kLeastRatio; once they keep to the display's
// rate again it tries one step up, waiting twice as long before the next try each time a try
// turned out slow. Knows no browser, so tests feed it frame times.
#pragma once

#include <array>
#include <cstddef>

namespace haulroad::present {

class RenderScale {
  public:
    /// The ratios tried, from the sharpest.
    static constexpr std::array<double, 3> kSteps = {1.5, 1.25, 1.0};
    static constexpr double kMostRatio = kSteps.front(), kLeastRatio = kSteps.back();
    /// Frames judged together; a slow frame now and then moves nothing.
    static constexpr int kWindowFrames = 30;
    /// A window of frames longer than this on average is slow (under 50 a second).
    static constexpr double kSlowSeconds = 1.0 / 50;
    /// One shorter than this keeps to a 60 Hz display (frames wait for its refresh).
    static constexpr double kSmoothSeconds = 1.0 / 55;
    /// Smooth windows in a row before a step up is tried, at first and at most.
    static constexpr int kFirstPatience = 4, kMostPatience = 64;

    /// `pinned` above 0 fixes the ratio (at most the device's), never adapting: for measuring.
    explicit RenderScale(double pinned = 0);

    /// The wall time of one frame, from the start of the last to the start of this one.
    void frameTook(double seconds);
    /// The ratio to draw at on a device of `deviceRatio` device pixels per CSS pixel.
    double ratio(double deviceRatio) const;
    bool pinned() const { return pinned_ > 0; }
    /// Index into kSteps of the ratio used now (0 the sharpest).
    std::size_t step() const { return step_; }

  private:
    void judge(double meanSeconds);

    double pinned_ = 0;
    std::size_t step_ = 0;
    int frames_ = 0;
    double seconds_ = 0;
    int smoothWindows_ = 0;
    int patience_ = kFirstPatience;
    bool tryingUp_ = false;  // the window just judged is the first after a step up
};

}  // namespace haulroad::present
