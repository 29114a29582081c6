// A scenario script run in the window (`play --script`): the scenario's steps drive the game frame
// by frame, every frame is drawn, and `screenshot FILE.png` steps save what the window shows. The
// script is read and checked before any window opens, so a malformed one changes nothing.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

namespace haulroad::present {

class WindowSession;

class ScriptedRun {
  public:
    /// Reads and checks the script; nothing (after saying why on `err`) when it cannot run.
    static std::unique_ptr<ScriptedRun> prepare(const std::string& path, std::ostream& err);
    ~ScriptedRun();
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;

    /// Why the script's session cannot be recorded (`--record`), naming the first step at fault;
    /// empty when it can. A record holds the set-up before `boot` and then only what a player does
    /// (frames, input, clicks, presses) and checks: a step that changes the game otherwise (`level`,
    /// `load`, `call`, `set`, a contact, a set-up step after `boot`) would not replay.
    std::string unrecordable() const;
    /// Runs the script in the window, its screenshots inside `shots`; returns the exit status
    /// (PlayProgram::Exit).
    int run(WindowSession& window, const std::filesystem::path& shots, std::ostream& out, std::ostream& err);

  private:
    struct Script;
    explicit ScriptedRun(std::unique_ptr<Script> script);
    std::unique_ptr<Script> script_;
};

}  // namespace haulroad::present
