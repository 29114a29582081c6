// The event journal: every outward effect of the program is appended here with the frame and the
// game time at which it happened. Tests and the scenario runner read it. The typed effects
// (Effects.h) are raised through effects(): journalled here, then handed to the performer a window
// installs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Effects.h"

namespace haulroad {

struct JournalEntry {
    std::int64_t frame = 0;
    double time = 0.0;  // scaled game time in seconds
    std::string kind;   // log, scene, ad, link, android, notification, sound, quit, game
    std::string text;
};

class Journal {
  public:
    struct Stamp {
        std::int64_t frame = 0;
        double time = 0.0;
    };

    /// The engine installs its clock so that entries carry the current frame and game time.
    void setClock(std::function<Stamp()> clock) { clock_ = std::move(clock); }

    Journal() = default;
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    void add(std::string kind, std::string text);
    void clear() { entries_.clear(); }
    const std::vector<JournalEntry>& entries() const { return entries_; }

    /// Where the program's effects are raised: each is journalled, then performed by the performer
    /// set on it (see JournalEffects::setPerformer).
    JournalEffects& effects() { return effects_; }

    /// Keeps only about the last `entries` entries (at least that many, at most twice as many), so a
    /// long window session does not grow without end; 0 (the default) keeps every entry. Entries
    /// dropped this way are counted in dropped().
    void setCapacity(std::size_t entries) { capacity_ = entries; }
    std::size_t capacity() const { return capacity_; }
    std::size_t dropped() const { return dropped_; }

    /// True when an entry of this kind contains the text (an empty text matches any entry of the kind).
    bool contains(std::string_view kind, std::string_view text) const;

    /// Called for every entry as it is added; the desktop build prints log lines this way.
    void setEcho(std::function<void(const JournalEntry&)> echo) { echo_ = std::move(echo); }

  private:
    std::function<Stamp()> clock_;
    std::function<void(const JournalEntry&)> echo_;
    std::vector<JournalEntry> entries_;
    JournalEffects effects_{*this};
    std::size_t capacity_ = 0;
    std::size_t dropped_ = 0;
};

}  // namespace haulroad
