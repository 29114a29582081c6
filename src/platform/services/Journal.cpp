#include "platform/services/Journal.h"

namespace haulroad {

void Journal::add(std::string kind, std::string text) {
    Stamp s = clock_ ? clock_() : Stamp{};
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
