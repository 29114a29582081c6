// `haulroad sim`: reads a scenario script, sets up a headless game session around it, runs it and
// turns the outcome into the exit status (0 passed, 1 a step failed, 2 nothing could run).
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace haulroad {
class Engine;
struct JournalEntry;
}  // namespace haulroad

namespace haulroad::app {

class SimCommand {
  public:
    enum Exit { kPassed = 0, kFailed = 1, kMalformed = 2 };

    /// A script longer than this is refused as malformed; the longest shipped one is a few kB.
    static constexpr std::uintmax_t kMaxScriptBytes = 4 * 1024 * 1024;

    struct Options {
        std::string script;                          // a file, or "-" for standard input
        std::optional<std::filesystem::path> prefs;  // a kept store; a fresh temporary one if unset
        std::filesystem::path settings;              // config/settings.toml to use
        /// The folder standing for the device's shared storage (sdcard/Music/... resolves under
        /// it); a fresh empty temporary one if unset.
        std::optional<std::filesystem::path> storage;
        bool dump = false;     // print the final state as JSON on stdout
        bool verbose = false;  // narrate every step and log line as it runs
        bool quiet = false;    // no summary at the end
        /// Called with every journal entry of the run as it is added, whether or not it is kept
        /// (the browser build hands the whole journal to the page this way).
        std::function<void(const JournalEntry&)> onJournalEntry;
        /// The input axes a script may name (`axis`, `hold`); unset, any name is taken.
        std::optional<std::vector<std::string>> axes;
    };

    /// Registers the scenes on the engine; returns the problems that keep the game from starting.
    using SceneSetup = std::function<std::vector<std::string>(Engine&)>;

    /// The real game: its types, and the scenes of the content under the default content root.
    static SceneSetup gameScenes();
    /// The axes the game declares (content/input.toml of the default content root); when that file
    /// has problems, nothing, and `problems` says what they are as the content's problems are said.
    static std::optional<std::vector<std::string>> gameAxes(std::vector<std::string>& problems);

    /// The settings used without --settings: share/haulroad/config/settings.toml of an installed
    /// program (beside its bin folder); else config/settings.toml of the source tree this was built
    /// from; when that is gone, config/settings.toml beside the executable's folder (../config).
    static std::filesystem::path defaultSettingsPath(const std::filesystem::path& executable);

    SimCommand(Options options, SceneSetup setup) : options_(std::move(options)), setup_(std::move(setup)) {}

    int run(std::istream& in, std::ostream& out, std::ostream& err) const;

  private:
    bool readScript(std::istream& in, std::string& text, std::ostream& err) const;

    Options options_;
    SceneSetup setup_;
};

}  // namespace haulroad::app
