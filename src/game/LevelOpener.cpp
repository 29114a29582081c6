/*
 * Turns a level named in text into a running level. The parsed choice can be checked against the
 * counted levels first, but neither way of starting does that itself. Both share one step that
 * stores the choice before it requests the gameplay scene. One way returns at once and leaves the
 * frames to its caller; the other boots the game if needed, runs the frames itself and reads the
 * journal to learn how the start went.
 */
#include "game/LevelOpener.h"

#include <charconv>

#include "core/GameMode.h"
#include "core/PrefsKeys.h"
#include "platform/engine/TimeDue.h"

namespace haulroad::game {

std::optional<LevelChoice> LevelChoice::parse(std::string_view text, std::string& why) {
    if (text == "free") return LevelChoice{Mode::Free, 0};
    const std::size_t colon = text.find(':');
    // Without a colon this is the whole text, so a bare "summer" passes the name test and is
    // refused only by the npos check.
    const std::string_view mode = text.substr(0, colon);
    if (colon == std::string_view::npos || (mode != "summer" && mode != "winter")) {
        why = "expected summer:N, winter:N or free, got '" + std::string(text) + "'";
        return std::nullopt;
    }
    const std::string_view digits = text.substr(colon + 1);
    std::int32_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "3x". Overflow arrives through ec, and "-2" parses but fails n < 1.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || n < 1) {
        why = "the level number must be a whole number from 1, got '" + std::string(digits) + "'";
        return std::nullopt;
    }
    return LevelChoice{mode == "summer" ? Mode::Summer : Mode::Winter, n};
}

std::string LevelChoice::name() const {
    switch (mode) {
        case Mode::Summer:
            return "summer " + std::to_string(number);
        case Mode::Winter:
            return "winter " + std::to_string(number);
        case Mode::Free:
            return "free";
    }
    return "free";
}

std::string levelMissing(const LevelChoice& level, const std::map<std::string, std::size_t>& levels) {
    if (level.mode == LevelChoice::Mode::Free) return {};
    const std::string container = level.mode == LevelChoice::Mode::Winter ? "TimeLapMode" : "LevelsMode";
    const auto it = levels.find(container);
    const std::size_t held = it == levels.end() ? 0 : it->second;
    // Testing for 1 first keeps out number 0, which would otherwise pass as being within the
    // count. A mode missing from the map holds 0 levels, so each of its numbers is refused.
    if (level.number >= 1 && static_cast<std::size_t>(level.number) <= held) return {};
    return "there is no level " + level.name() + " (" + container + " holds " + std::to_string(held) + ")";
}

namespace {

// Stores the level, sets the mode and starts loading the gameplay scene in the background.
void beginLevel(GameSession& session, const LevelChoice& level) {
    PrefsStore& prefs = session.services().prefs;
    switch (level.mode) {
        case LevelChoice::Mode::Summer:
            PrefsKeys::LevelNoSummer.write(prefs, level.number);
            gameModeSelector = toStored(GameMode::Levels);
            break;
        case LevelChoice::Mode::Winter:
            PrefsKeys::LevelNoWinter.write(prefs, level.number);
            gameModeSelector = toStored(GameMode::Timed);
            break;
        case LevelChoice::Mode::Free:
            gameModeSelector = toStored(GameMode::Free);
            break;
    }
    // Comes last, so the number and mode are in place before the scene is built. Free driving
    // writes no number and leaves the saved ones alone.
    session.engine().loadSceneInBackground(scenenames::GamePlay);
}

}  // namespace

bool startLevel(GameSession& session, const LevelChoice& level) {
    Engine& engine = session.engine();
    // Nothing has been changed when this returns false, so a caller can simply try again each
    // frame.
    if (!session.booted() || engine.activeSceneName() == engine.firstScene()) return false;
    beginLevel(session, level);
    return true;
}

std::string openLevel(GameSession& session, const LevelChoice& level, float timeoutSeconds) {
    Engine& engine = session.engine();
    if (!session.booted()) {
        if (std::string why = session.boot(); !why.empty()) return why;
    }
    // One deadline covers both the wait for the menu and the level's start; booting comes before
    // it and is not counted.
    const double end = engine.unscaledTime() + timeoutSeconds;
    // The first scene hands over to the menu at once; the menu's start is where a player picks.
    while (engine.activeSceneName() == engine.firstScene() && !hasReached(engine.unscaledTime(), end))
        engine.runFrame();

    // Only entries added from here on are read, so an earlier start of the same level is not
    // mistaken for this one.
    const std::size_t before = engine.journal().entries().size();
    beginLevel(session, level);
    const std::string started = "level started: " + level.name();
    for (;;) {
        const auto& entries = engine.journal().entries();
        for (std::size_t i = before < entries.size() ? before : entries.size(); i < entries.size(); ++i) {
            if (entries[i].kind == "game" && entries[i].text == started) return {};
            // The controller says why it set nothing up (a number beyond the mode's levels).
            if (entries[i].kind == "log" && entries[i].text.find("names no level") != std::string::npos)
                return entries[i].text;
        }
        // Tested after the scan, so what the last frame wrote is still read before giving up.
        if (hasReached(engine.unscaledTime(), end)) break;
        engine.runFrame();
    }
    return "level " + level.name() + " did not start within " +
           std::to_string(static_cast<int>(timeoutSeconds)) + " s";
}

}  // namespace haulroad::game
