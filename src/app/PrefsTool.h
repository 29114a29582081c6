// `haulroad prefs`: looks at and edits a save, the prefs store the game keeps between runs.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/services/PrefsStore.h"

namespace haulroad::app {

class PrefsTool {
  public:
    /// 3 means the store could not do what was asked: a change that was not stored (the file or
    /// its folder cannot be written), or a save that cannot be read (damaged, a folder).
    enum Exit { kOk = 0, kNotFound = 1, kBadArguments = 2, kNotStored = 3 };

    struct Options {
        bool json = false;   // list and get print JSON
        bool force = false;  // set stores a key the game does not know
    };

    /// `path` is the store's file (PrefsStore::defaultPath() for the user's own save).
    PrefsTool(std::filesystem::path path, std::ostream& out, std::ostream& err, Options options)
        : path_(std::move(path)), out_(out), err_(err), options_(options) {}
    PrefsTool(std::filesystem::path path, std::ostream& out, std::ostream& err)
        : PrefsTool(std::move(path), out, err, Options{}) {}

    /// One line a key, ordered by key: KEY TYPE VALUE, strings quoted as in a script. Only looks.
    int list() const;
    /// The value alone; exit 1 when the key is not stored. Only looks.
    int get(const std::string& key) const;
    /// `type` is int, float or string; the value must be one of that type, and a key the game
    /// knows must get the type the game reads it as (exit 2 otherwise). A key the game does not
    /// know needs Options::force.
    int set(const std::string& key, const std::string& type, const std::string& value) const;
    /// Exit 1 when the key is not stored.
    int remove(const std::string& key) const;
    /// Removes every key.
    int reset() const;

  private:
    /// Something (a file, a folder, a dangling or looping link) is at the path.
    bool exists() const;
    /// The store, with its problems (a damaged file moved aside) reported on err.
    std::unique_ptr<PrefsStore> open(PrefsStore::Access access) const;
    /// Reports a change that did not reach the file and gives the exit status for it.
    int notStored(const char* command, const PrefsStore& store) const;
    bool refuseEmptyKey(const char* command, const std::string& key) const;
    bool knownKeyFits(const std::string& key, const std::string& type) const;

    std::filesystem::path path_;
    std::ostream& out_;
    std::ostream& err_;
    Options options_;
};

}  // namespace haulroad::app
