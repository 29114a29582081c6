// The table of script steps: each step's name, its usage line and the parser of its operands.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "app/Scenario.h"
#include "app/ScenarioOperandReader.h"

namespace haulroad::scenario {

/// One step of the language. Adding a step: its struct and its place in `Action` (Scenario.h), an
/// entry in the table of ScenarioStepTable.cpp, its script form in ScenarioFormat.cpp, and what it
/// does in ScenarioRunner.cpp (or ExpectationChecker.cpp for a check).
struct StepSyntax {
    std::string_view name;
    std::string_view usage;
    std::optional<Action> (*parse)(ScenarioOperandReader&);
};

/// The steps a line may start with.
std::span<const StepSyntax> stepTable();
/// The checks that follow `expect`.
std::span<const StepSyntax> checkTable();

}  // namespace haulroad::scenario
