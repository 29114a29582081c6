// `haulroad play`: the game in a window. Without a script the player drives it with the keyboard
// and mouse in real time; with --script the scenario's steps drive it instead, frame by frame in
// the window, with the extra step `screenshot FILE.png`.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "game/LevelOpener.h"

namespace haulroad::present {

struct PlayOptions {
    std::optional<std::filesystem::path> prefs;  // the player's own store when unset
    std::filesystem::path settings;
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::optional<std::string> script;
    std::filesystem::path shots = ".";             // where a script's screenshots go (--shots)
    std::optional<std::filesystem::path> storage;  // the device's storage (--storage); a default when unset
    bool verbose = false;
    /// Where to write each call the window's sound outputs are asked (--sound-log; SoundLog).
    std::optional<std::filesystem::path> soundLog;
    /// --level: start in this level, whatever is unlocked, on a scratch save unless `prefs` is set.
    std::optional<game::LevelChoice> level;
    /// --record: write the session as a scenario that `haulroad sim` replays (SessionRecorder).
    std::optional<std::filesystem::path> record;
};

/// Reads "WxH" (each from 160 to 7680). Returns false, with `error` set, when it is not that.
bool parseWindowSize(const std::string& text, int& width, int& height, std::string& error);

class PlayProgram {
  public:
    enum Exit { kPassed = 0, kFailed = 1, kMalformed = 2, kNoWindow = 3 };

    explicit PlayProgram(PlayOptions options) : options_(std::move(options)) {}
    int run(std::ostream& out, std::ostream& err);

  private:
    PlayOptions options_;
};

}  // namespace haulroad::present
