// Plays one audio file from the Music folder of the device's shared storage: checks that it exists,
// loads it through a file URL, waits until it is decoded and plays it on an audio source of its own.
// Each outcome shows in the status text and the log.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class UiText;
template <class T>
class TypeBuilder;

class PlaySoundFromFile : public Behaviour {
  public:
    static constexpr const char* kTypeName = "PlaySoundFromFile";
    static constexpr const char* kMusicFolder = "sdcard/Music/";
    static void describe(TypeBuilder<PlaySoundFromFile>& t);

    /// The file inside the Music folder, with its extension.
    std::string fileName;
    /// The status line that each outcome is written to.
    Ref<UiText> text;

    /// Looks the file up, loads it and plays it; `path` is relative to the device's storage.
    Routine LoadSound(std::string path);
    /// Asks Android for the external storage directory; the answer is neither kept nor returned.
    void GetAndroidExternalStoragePath();

    /// The file URL of a storage path: "file:///" + path, with the characters that a URL would
    /// read differently (%, #, ?, spaces, controls) escaped, so the URL names exactly the file
    /// whose existence was checked.
    static std::string fileUrlOf(const std::string& path);

    void onStarted() override;

  private:
    void setStatus(std::string status);
};

}  // namespace haulroad
