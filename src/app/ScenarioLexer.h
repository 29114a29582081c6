// Splits one line of a scenario script into tokens: spaces separate them, double quotes group
// words, \" and \\ escape inside quotes, and a `#` at the start of a bare token ends the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace haulroad::scenario {

struct ScenarioToken {
    std::string text;     // unquoted and unescaped
    bool quoted = false;  // written in double quotes
    bool operator==(const ScenarioToken&) const = default;
};

class ScenarioLexer {
  public:
    /// Tokenises `line` (no line break in it; a trailing carriage return is ignored).
    explicit ScenarioLexer(std::string_view line);

    bool ok() const { return error_.empty(); }
    /// Why the line could not be split; empty when ok.
    const std::string& error() const { return error_; }
    /// The tokens of the line; empty for a blank or comment line, and when not ok.
    const std::vector<ScenarioToken>& tokens() const { return tokens_; }

  private:
    void run(std::string_view line);
    /// Reads the quoted token that starts at line[pos]; returns the position after it.
    std::size_t readQuoted(std::string_view line, std::size_t pos);
    std::size_t readBare(std::string_view line, std::size_t pos);

    std::vector<ScenarioToken> tokens_;
    std::string error_;
};

}  // namespace haulroad::scenario
