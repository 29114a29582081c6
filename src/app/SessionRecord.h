// A played session written as a scenario that `haulroad sim` replays: the set-up it started from
// (the whole store, the clock, the network, the simulated ad networks), `boot`, then each frame's
// input as the game's input layer took it (axes, touches, the back action) with the clicks and
// immediate-mode presses between frames, compressed: a run of frames holding the same axes is one
// `hold`, a run of frames without input one `frames`. It may end with checks of what the session
// did (its `game` journal lines, in order, and the final store), so the replay checks itself.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/Scenario.h"

namespace haulroad::app {

/// What one frame took from outside the game.
struct RecordedFrame {
    /// Clicks (`click PATH`) and immediate-mode presses (`press LABEL`) since the frame before.
    std::vector<scenario::Action> before;
    std::vector<scenario::AxisInput> axes;  // every axis not 0, by name
    std::vector<scenario::TouchInput> touches;
    bool back = false;
    bool operator==(const RecordedFrame&) const = default;
};

struct RecordSetup {
    std::vector<scenario::SetPref> store;  // every key of the store the session started from
    scenario::ClockTime clock;
    scenario::NetworkMode network = scenario::NetworkMode::Lan;
    std::array<scenario::Ads, 3> ads;  // first, second, third
    /// The options the replay needs beside the script (noted in its first comment).
    std::string storage, settings;
};

struct RecordOutcome {
    std::vector<std::string> gameLines;    // the session's `game` journal lines, in order
    std::vector<scenario::SetPref> store;  // the store as the session left it
};

/// The seconds to write in a `hold` that runs exactly `frames` frames of 1/60 s (frames >= 1), as
/// briefly as that allows: a float a little over frames/60 would run one frame more.
float holdSecondsFor(int frames);

/// The frames as steps, in order (the first frame included: the caller writes `boot` for it).
std::vector<scenario::Action> compressFrames(const std::vector<RecordedFrame>& frames);

/// The whole script: a comment saying how to replay it, the set-up, `boot` for the first frame,
/// the steps of the others, and with `outcome` the checks of what the session did (the keys it
/// started with and no longer has are checked absent).
std::string writeRecord(const RecordSetup& setup, const std::vector<RecordedFrame>& frames,
                        const RecordOutcome* outcome);

}  // namespace haulroad::app
