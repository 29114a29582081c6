// The typewriter; see Auto_Typing.h.
#include "dressing/Auto_Typing.h"

#include <limits>

#include "core/Wiring.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/UiText.h"

namespace haulroad {

void Auto_Typing::describe(TypeBuilder<Auto_Typing>& t) {
    t.field("S", &Auto_Typing::S);
    t.field("text1", &Auto_Typing::text1);
    t.field("Max", &Auto_Typing::Max);
}

void Auto_Typing::onEnabled() {
    startRoutine(AutoType());
}

void Auto_Typing::onStarted() {
    constexpr auto kMost = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    Max = static_cast<std::int32_t>(std::min(S.size(), kMost));
}

std::size_t Auto_Typing::characterLength(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t n = 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
    }
    if (at + n > text.size()) return 1;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

namespace {
// Slack for comparing sums of frame deltas with a due time.
constexpr double kTimeSlack = 1e-9;
}  // namespace

Routine Auto_Typing::AutoType() {
    // Max is read at every test: the first one runs before the start-up step has set it.
    for (std::int32_t i = 0; i < Max; ++i) {
        if (static_cast<std::size_t>(i) >= S.size()) co_return;  // more asked for than there are lines
        UiText* text = text1.get();
        if (!text) {
            wiring::reportMissing(*this, "text1", "typing");
            co_return;
        }
        text->setText("");
        const std::string line = S[static_cast<std::size_t>(i)];  // a copy: S may change while typing
        text->setSizedFor(line);  // drawn at the size of the whole line from its first character
        for (std::size_t at = 0; at < line.size();) {
            // A whole character at a time, so the widget never shows half of one.
            const std::size_t n = characterLength(line, at);
            if (UiText* t = text1.get()) t->setText(t->text() + line.substr(at, n));
            at += n;
            // Due times are kept in double seconds of game time: a float 0.1 s is a hair longer
            // than six frames, and every character of a line would lose a frame to it.
            const double next = engine().time() + kCharacterSeconds;
            co_await WaitUntil{[this, next] { return engine().time() >= next - kTimeSlack; }};
        }
        const double held = engine().time() + kHoldSeconds;
        co_await WaitUntil{[this, held] { return engine().time() >= held - kTimeSlack; }};
    }
}

}  // namespace haulroad
