// Music from device storage; see PlaySoundFromFile.h.
#include "core/PlaySoundFromFile.h"

#include <array>
#include <variant>

#include "core/Wiring.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/UiText.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/Services.h"

namespace haulroad {

void PlaySoundFromFile::describe(TypeBuilder<PlaySoundFromFile>& t) {
    t.field("fileName", &PlaySoundFromFile::fileName);
    t.field("text", &PlaySoundFromFile::text);
    t.operation("LoadSound", &PlaySoundFromFile::LoadSound);
    t.operation("GetAndroidExternalStoragePath", &PlaySoundFromFile::GetAndroidExternalStoragePath);
}

void PlaySoundFromFile::onStarted() {
    // Runs as a routine, so waiting for the audio spans frames instead of holding up the start.
    startRoutine(LoadSound(kMusicFolder + fileName));
}

// Replaces the whole status line. A missing text is only reported, so the load carries on without
// it.
void PlaySoundFromFile::setStatus(std::string status) {
    if (UiText* t = text.get()) {
        t->setText(std::move(status));
    } else {
        wiring::reportMissing(*this, "text", "the status line");
    }
}

std::string PlaySoundFromFile::fileUrlOf(const std::string& path) {
    static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                  '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string url = "file:///";
    for (char c : path) {
        // Plain char may be signed: a byte such as 0xC3 would then be negative, pass the control
        // character test and index kHex out of bounds.
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F || c == '%' || c == '#' || c == '?') {
            url += '%';
            // High half first, then low: '#' is 0x23 and gives "23".
            url += kHex[b >> 4];
            url += kHex[b & 0xF];
        } else {
            url += c;
        }
    }
    return url;
}

// The path is taken by value because the routine outlives the call. onStarted passes a temporary,
// and a reference to it would dangle after the first wait.
Routine PlaySoundFromFile::LoadSound(std::string path) {
    if (!engine().hasServices()) {
        wiring::reportMissing(*this, "the device services", "LoadSound");
        co_return;
    }
    Device& device = engine().services().device;
    // The check uses the raw path, and only the request below takes the escaped URL.
    if (!device.fileExists(path)) {
        const std::string message = "File does NOT exist!! file path = " + path;
        log(message);
        setStatus(message);
        co_return;
    }
    auto request = device.requestAudioFile(fileUrlOf(path), /*streamed=*/true, /*positional=*/false);
    while (!request->done) co_await WaitEndOfFrame{};
    // The request hands over a decoded clip or none, so there is no further loading to wait for.
    if (!request->clip) {
        log("Failed to Load!");
        if (UiText* t = text.get()) {
            // Appends to the text already shown, where setStatus would replace it.
            t->setText(t->text() + "Failed to Load!");
        } else {
            wiring::reportMissing(*this, "text", "the status line");
        }
        co_return;
    }
    auto clip =
        std::make_shared<AudioClip>(request->clip->name, static_cast<float>(request->clip->lengthSeconds));
    clip->setFormat({request->clip->channels, request->clip->rate});
    // The file found is the file played: a front end that sounds opens the clip's own file.
    clip->setFile(request->clip->path);
    // Each successful load adds another source to the object and leaves the clip of an earlier one
    // alone.
    auto* source = object().addComponent<AudioSource>();
    // The clip must be in place before play is called.
    source->clip = std::move(clip);
    source->play();
    setStatus(fileName + "is Loaded!");
    co_await WaitFrame{};
}

void PlaySoundFromFile::GetAndroidExternalStoragePath() {
    if (!engine().hasServices())
        return wiring::reportMissing(*this, "the Android bridge", "the storage path");
    AndroidBridge& android = engine().services().android;
    // One try covers the class lookup and both calls, so an AndroidError from them ends in the log
    // and does not reach the caller.
    try {
        const AndroidValue dir =
            android.callStatic(android.findClass("android.os.Environment"), "getExternalStorageDirectory");
        // The answer is a variant: get_if gives null when it holds something other than an object,
        // and the second test catches an empty object before a method is called on it.
        const auto* file = std::get_if<AndroidObject>(&dir);
        if (!file || !*file) {
            log("getExternalStorageDirectory gave no directory");
            return;
        }
        (void)android.call(*file, "getAbsolutePath");
    } catch (const AndroidError& e) {
        log(e.what());
    }
}

}  // namespace haulroad
