// `haulroad play --record FILE.scn`: the session written as a scenario that `haulroad sim`
// replays to the same game events and saved progress. It watches the game's input layer (the
// engine's FrameWatch: each frame's axes, touches and back action, and every click from outside the
// frames), so the keys, the mouse, the fingers, the on-screen controls and a gamepad are all
// recorded as what they became, the throttle that presses Drive as the click it is. The set-up is
// taken as the game boots (the whole store, the clock, the network, the simulated ad networks);
// the file is written when the session ends (SessionRecord.h says what it holds).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/SessionRecord.h"
#include "platform/engine/Engine.h"

namespace haulroad::game {
class GameSession;
}

namespace haulroad::present {

/// What is wrong with `file` as the place of a record, in words that follow "--record"; empty
/// when it is fine. The name must end in ".scn", hold no control character and name a file in a
/// folder that exists (it is written as a screenshot is: whole or not at all, never through a link).
std::string recordPathProblem(const std::filesystem::path& file);

class SessionRecorder final : public FrameWatch {
  public:
    /// Watches `session`'s engine from now on; `storage` and `settings` are the options the replay
    /// needs beside the script.
    SessionRecorder(game::GameSession& session, std::filesystem::path file, std::string storage,
                    std::string settings);
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    void frameBegan(Engine& engine) override;
    void buttonClicked(const UiButton& button) override;

    /// Stops watching and writes the file with the checks of what the session did. Returns what
    /// failed, naming the file; empty when it is written.
    std::string finish();
    /// Frames recorded so far (the boot's included).
    std::size_t frames() const { return frames_.size(); }

  private:
    void takeSetup(Engine& engine);

    game::GameSession& session_;
    std::filesystem::path file_;
    app::RecordSetup setup_;
    bool started_ = false, finished_ = false;
    std::vector<app::RecordedFrame> frames_;
    std::vector<scenario::Action> between_;  // clicks since the last frame
    std::vector<std::string> gameLines_;
};

}  // namespace haulroad::present
