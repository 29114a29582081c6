// Runs the steps of a parsed scenario against a game session, in order, and stops at the first step
// that fails: an expectation that does not hold, or a step that cannot run (a path that does not
// resolve, an operation that refuses its argument, a button that cannot be clicked).
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/ExpectationChecker.h"
#include "app/LiteralConverter.h"
#include "app/PathResolver.h"
#include "app/Scenario.h"
#include "app/TargetFinder.h"
#include "game/GameSession.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/services/PrefsStore.h"

namespace haulroad::app {

using game::GameSession;

struct RunResult {
    bool ok = true;
    int stepsRun = 0;     // steps that completed, the failed one not counted
    int failedLine = 0;   // 0 when ok
    std::string message;  // "SCRIPT:LINE: ..." when a step failed
};

class ScenarioRunner {
  public:
    /// How many frames `enter`, `leave` and `collide` give the physics world to deliver its hook.
    static constexpr int kContactFrames = 3;

    /// `out` receives what `dump` steps print.
    ScenarioRunner(GameSession& session, std::string scriptName, std::ostream& out);

    RunResult run(const std::vector<scenario::Step>& steps);

    /// Every journal entry of the run, those removed by `journal clear` included, in order.
    std::vector<JournalEntry> history() const;

    /// The store as it was before the run with the script's own `pref` steps applied: what the
    /// summary compares with, so that a set-up is not reported as progress the game made.
    void setProgressBaseline(std::vector<PrefsEntry> entries) { baseline_ = std::move(entries); }
    const std::vector<PrefsEntry>& progressBaseline() const { return baseline_; }

    /// Called before each step runs (the --verbose narration).
    void setStepObserver(std::function<void(const scenario::Step&)> observer) {
        observer_ = std::move(observer);
    }

  private:
    std::string runStep(const scenario::Action& action);
    std::string runFramesUntil(double unscaledSeconds);
    // Runs frames until the journal gains an entry of `kind` holding `text` (equal to it when
    // `whole`), for at most `timeout` seconds; `what` names the wait in the failure.
    std::string waitForEntry(const std::string& kind, const std::string& text, float timeout,
                             const std::string& what, bool whole = false);
    std::string contact(const std::string& step, const scenario::ScenePath& body,
                        const scenario::ScenePath& other, PhysicsWorld::ContactKind kind);

    GameSession& session_;
    std::string scriptName_;
    std::ostream& out_;
    PathResolver paths_;
    TargetFinder targets_;
    LiteralConverter literals_;
    ExpectationChecker checker_;
    std::vector<JournalEntry> cleared_;
    std::vector<PrefsEntry> baseline_;
    void setBaseline(const std::string& key, std::optional<PrefsEntry> entry);
    std::function<void(const scenario::Step&)> observer_;
};

}  // namespace haulroad::app
