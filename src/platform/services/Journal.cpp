// The journal's entries and its bound.
#include "platform/services/Journal.h"

namespace haulroad {

void Journal::add(std::string kind, std::string text) {
    Stamp s = clock_ ? clock_() : Stamp{};
    // Dropping in halves keeps the cost of the bound at a constant per entry.
    if (capacity_ > 0 && entries_.size() >= 2 * capacity_) {
        const std::size_t drop = entries_.size() - capacity_ + 1;
        entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(drop));
        dropped_ += drop;
    }
    entries_.push_back({s.frame, s.time, std::move(kind), std::move(text)});
    if (echo_) echo_(entries_.back());
}

bool Journal::contains(std::string_view kind, std::string_view text) const {
    for (const auto& e : entries_) {
        if (e.kind == kind && e.text.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace haulroad
