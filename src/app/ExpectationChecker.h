// The `expect` steps: each compares one part of the running game with what the script says and,
// when they differ, returns "expected ..., got ..." naming both.
#pragma once

#include <string>

#include "app/LiteralConverter.h"
#include "app/Scenario.h"
#include "app/TargetFinder.h"
#include "game/GameSession.h"

namespace haulroad::app {

using game::GameSession;

class ExpectationChecker {
  public:
    ExpectationChecker(GameSession& session, const TargetFinder& targets, const LiteralConverter& literals)
        : session_(session), targets_(targets), literals_(literals) {}

    /// Empty when the expectation holds; otherwise the failure, without the SCRIPT:LINE prefix.
    std::string check(const scenario::ExpectScene& e) const;
    std::string check(const scenario::ExpectFlag& e) const;
    std::string check(const scenario::ExpectText& e) const;
    std::string check(const scenario::ExpectEnabled& e) const;
    std::string check(const scenario::ExpectField& e) const;
    std::string check(const scenario::ExpectStatic& e) const;
    std::string check(const scenario::ExpectPref& e) const;
    std::string check(const scenario::ExpectTimescale& e) const;
    std::string check(const scenario::ExpectSplat& e) const;
    std::string check(const scenario::ExpectJournal& e) const;
    std::string check(const scenario::ExpectButton& e) const;
    std::string check(const scenario::ExpectOrder& e) const;
    std::string check(const scenario::ExpectPosition& e) const;
    std::string check(const scenario::ExpectNear& e) const;

  private:
    std::string flagValue(const scenario::ExpectFlag& e, bool& value) const;

    GameSession& session_;
    const TargetFinder& targets_;
    const LiteralConverter& literals_;
};

}  // namespace haulroad::app
