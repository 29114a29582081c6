// The plain-words account printed when a scenario ends: whether it passed, how long the game ran,
// the scenes it went through and what it did to the outside world, in order. The same event told
// again at the same instant is one line ("(x2)"); the ad SDKs' events are listed only with
// --verbose.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/services/Journal.h"
#include "platform/services/PrefsStore.h"

namespace haulroad::app {

struct RunResult;

class RunSummary {
  public:
    /// At most this many events of the outside world (sounds, ads, scenes, ...) are listed, and
    /// at most kMaxGameEvents of what happened in play, which long runs must not crowd out; the
    /// rest are counted.
    static constexpr std::size_t kMaxEvents = 60;
    static constexpr std::size_t kMaxGameEvents = 500;

    RunSummary(std::string scriptName, int totalSteps, std::int64_t frames, double unscaledSeconds)
        : scriptName_(std::move(scriptName)),
          totalSteps_(totalSteps),
          frames_(frames),
          seconds_(unscaledSeconds) {}

    void print(std::ostream& out, const RunResult& result, const std::vector<JournalEntry>& history) const;
    /// The saved progress that the run changed, one line a key ("Game_Coins: 0 -> 300").
    static std::vector<std::string> progressChanges(const std::vector<PrefsEntry>& before,
                                                    const std::vector<PrefsEntry>& after);
    void setProgress(std::vector<PrefsEntry> before, std::vector<PrefsEntry> after) {
        before_ = std::move(before);
        after_ = std::move(after);
    }
    /// The store could not write its file (`why` is its own line saying so): the progress of the
    /// run was kept in memory only, and the summary must not call it saved.
    void setKeptInMemoryOnly(std::string why) { memoryOnly_ = std::move(why); }

    /// With --verbose the ad SDKs' events are listed too; otherwise they are only counted (the
    /// journal keeps them all).
    void setVerbose(bool verbose) { verbose_ = verbose; }

    /// One journal entry in words ("scene MainMenu is showing"); empty for entries not worth a line.
    static std::string describe(const JournalEntry& entry);

  private:
    std::string scriptName_;
    int totalSteps_;
    std::int64_t frames_;
    double seconds_;
    std::vector<PrefsEntry> before_, after_;
    std::string memoryOnly_;
    bool verbose_ = false;
};

}  // namespace haulroad::app
