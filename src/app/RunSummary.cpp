// Wording of the summary. Log lines are only counted here: --verbose shows them as they come.
#include "app/RunSummary.h"

#include <cstdio>
#include <map>
#include <ostream>
#include <type_traits>
#include <variant>

#include "app/ScenarioRunner.h"
#include "app/TerminalText.h"
#include "platform/services/NumberText.h"

namespace haulroad::app {
namespace {

// Gives the part of `text` behind `prefix`, or an empty string when `text` does not start with it:
// "active MainMenu" with "active " gives "MainMenu". A text that ends right at the prefix also
// gives an empty string, so the two cases look the same to a caller.
std::string after(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0 ? text.substr(prefix.size()) : std::string();
}

std::string adInWords(const std::string& text) {
    // "<sdk> <ad> <action>"
    const std::size_t a = text.find(' ');
    // When there is no first space, `b` takes npos from `a`, so the one test below covers both a
    // missing first space and a missing second one.
    const std::size_t b = a == std::string::npos ? a : text.find(' ', a + 1);
    if (b == std::string::npos) return "ad: " + text;
    static const std::map<std::string, std::string> kActions = {
        {"init", "starts up"}, {"create", "created"},    {"load", "requested"},
        {"loaded", "loaded"},  {"failed", "not filled"}, {"show", "shown"},
        {"hide", "hidden"},    {"closed", "closed"},     {"reward", "pays its reward"}};
    const std::string sdk = text.substr(0, a);
    const std::string ad = text.substr(a + 1, b - a - 1);
    // The action runs to the end of the text, spaces included. One with further words behind it is
    // not found in the table and is printed as it stands.
    const std::string action = text.substr(b + 1);
    auto it = kActions.find(action);
    // The word "placement" is dropped for "init", so "x placement init" reads "x ad SDK: starts
    // up", while "x banner show" reads "x ad SDK: banner shown".
    return sdk + " ad SDK: " + (ad == "placement" && action == "init" ? "" : ad + " ") +
           (it == kActions.end() ? action : it->second);
}

// The width of 7 lines the times up in a column: 3.5 becomes "   3.50 s".
std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%7.2f s", s);
    return buf;
}

// progressChanges compares these texts, not the values themselves. The quotes therefore matter: a
// string "5" and a number 5 count as different.
std::string valueText(const PrefsEntry& e) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                return '"' + v + '"';
            } else if constexpr (std::is_same_v<V, float>) {
                return shortestText(v);
            } else {
                return std::to_string(v);
            }
        },
        e.value);
}

}  // namespace

// Both lists go into maps first, so the lines come out ordered by key whatever order the entries
// had, and the last entry wins if a key occurs twice. The parameter `after` hides the helper
// after() in this body.
std::vector<std::string> RunSummary::progressChanges(const std::vector<PrefsEntry>& before,
                                                     const std::vector<PrefsEntry>& after) {
    std::map<std::string, std::string> old, now;
    for (const PrefsEntry& e : before) old[e.key] = valueText(e);
    for (const PrefsEntry& e : after) now[e.key] = valueText(e);
    std::vector<std::string> lines;
    for (const auto& [key, value] : now) {
        auto it = old.find(key);
        if (it == old.end()) {
            lines.push_back(key + ": " + value + " (new)");
        } else if (it->second != value) {
            lines.push_back(key + ": " + it->second + " -> " + value);
        }
    }
    // The first loop walks the new keys and cannot see one that is gone, so deletions need this
    // second pass. Their lines come behind those of new and changed keys.
    for (const auto& [key, value] : old) {
        if (!now.count(key)) lines.push_back(key + ": " + value + " (deleted)");
    }
    return lines;
}

// An empty result tells print() to leave the entry out. Kinds not named here end that way, at the
// last return.
std::string RunSummary::describe(const JournalEntry& e) {
    if (e.kind == "scene") {
        if (auto name = after(e.text, "active "); !name.empty()) return "scene " + name + " is showing";
        // 11 is the length of " background"; the size must be larger, so that something stands
        // before it. "load Level1 background" becomes "scene Level1 loads in the background".
        if (e.text.size() > 11 && e.text.compare(e.text.size() - 11, 11, " background") == 0) {
            return "scene " + after(e.text.substr(0, e.text.size() - 11), "load ") +
                   " loads in the background";
        }
        return {};  // an at-once load shows up as "is showing" on the next frame
    }
    if (e.kind == "ad") return adInWords(e.text);
    if (e.kind == "link") return "opens the link " + after(e.text, "open ");
    if (e.kind == "android") return "Android call " + e.text;
    if (e.kind == "notification") return "notification: " + e.text;
    if (e.kind == "sound") return "sound: " + e.text;
    if (e.kind == "quit") return "the game asks to quit";
    if (e.kind == "game") return e.text;  // already in plain words
    return {};
}

