// The error thrown when the deployment settings cannot be loaded. Its message names the file, the
// line where one is known, and the key; it never carries a value, since values are secrets.
#pragma once

#include <stdexcept>
#include <string>

namespace haulroad {

class SettingsError : public std::runtime_error {
  public:
    SettingsError(std::string file, int line, std::string key, const std::string& problem)
        : std::runtime_error(compose(file, line, key, problem)),
          file_(std::move(file)),
          line_(line),
          key_(std::move(key)) {}

    const std::string& file() const { return file_; }
    /// 1-based line, or 0 when the problem has no line (a missing file, a missing table).
    int line() const { return line_; }
    /// Dotted key such as "links.MoreGamesLink"; empty when the problem is the file as a whole.
    const std::string& key() const { return key_; }

  private:
    static std::string compose(const std::string& file, int line, const std::string& key,
                               const std::string& problem) {
        std::string s = file;
        if (line > 0) s += ":" + std::to_string(line);
        s += ": ";
        if (!key.empty()) s += "key " + key + ": ";
        return s + problem;
    }

    std::string file_;
    int line_;
    std::string key_;
};

}  // namespace haulroad
