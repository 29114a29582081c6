/*
 * Writes a line for each sound call and then forwards the call with its arguments unchanged, so
 * the log shows a request even when no output is set. The game's voices and the world's sounds
 * share one file and one clock, which keeps their lines in call order. The prefix "game" or
 * "world" tells the two apart, and "-" stands where a call has no voice or clip to name.
 */
#include "present/SoundLog.h"

#include <cstdio>

namespace haulroad::present {
namespace {

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

}  // namespace

SoundLog::SoundLog(const std::filesystem::path& file, Clock clock)
    : out_(file, std::ios::out | std::ios::trunc), clock_(std::move(clock)) {}

// Without a clock the time is written as 0.000. If the file did not open, the line is dropped but
// the caller still forwards the sound.
void SoundLog::line(const std::string& text) {
    if (!out_.is_open()) return;
    // Flushed at once: a run that stops early (a failed step, a crash) keeps what it played.
    out_ << number(clock_ ? clock_() : 0.0) << ' ' << text << std::endl;
}

// Only the file's name is logged, not its folder: voice 2 looping a/horn.ogg at volume 0.5 gives
// "game 2 start horn.ogg volume 0.500 loop" after the time.
void SoundLog::startVoice(Voice voice, const std::filesystem::path& file, float volume, bool loop) {
    line("game " + std::to_string(voice) + " start " + file.filename().string() + " volume " +
         number(volume) + (loop ? " loop" : " once"));
    if (game_) game_->startVoice(voice, file, volume, loop);
}

void SoundLog::stopVoice(Voice voice) {
    line("game " + std::to_string(voice) + " stop");
    if (game_) game_->stopVoice(voice);
}

void SoundLog::setVoiceVolume(Voice voice, float volume) {
    line("game " + std::to_string(voice) + " volume " + number(volume));
    if (game_) game_->setVoiceVolume(voice, volume);
}

void SoundLog::playOnce(const std::filesystem::path& file, float volume) {
    line("game - once " + file.filename().string() + " volume " + number(volume));
    if (game_) game_->playOnce(file, volume);
}

void SoundLog::soundStarted(const SoundStart& s) {
    line("world " + s.clip + " start pitch " + number(s.pitch) + " volume " + number(s.volume) +
         (s.loop ? " loop" : " once"));
    if (world_) world_->soundStarted(s);
}

void SoundLog::soundStopped(SoundSourceId source) {
    line("world - stop");
    if (world_) world_->soundStopped(source);
}

void SoundLog::soundPitchChanged(SoundSourceId source, float pitch) {
    line("world - pitch " + number(pitch));
    if (world_) world_->soundPitchChanged(source, pitch);
}

void SoundLog::oneShotPlayed(const OneShotSound& s) {
    line("world " + s.clip + " once volume " + number(s.volume));
    if (world_) world_->oneShotPlayed(s);
}

}  // namespace haulroad::present
