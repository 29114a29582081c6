// The device as the game sees it: network reachability, the local clock, links, quitting, the file
// system test and the request that loads an audio file. Screen sleep and the target frame rate
// belong to the engine, which paces the frames.
#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AudioDecoder.h"
#include "platform/services/Journal.h"

namespace haulroad {

enum class Reachability { NotReachable = 0, CarrierData = 1, LocalAreaNetwork = 2 };

/// A request that loads a file URL as an audio clip. It is done from a later frame on; then it holds
/// either the clip or the error.
struct AudioFileRequest {
    std::string url;
    bool done = false;
    std::optional<AudioClipData> clip;
    std::string error;
};

class Device {
  public:
    explicit Device(Journal& journal);

    Reachability reachability() const { return reachability_; }
    void setReachability(Reachability r) { reachability_ = r; }

    /// Sets the wall clock to `wallStart` (seconds since the epoch) and restarts the count of
    /// unscaled time from there. Without it the clock starts at the real time of construction.
    void setClock(std::time_t wallStart);
    /// Unscaled seconds that have passed; the engine feeds each frame's delta.
    void advance(double unscaledSeconds);
    std::time_t now() const;
    /// The local date and time of now(), in the process's time zone (TZ).
    std::tm localTime() const;

    /// Hands the link to the system (journal "link", "open URL").
    void openLink(const std::string& url);
    /// Asks the program to end (journal "quit", "quit").
    void quit();
    bool quitRequested() const { return quitRequested_; }

    /// A plain test of the local file system: the path is used as given, relative to the current
    /// folder when relative. True for regular files only.
    bool fileExists(const std::string& path) const;

    /// Where the absolute paths of file URLs are rooted: empty (the default) means the real root;
    /// a folder here stands in for the device's root, so "file:///sdcard/x" reads <root>/sdcard/x.
    void setFileUrlRoot(std::filesystem::path root) { fileUrlRoot_ = std::move(root); }

    /// The folder that stands for the device's storage: the paths of fileExists() (relative or
    /// absolute) and of file URLs resolve under it, so "sdcard/Music/song.mp3" and
    /// "file:///sdcard/Music/song.mp3" both name <root>/sdcard/Music/song.mp3. A path that would
    /// leave the folder (through "..", or a link that points outside) names no file: it does not
    /// exist and does not load, and the journal says why. Empty (the default): paths are used as
    /// given.
    void setStorageRoot(std::filesystem::path root);
    const std::filesystem::path& storageRoot() const { return storageRoot_; }

    /// Starts loading `url` ("file:///path", percent escapes allowed) as a streamed audio clip,
    /// 3D when `positional`. The file is decoded on the next advanceFrame().
    std::shared_ptr<const AudioFileRequest> requestAudioFile(const std::string& url, bool streamed = true,
                                                             bool positional = false);

    /// Completes the audio requests made before this frame.
    void advanceFrame();

  private:
    struct Pending {
        std::shared_ptr<AudioFileRequest> request;
        bool streamed;
        bool positional;
    };

    std::optional<std::filesystem::path> pathOfFileUrl(const std::string& url) const;
    /// `path` under the storage root; nothing (after a journal line) when it would leave the root.
    std::optional<std::filesystem::path> inStorage(const std::filesystem::path& path) const;

    Journal& journal_;
    Reachability reachability_ = Reachability::LocalAreaNetwork;
    std::time_t wallStart_;
    double elapsed_ = 0.0;
    bool quitRequested_ = false;
    std::filesystem::path fileUrlRoot_;
    std::filesystem::path storageRoot_;
    std::vector<Pending> pending_;
};

}  // namespace haulroad
