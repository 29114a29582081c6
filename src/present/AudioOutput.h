// Sound on the desktop through SDL2_mixer on the default driver: the game's "sound" journal lines
// become real playback ("play CLIP" starts the clip on the music channel, "oneshot CLIP" plays it
// once over it, "stop" stops the music). Clip files come from the asset catalogue; files the game
// loaded at run time (a player's own music file) are added by name. Without an audio device the
// game plays on silently, with one line saying so.
#pragma once

#include <filesystem>
#include <map>
#include <string>

struct _Mix_Music;
struct Mix_Chunk;

namespace haulroad::present {

class AudioOutput {
  public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// Opens the default audio device. Returns what failed, or an empty string.
    std::string open();
    bool isOpen() const { return open_; }

    /// Reads the [clips] table of the catalogue file (paths relative to `root`).
    std::string readCatalogue(const std::filesystem::path& root, const std::filesystem::path& catalogue);
    void addClip(const std::string& name, std::filesystem::path file) { files_[name] = std::move(file); }
    bool knows(const std::string& name) const { return files_.count(name) > 0; }

    /// Acts on one "sound" journal line; unknown clips and lines are ignored.
    void handle(const std::string& line);

  private:
    void playMusic(const std::string& name);
    void playOnce(const std::string& name);

    bool open_ = false;
    std::map<std::string, std::filesystem::path> files_;
    std::map<std::string, Mix_Chunk*> chunks_;
    _Mix_Music* music_ = nullptr;
};

}  // namespace haulroad::present
