#include "present/AudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "present/CatalogueFiles.h"

namespace haulroad::present {

AudioOutput::~AudioOutput() {
    if (!open_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string AudioOutput::open() {
    if (open_) return {};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("no audio: ") + SDL_GetError();
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string why = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return why;
    }
    open_ = true;
    return {};
}

std::string AudioOutput::readCatalogue(const std::filesystem::path& root,
                                       const std::filesystem::path& catalogue) {
    CatalogueFiles clips = readCatalogueFiles(root, catalogue, "clips");
    files_.merge(clips.files);
    return clips.error;
}

void AudioOutput::handle(const std::string& line) {
    if (!open_) return;
    if (line == "stop") {
        Mix_HaltMusic();
    } else if (line.rfind("play ", 0) == 0) {
        playMusic(line.substr(5));
    } else if (line.rfind("oneshot ", 0) == 0) {
        playOnce(line.substr(8));
    }
}

void AudioOutput::playMusic(const std::string& name) {
    auto it = files_.find(name);
    if (it == files_.end()) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = Mix_LoadMUS(it->second.string().c_str());
    if (music_) Mix_PlayMusic(music_, name.rfind("music", 0) == 0 ? -1 : 1);  // tracks loop, cheers do not
}

void AudioOutput::playOnce(const std::string& name) {
    auto it = files_.find(name);
    if (it == files_.end()) return;
    Mix_Chunk*& chunk = chunks_[name];
    if (!chunk) chunk = Mix_LoadWAV(it->second.string().c_str());
    if (chunk) Mix_PlayChannel(-1, chunk, 0);
}

}  // namespace haulroad::present