void RunSummary::print(std::ostream& out, const RunResult& result,
                       const std::vector<JournalEntry>& history) const {
    char played[64];
    std::snprintf(played, sizeof played, "%lld frames, %.1f s of play", static_cast<long long>(frames_),
                  seconds_);
    if (result.ok) {
        out << printable(scriptName_) << ": all " << totalSteps_ << " steps passed (" << played << ").\n";
    } else {
        out << printable(scriptName_) << ": stopped at line " << result.failedLine << " after "
            << result.stepsRun << " of " << totalSteps_ << " steps (" << played << ").\n";
    }

    struct Event {
        double time;
        std::string words;
        std::size_t times = 1;
    };
    std::string scenes;
    std::size_t logs = 0, ads = 0, world = 0, game = 0, hidden = 0;
    std::vector<Event> events;
    for (const JournalEntry& e : history) {
        if (e.kind == "log") {
            ++logs;
            continue;
        }
        // The chain of scenes is built before the limits below are applied, so it stays complete
        // even when the event list is cut.
        if (auto name = after(e.text, "active "); e.kind == "scene" && !name.empty()) {
            scenes += (scenes.empty() ? "" : " -> ") + name;
        }
        std::string words = describe(e);
        if (words.empty()) continue;
        if (e.kind == "ad" && !verbose_) {
            ++ads;
            continue;
        }
        // The same thing twice at one instant (two start-ups of one SDK, a track asked for twice)
        // reads as one line, where it was first told.
        Event* same = nullptr;
        // Walks back from the newest listed event and stops at the first one with another time, so
        // only the events at the tail that share this time are compared.
        for (auto it = events.rbegin(); it != events.rend() && it->time == e.time && !same; ++it)
            if (it->words == words) same = &*it;
        if (same) {
            // A repeat of a listed event raises its count and uses up no room, so this must come
            // before the limit is checked.
            ++same->times;
            continue;
        }
        // A reference to one of two counters, so the two limits fill up separately: 60 sounds and
        // scenes still leave room for 500 game events. Both kinds share the `hidden` count.
        std::size_t& shown = e.kind == "game" ? game : world;
        if (shown >= (e.kind == "game" ? kMaxGameEvents : kMaxEvents)) {
            ++hidden;
            continue;
        }
        ++shown;
        events.push_back({e.time, std::move(words)});
    }
    out << "Scenes: " << (scenes.empty() ? "none (the script never booted the game)" : printable(scenes))
        << "\n";
    // Both limits are above zero, so something can be hidden only after something was listed; the
    // "more" line inside this block is not lost when the list is empty.
    if (!events.empty()) {
        out << "What happened (game time):\n";
        for (const Event& ev : events) {
            out << "  " << printable(seconds(ev.time) + "  " + ev.words);
            if (ev.times > 1) out << " (x" << ev.times << ")";
            out << "\n";
        }
        if (hidden > 0) out << "  ... and " << hidden << " more\n";
    }
    if (ads > 0) out << "Ad SDK events: " << ads << " (--verbose lists them).\n";
    const std::vector<std::string> changed = progressChanges(before_, after_);
    // The reason is shown even if no progress changed; the heading appears only when lines follow
    // it.
    if (!memoryOnly_.empty()) {
        out << "Progress was kept in memory only, nothing was saved: " << printable(memoryOnly_) << "\n";
        if (!changed.empty()) out << "Progress that changed (in memory only):\n";
    } else if (!changed.empty()) {
        out << "Saved progress that changed:\n";
    }
    for (const std::string& line : changed) out << "  " << printable(line) << "\n";
    out << "Log: " << logs << (logs == 1 ? " line" : " lines")
        << (logs ? " (--verbose prints them as they come)" : "") << ".\n";
}

}  // namespace haulroad::app
