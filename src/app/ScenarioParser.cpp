// The line parser of the scenario language: splits a script into lines, finds each line's step in
// the step table and reports every malformed line.
#include <algorithm>
#include <string>
#include <vector>

#include "app/Scenario.h"
#include "app/ScenarioLexer.h"
#include "app/ScenarioOperandReader.h"
#include "app/ScenarioStepTable.h"
#include "platform/services/ClosestMatch.h"

namespace haulroad::scenario {

namespace {

using Parsed = std::optional<Action>;

// Looks for an exact match, case included, from the front of the table. A name in quotes is never
// a step. The pointer returned leads into the table itself, so it is good for as long as the table
// is.
const StepSyntax* find(std::span<const StepSyntax> table, const ScenarioToken& name) {
    if (name.quoted) return nullptr;
    for (const StepSyntax& s : table)
        if (s.name == name.text) return &s;
    return nullptr;
}

// Copies the names into strings of their own, the form in which the closest-match helpers are
// given them here.
std::vector<std::string> nameList(std::span<const StepSyntax> table) {
    std::vector<std::string> out;
    for (const StepSyntax& s : table) out.emplace_back(s.name);
    return out;
}

/// The suggestion for a step nobody knows: a near step, else a check written without `expect`.
std::string stepSuggestion(const ScenarioToken& word) {
    const std::vector<std::string> steps = nameList(stepTable());
    if (auto near = closest(word.text, steps)) return " (did you mean '" + *near + "'?)";
    // A check is suggested on an exact match alone, and after the steps have been tried, so a near
    // step wins over a check of that very name.
    for (const StepSyntax& c : checkTable())
        if (c.name == word.text) return " (did you mean 'expect " + word.text + "'?)";
    return {};
}

// Joins the names as "a, b, c" in table order, for messages that list the checks.
std::string names(std::span<const StepSyntax> table) {
    std::string out;
    for (const StepSyntax& s : table) out += (out.empty() ? "" : ", ") + std::string(s.name);
    return out;
}

/// Reads the operands of `syntax`; `name` is how messages call the step.
Parsed runStep(const StepSyntax& syntax, std::vector<ScenarioToken> operands, std::string name,
               std::vector<std::string>& errors) {
    ScenarioOperandReader r(std::move(operands), std::move(name), std::string(syntax.usage));
    // The parse function pulls its operands from r, and finish must come after it to catch the
    // ones left over.
    Parsed action = syntax.parse(r);
    if (r.finish()) return action;
    // A step with any problem gives no action, even if its parse function returned one. The
    // messages are copied out because r ends with this function.
    errors.insert(errors.end(), r.errors().begin(), r.errors().end());
    return std::nullopt;
}

/// Parses the tokens of one non-blank line; appends its problems to `errors`.
Parsed parseLine(std::vector<ScenarioToken> tokens, std::vector<std::string>& errors) {
    // tokens must not be empty; parseScenario skips blank and comment lines before it calls. A
    // quoted "expect" is not the keyword and falls through to the step lookup, which refuses
    // quoted names.
    if (!tokens[0].quoted && tokens[0].text == "expect") {
        if (tokens.size() < 2) {
            errors.push_back("expect: missing CHECK (one of " + names(checkTable()) + ")");
            return std::nullopt;
        }
        const StepSyntax* check = find(checkTable(), tokens[1]);
        if (!check) {
            errors.push_back("expect: unknown check '" + formatToken(tokens[1].text, tokens[1].quoted) +
                             "' (one of " + names(checkTable()) + ")" +
                             didYouMean(tokens[1].text, nameList(checkTable())));
            return std::nullopt;
        }
        // Removes both "expect" and the name of the check, so the reader sees just the operands.
        // For `expect active X` that leaves X, and messages begin with "expect active".
        tokens.erase(tokens.begin(), tokens.begin() + 2);
        return runStep(*check, std::move(tokens), "expect " + std::string(check->name), errors);
    }
    const StepSyntax* step = find(stepTable(), tokens[0]);
    if (!step) {
        errors.push_back("unknown step '" + formatToken(tokens[0].text, tokens[0].quoted) + "'" +
                         stepSuggestion(tokens[0]));
        return std::nullopt;
    }
    tokens.erase(tokens.begin());
    return runStep(*step, std::move(tokens), std::string(step->name), errors);
}

/// The axes of an `axis` or `hold` step that the game does not read.
void checkAxes(const Action& action, const std::vector<std::string>& declared,
               std::vector<std::string>& errors) {
    // Compares names exactly. The full list of declared axes is built only once a name has failed.
    auto check = [&](const char* step, const std::string& name) {
        if (std::find(declared.begin(), declared.end(), name) != declared.end()) return;
        std::string list;
        for (const std::string& d : declared) list += (list.empty() ? "" : ", ") + d;
        errors.push_back(std::string(step) + ": unknown axis '" + formatToken(name) + "' (the game reads " +
                         list + ")" + didYouMean(name, declared));
    };
    // Steps of other kinds match neither test and pass unchanged. A hold step is checked axis by
    // axis, so it can add several messages for one line.
    if (const auto* a = std::get_if<AxisInput>(&action)) check("axis", a->name);
    if (const auto* h = std::get_if<HoldAxes>(&action)) {
        for (const AxisInput& a : h->axes) check("hold", a.name);
    }
}

}  // namespace

ParsedScenario parseScenario(std::string_view text, std::string_view scriptName,
                             const std::vector<std::string>* declaredAxes) {
    ParsedScenario out;
    // A byte-order mark is harmless to a UTF-8 reader; drop it rather than call it an unknown step.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int line = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // Takes one line per turn without its line break. The last line may lack one: start then
        // becomes the size of the text and ends the loop. A break at the very end adds no empty
        // line after it.
        const std::size_t nl = text.find('\n', start);
        const std::string_view raw =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        start = nl == std::string_view::npos ? text.size() : nl + 1;
        // Counts from 1 and includes blank and comment lines, so that the number agrees with what
        // an editor shows.
        ++line;

        std::vector<std::string> problems;
        ScenarioLexer lexer(raw);
        Parsed action;
        if (!lexer.ok()) {
            problems.push_back(lexer.error());
        } else if (!lexer.tokens().empty()) {
            action = parseLine(lexer.tokens(), problems);
            // Runs only for a line that parsed, and not at all when the caller passes null for the
            // declared axes.
            if (action && declaredAxes) {
                checkAxes(*action, *declaredAxes, problems);
                // Drops the action so that a line with a problem never adds a step as well.
                if (!problems.empty()) action.reset();
            }
        }
        for (std::string& p : problems) {
            // Each problem is stored both bare and with its place in front, such as "script:12:
            // ...".
            std::string where = std::string(scriptName) + ":" + std::to_string(line) + ": ";
            out.errors.push_back({line, p, where + p});
        }
        if (action) out.steps.push_back({line, std::move(*action)});
    }
    // One bad line empties the whole list of steps, so a caller cannot run half a script. The loop
    // still goes through to the end, and all the bad lines are reported at once.
    if (!out.errors.empty()) out.steps.clear();
    return out;
}

}  // namespace haulroad::scenario
