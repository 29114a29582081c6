// Reads the operands of one scenario step in order, converting each to its type and collecting a
// message for every operand that is missing, extra or malformed.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/Scenario.h"
#include "app/ScenarioLexer.h"

namespace haulroad::scenario {

class ScenarioOperandReader {
  public:
    /// `operands` are the tokens after the step name; `step` names the step in messages ("frames",
    /// "expect active") and `usage` is its syntax, shown when an operand is missing or extra.
    ScenarioOperandReader(std::vector<ScenarioToken> operands, std::string step, std::string usage);

    /// Switches the syntax shown in messages once the form of a step with two forms is known.
    void setUsage(std::string usage) { usage_ = std::move(usage); }

    /// The next operand without consuming it, or nullptr at the end.
    const ScenarioToken* peek() const;
    bool atEnd() const { return peek() == nullptr; }

    // Each reader consumes one operand. It returns nothing after reporting why; once an operand is
    // missing, later ones are not reported again.

    /// Any token, bare or quoted.
    std::optional<std::string> text(std::string_view operand);
    /// A prefs key: any text but the empty one, which no store key may be.
    std::optional<std::string> key(std::string_view operand);
    /// A bare keyword from `choices`; returns its index.
    std::optional<std::size_t> choice(std::string_view operand, std::span<const std::string_view> choices);
    std::optional<std::size_t> choice(std::string_view operand,
                                      std::initializer_list<std::string_view> choices) {
        return choice(operand, std::span(choices.begin(), choices.size()));
    }
    std::optional<bool> yesNo();
    /// An int32 of 0 or more.
    std::optional<std::int32_t> count(std::string_view operand);
    /// Frames a step plays: 0 to kMaxFrames, so that no step can run for ever.
    std::optional<std::int32_t> frameSpan(std::string_view operand);
    /// Seconds a step plays or waits: 0 to kMaxSeconds (kMaxFrames at 60 frames a second).
    std::optional<float> timeSpan(std::string_view operand);
    static constexpr std::int32_t kMaxFrames = 10'000'000;
    static constexpr float kMaxSeconds = kMaxFrames / 60;
    /// Any int32.
    std::optional<std::int32_t> integer(std::string_view operand);
    /// A finite float of 0 or more (an int is accepted).
    std::optional<float> amount(std::string_view operand);
    /// Any finite float (an int is accepted).
    std::optional<float> real(std::string_view operand);
    std::optional<ScenePath> path(std::string_view operand);
    /// `Type.member`.
    std::optional<MemberName> member(std::string_view operand);
    /// A bare class name.
    std::optional<std::string> typeName(std::string_view operand);
    std::optional<Literal> literal(std::string_view operand);
    /// A quoted string, or a bare int or float.
    std::optional<Value> argument(std::string_view operand);
    std::optional<ClockTime> clock(std::string_view operand);

    /// Drops the operands left, once the form of the step is unknown and they cannot be judged.
    void discardRest() { pos_ = operands_.size(); }

    /// Reports operands left over; true when no operand of the step had a problem.
    bool finish();
    std::vector<std::string>& errors() { return errors_; }

  private:
    const ScenarioToken* next(std::string_view operand);
    void fail(std::string message);

    std::vector<ScenarioToken> operands_;
    std::size_t pos_ = 0;
    std::string step_;
    std::string usage_;
    bool missing_ = false;
    std::vector<std::string> errors_;
};

}  // namespace haulroad::scenario
