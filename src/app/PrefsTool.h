// `haulroad prefs`: looks at and edits a save, the prefs store the game keeps between runs.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

namespace haulroad {
class PrefsStore;
}

namespace haulroad::app {

class PrefsTool {
  public:
    enum Exit { kOk = 0, kNotFound = 1, kBadArguments = 2 };

    /// `path` is the store's file (PrefsStore::defaultPath() for the user's own save).
    PrefsTool(std::filesystem::path path, std::ostream& out, std::ostream& err)
        : path_(std::move(path)), out_(out), err_(err) {}

    /// One line a key, ordered by key: KEY TYPE VALUE, strings quoted as in a script.
    int list() const;
    /// The value alone; exit 1 when the key is not stored.
    int get(const std::string& key) const;
    /// `type` is int, float or string; the value must be one of that type (exit 2 otherwise).
    int set(const std::string& key, const std::string& type, const std::string& value) const;
    int remove(const std::string& key) const;
    /// Removes every key.
    int reset() const;

  private:
    bool exists() const;
    /// The store, with its problems (a damaged file moved aside) reported on err.
    std::unique_ptr<PrefsStore> open() const;

    std::filesystem::path path_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace haulroad::app
