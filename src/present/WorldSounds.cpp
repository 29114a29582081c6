/*
 * Turns successive game state views into calls on an Effects performer. Each update first settles
 * whether the drone should run and at what pitch, then compares the view with values kept from the
 * previous frame to find the moments that deserve a one-shot. Those values are stored at the end
 * of every update, audible or not. The clips and thresholds come from a WorldSoundBank, which read
 * fills from a TOML table, keeping defaults for entries it cannot use.
 */
#include "present/WorldSounds.h"
#include "platform/services/TomlText.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>

namespace haulroad::present {

// Ends a drone still running, so the performer behind out_ must outlive this object.
WorldSounds::~WorldSounds() {
    if (engineOn_) out_.soundStopped(kEngineSource);
}

// With the default bank, 7.5 m/s is halfway to the top speed and gives 1.2; 30 m/s is clamped and
// gives 1.7. Reversing sounds like driving forward, and a speed that is not finite gives the idle
// pitch.
float WorldSounds::enginePitch(float speed) const {
    const float t =
        bank_.topSpeed > 0 && std::isfinite(speed) ? clamp01(std::fabs(speed) / bank_.topSpeed) : 0;
    return lerp(bank_.idlePitch, bank_.topPitch, t);
}

void WorldSounds::oneShot(const WorldSoundClip& clip) {
    if (clip.file.empty()) return;
    out_.oneShotPlayed({kEffectSource, clip.name, clip.file, clip.volume, 1.0f});
}

// May be called each frame with the wanted state: engineOn_ lets a start or stop through only when
// that state changes.
void WorldSounds::engine(bool on, float speed) {
    if (bank_.engine.file.empty()) return;
    if (!on) {
        if (engineOn_) out_.soundStopped(kEngineSource);
        engineOn_ = false;
        return;
    }
    const float pitch = enginePitch(speed);
    if (!engineOn_) {
        out_.soundStarted(
            {kEngineSource, bank_.engine.name, bank_.engine.file, bank_.engine.volume, pitch, true});
        engineOn_ = true;
        pitch_ = pitch;
    } else if (std::fabs(pitch - pitch_) >= 0.01f) {
        // Small steps are not worth a call each frame; a hundredth of the pitch is not heard.
        out_.soundPitchChanged(kEngineSource, pitch);
        // pitch_ is the pitch last sent, not last computed, so slow drift adds up: after 1.000 was
        // sent, 1.006 is held back and 1.012 goes out.
        pitch_ = pitch;
    }
}

void WorldSounds::update(const GameStateView& v, double gameSeconds) {
    const bool audible = v.soundOn && !v.paused;
    const float speed = std::isfinite(v.truckSpeed) ? std::fabs(v.truckSpeed) : 0;
    // Called even when nothing is audible, since this is what stops the drone on a pause or when
    // sound is switched off.
    engine(audible && v.hasTruck && v.outcome != LevelOutcome::Failed, speed);

    if (seen_ && audible) {
        const double dt = gameSeconds - lastTime_;
        // A positive dt guards the division and skips frames in which game time stood still.
        if (v.hasTruck && dt > 0 && lastSpeed_ >= kMovingSpeed) {
            // Going from 12 to 11.8 m/s in 0.02 s is 10 m/s², a squeal by the defaults; dropping
            // to 11 in the same time is 50, a crash. The crash is tested first, so a hard stop
            // does not squeal as well.
            const double slowing = (lastSpeed_ - speed) / dt;
            if (slowing >= bank_.crashDeceleration) {
                oneShot(bank_.crash);
            } else if (slowing >= bank_.brakeDeceleration && gameSeconds - lastBrake_ >= kBrakeGap) {
                oneShot(bank_.brake);
                lastBrake_ = gameSeconds;
            }
        }
        // Each new non-negative frame number is a new entry into water, so a second plunge
        // splashes again.
        if (v.waterEnteredFrame >= 0 && v.waterEnteredFrame != waterFrame_) oneShot(bank_.splash);
        if (v.standWork != work_ && v.standWork == StandWork::Loading) oneShot(bank_.load);
        if (v.standWork != work_ && v.standWork == StandWork::Unloading) oneShot(bank_.unload);
        const bool hit = v.failure == FailureCause::FailureObject || v.failure == FailureCause::Terrain;
        if (hit && v.failure != failure_) oneShot(bank_.crash);
        const CountdownView& c = v.countdown;
        const bool lastTen = c.shown && c.running && c.minutes == 0 && c.seconds >= 1 && c.seconds <= 10;
        // Many frames share one countdown second, so the comparison warns once for each, from 10
        // down to 1 and not at 0.
        if (lastTen && c.seconds != lastWarning_) oneShot(bank_.warning);
    }
    // What happened while silent is not played later: the state is taken as it is.
    const CountdownView& c = v.countdown;
    // Holds the last second seen in the final minute, whether or not it was warned at. Resuming
    // from a pause at 7 therefore stays quiet until 6.
    lastWarning_ = c.shown && c.minutes == 0 ? c.seconds : -1;
    waterFrame_ = v.waterEnteredFrame;
    work_ = v.standWork;
    failure_ = v.failure;
    lastSpeed_ = speed;
    lastTime_ = gameSeconds;
    seen_ = true;
}

namespace {

// Returns a clip with an empty file when the entry is absent or malformed, which oneShot and
// engine take as nothing to play. A bad volume costs only the volume: the clip is kept at 1.
WorldSoundClip readClip(const toml::table& sounds, const char* key, const std::filesystem::path& file,
                        const std::filesystem::path& root, std::vector<std::string>& problems) {
    WorldSoundClip clip;
    clip.name = key;
    const toml::node* n = sounds.get(key);
    if (!n) return clip;  // a sound the file does not give is not played
    const toml::table* t = n->as_table();
    const std::optional<std::string> path = t ? (*t)["file"].value<std::string>() : std::nullopt;
    if (!path || path->empty()) {
        problems.push_back(file.string() + ": [sounds] " + key +
                           " must be { file = \"PATH\", volume = 0..1 }; it is left out");
        return clip;
    }
    clip.file = root / *path;
    if (const toml::node* vol = t->get("volume")) {
        const std::optional<double> v = vol->value<double>();
        if (v && *v >= 0 && *v <= 1) {
            clip.volume = static_cast<float>(*v);
        } else {
            problems.push_back(file.string() + ": [sounds] " + key +
                               ".volume must be a number from 0 to 1; 1 is used");
        }
    }
    return clip;
}

// Both bounds are included. The finite check matters because TOML can write nan and inf. An
// idle_pitch of 5 lies above the limit of 4, so it is reported and the fallback returned.
float readNumber(const toml::table& t, const char* key, float fallback, float lo, float hi,
                 const std::filesystem::path& file, std::vector<std::string>& problems) {
    const toml::node* n = t.get(key);
    if (!n) return fallback;
    const std::optional<double> v = n->value<double>();
    if (v && std::isfinite(*v) && *v >= lo && *v <= hi) return static_cast<float>(*v);
    problems.push_back(file.string() + ": [sounds] " + key + " must be a number from " + std::to_string(lo) +
                       " to " + std::to_string(hi) + "; " + std::to_string(fallback) + " is used");
    return fallback;
}

}  // namespace

WorldSoundBank WorldSoundBank::read(const std::filesystem::path& file, const std::filesystem::path& root,
                                    std::vector<std::string>& problems) {
    WorldSoundBank bank;
    toml::table top;
    try {
        top = parseTomlFile(file);
    } catch (const toml::parse_error& e) {
        problems.push_back(file.string() + ": " + std::string(e.description()) +
                           "; the world plays no sounds");
        return bank;
    }
    const toml::table* sounds = top["sounds"].as_table();
    // Without a [sounds] table the bank stays silent, and no problem is reported.
    if (!sounds) return bank;
    bank.engine = readClip(*sounds, "engine", file, root, problems);
    bank.brake = readClip(*sounds, "brake", file, root, problems);
    bank.crash = readClip(*sounds, "crash", file, root, problems);
    bank.splash = readClip(*sounds, "splash", file, root, problems);
    bank.load = readClip(*sounds, "load", file, root, problems);
    bank.unload = readClip(*sounds, "unload", file, root, problems);
    bank.warning = readClip(*sounds, "warning", file, root, problems);
    bank.idlePitch = readNumber(*sounds, "idle_pitch", bank.idlePitch, 0.25f, 4, file, problems);
    bank.topPitch = readNumber(*sounds, "top_pitch", bank.topPitch, 0.25f, 4, file, problems);
    // The lower bound keeps the divisor in enginePitch above zero.
    bank.topSpeed = readNumber(*sounds, "top_speed", bank.topSpeed, 0.1f, 200, file, problems);
    bank.brakeDeceleration =
        readNumber(*sounds, "brake_deceleration", bank.brakeDeceleration, 0.1f, 1000, file, problems);
    bank.crashDeceleration =
        readNumber(*sounds, "crash_deceleration", bank.crashDeceleration, 0.1f, 10000, file, problems);
    return bank;
}

}  // namespace haulroad::present
