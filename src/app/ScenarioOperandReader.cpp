// Operand conversion for scenario steps; see ScenarioOperandReader.h.
#include "app/ScenarioOperandReader.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/services/ClosestMatch.h"
#include "platform/services/NumberText.h"

namespace haulroad::scenario {

namespace {

// How a token reads as a number. OutOfRange is kept apart from NotNumber so that a reader can say
// "out of range" for a number too big to hold and "expected a number" for text that is none.
enum class NumberKind { NotNumber, Int, Float, OutOfRange };

// The result of readNumber. The kind decides which fields may be used: Int fills both i and f,
// Float fills f, and for the other two kinds neither field may be relied on.
struct Number {
    NumberKind kind = NumberKind::NotNumber;
    std::int32_t i = 0;
    float f = 0.0f;
};

/// Reads a whole token as an int32 or a finite float. Only a plain decimal form counts: an
/// optional minus, digits or a point first (so "inf", "nan", "+1" and hex are not numbers).
Number readNumber(std::string_view s) {
    Number n;
    // The sign is set aside just for the test of the first character; both conversions below still
    // read the whole of s, sign included. A lone "-" leaves an empty body and is not a number.
    const std::string_view body = !s.empty() && s.front() == '-' ? s.substr(1) : s;
    if (body.empty() || !((body.front() >= '0' && body.front() <= '9') || body.front() == '.')) return n;
    const char* end = s.data() + s.size();
    // The integer form is tried first and counts when it uses up the whole token. "42" ends here
    // as Int, while "2.5" stops at the point and ".5" does not start, so both go on to the float
    // read.
    auto [ip, iec] = std::from_chars(s.data(), end, n.i);
    if (ip == end) {
        // All digits were used but the value may not fit: "3000000000" is OutOfRange here and is
        // not tried as a float, so the readers of floats refuse it too.
        n.kind = iec == std::errc{} ? NumberKind::Int : NumberKind::OutOfRange;
        // Lets the float readers take an int without a second conversion. Above 16777216 a float
        // cannot hold every whole number, so f may be rounded while i stays exact.
        if (n.kind == NumberKind::Int) n.f = static_cast<float>(n.i);
        return n;
    }
    const NumberRead fr = readFloatText(s, n.f);
    // Text left over after the number makes the token no number at all: "12abc" stays NotNumber
    // although its first two characters were read.
    if (fr.used != s.size()) return n;
    n.kind = fr.ec == std::errc{} && std::isfinite(n.f) ? NumberKind::Float : NumberKind::OutOfRange;
    return n;
}

/// Quotes a token for a message; the token is shown as it would be written in the script.
std::string shown(const ScenarioToken& t) {
    return "'" + formatToken(t.text, t.quoted) + "'";
}

// Reads two digits at s[at] and s[at + 1] without a bounds check, so the caller must have checked
// the length. On failure out is left as it was.
bool twoDigits(std::string_view s, std::size_t at, int& out) {
    if (s[at] < '0' || s[at] > '9' || s[at + 1] < '0' || s[at + 1] > '9') return false;
    out = (s[at] - '0') * 10 + (s[at + 1] - '0');
    return true;
}

// The month must be 1 to 12, as it indexes the table; readClock checks that before it calls.
// Century years are leap years only when 400 divides them: February has 29 days in 2000 and 28 in
// 1900.
int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

/// Validates YYYY-MM-DDTHH:MM:SS; returns the reason on failure.
std::optional<std::string> readClock(std::string_view s, ClockTime& t) {
    static constexpr std::string_view kShape = "expected YYYY-MM-DDTHH:MM:SS";
    // The length is tested first, and the rest of this function indexes fixed positions on the
    // strength of it.
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':')
        return std::string(kShape);
    // The year is read as two pairs, so "2024" gives hi = 20 and lo = 24, and 20 * 100 + 24 =
    // 2024.
    int hi = 0, lo = 0;
    if (!twoDigits(s, 0, hi) || !twoDigits(s, 2, lo) || !twoDigits(s, 5, t.month) ||
        !twoDigits(s, 8, t.day) || !twoDigits(s, 11, t.hour) || !twoDigits(s, 14, t.minute) ||
        !twoDigits(s, 17, t.second))
        return std::string(kShape);
    t.year = hi * 100 + lo;
    if (t.year < 1) return std::string("year 0000 does not exist");
    if (t.month < 1 || t.month > 12) return "month " + std::string(s.substr(5, 2)) + " out of range (01-12)";
    // Has to follow the month check, since daysInMonth indexes by month. For 2023-02-30 the limit
    // is 28 and the message ends in "out of range for 2023-02".
    if (t.day < 1 || t.day > daysInMonth(t.year, t.month))
        return "day " + std::string(s.substr(8, 2)) + " out of range for " + std::string(s.substr(0, 7));
    // The digits cannot give a negative number, so the upper limit is enough for hour, minute and
    // second. 24:00:00 and a second of 60 are refused.
    if (t.hour > 23) return "hour " + std::string(s.substr(11, 2)) + " out of range (00-23)";
    if (t.minute > 59) return "minute " + std::string(s.substr(14, 2)) + " out of range (00-59)";
    if (t.second > 59) return "second " + std::string(s.substr(17, 2)) + " out of range (00-59)";
    return std::nullopt;
}

}  // namespace

ScenarioOperandReader::ScenarioOperandReader(std::vector<ScenarioToken> operands, std::string step,
                                             std::string usage)
    : operands_(std::move(operands)), step_(std::move(step)), usage_(std::move(usage)) {}

// The pointer leads into operands_, which no member changes in size after construction, so it
// stays valid while the reader lives.
const ScenarioToken* ScenarioOperandReader::peek() const {
    return pos_ < operands_.size() ? &operands_[pos_] : nullptr;
}

// The one place where the position moves on by an operand; the typed readers all come through
// here. The token is consumed even if its reader then refuses it, so one bad operand does not
// shift the ones after it.
const ScenarioToken* ScenarioOperandReader::next(std::string_view operand) {
    if (pos_ < operands_.size()) return &operands_[pos_++];
    // Just the first missing operand is reported. A step with three operands and one token gets a
    // single message, which shows the whole usage.
    if (!missing_) fail("missing " + std::string(operand) + " (usage: " + usage_ + ")");
    missing_ = true;
    return nullptr;
}

// Collects the message and lets reading go on, so one step can report several bad operands. The
// step name goes in front here, and callers leave it out.
void ScenarioOperandReader::fail(std::string message) {
    errors_.push_back(step_ + ": " + message);
}

// An operand written as "" gives an empty string, which differs from the empty optional of a
// missing one.
std::optional<std::string> ScenarioOperandReader::text(std::string_view operand) {
    const ScenarioToken* t = next(operand);
    if (!t) return std::nullopt;
    return t->text;
}

std::optional<std::string> ScenarioOperandReader::key(std::string_view operand) {
    auto k = text(operand);
    // Passes on both a good key and a missing operand; the latter has been reported by next, so a
    // second message would repeat it.
    if (!k || !k->empty()) return k;
    fail(std::string(operand) + " must not be empty");
    return std::nullopt;
}

std::optional<std::size_t> ScenarioOperandReader::choice(std::string_view operand,
                                                         std::span<const std::string_view> choices) {
    const ScenarioToken* t = next(operand);
    if (!t) return std::nullopt;
    std::size_t index = 0;
    std::string list;
    for (std::string_view c : choices) {
        // A quoted token never matches, even if its text equals a choice. The index counts from 0
        // in the order of the choices, and callers depend on that order.
        if (!t->quoted && t->text == c) return index;
        ++index;
        // The index has already moved on, so it is 1 at the first choice and choices.size() at the
        // last. Three choices come out as "a, b or c", two as "a or b".
        list += index == 1 ? "" : index == choices.size() ? " or " : ", ";
        list += c;
    }
    fail("unknown value " + shown(*t) + " for " + std::string(operand) + " (expected " + list + ")" +
         didYouMean(t->text, choices));
    return std::nullopt;
}

std::optional<bool> ScenarioOperandReader::yesNo() {
    const auto c = choice("yes|no", {"yes", "no"});
    if (!c) return std::nullopt;
    // Index 0 is "yes" in the list passed above, so the two must change together.
    return *c == 0;
}

std::optional<std::int32_t> ScenarioOperandReader::integer(std::string_view operand) {
    const ScenarioToken* t = next(operand);
    if (!t) return std::nullopt;
    // A quoted token is given an empty Number, whose kind is NotNumber, so "5" in quotes is
    // refused with the same message as a word.
    const Number n = t->quoted ? Number{} : readNumber(t->text);
    if (n.kind == NumberKind::Int) return n.i;
    // A Float such as 2.5 also ends here and is told that a whole number is expected; it is not
    // rounded.
    fail("bad number " + shown(*t) + " for " + std::string(operand) +
         (n.kind == NumberKind::OutOfRange ? " (out of range)" : " (expected a whole number)"));
    return std::nullopt;
}

std::optional<std::int32_t> ScenarioOperandReader::count(std::string_view operand) {
    const auto i = integer(operand);
    // An empty result has been reported by integer already and is returned as it is. The narrower
    // readers below stack in the same way, so an operand gets one message at most.
    if (!i || *i >= 0) return i;
    fail(std::string(operand) + " must be 0 or more, got " + std::to_string(*i));
    return std::nullopt;
}

std::optional<std::int32_t> ScenarioOperandReader::frameSpan(std::string_view operand) {
    const auto n = count(operand);
    // The limit itself is allowed: 10000000 passes and 10000001 is refused.
    if (!n || *n <= kMaxFrames) return n;
    fail(std::string(operand) + " must be at most " + std::to_string(kMaxFrames) + " frames, got " +
         std::to_string(*n));
    return std::nullopt;
}

std::optional<float> ScenarioOperandReader::timeSpan(std::string_view operand) {
    const auto s = amount(operand);
    // The limit comes from a whole-number division, 10000000 / 60, so it is 166666 seconds with
    // the fraction dropped.
    if (!s || *s <= kMaxSeconds) return s;
    fail(std::string(operand) + " must be at most " + formatValue(kMaxSeconds) + " s (" +
         std::to_string(kMaxFrames) + " frames), got " + formatValue(*s));
    return std::nullopt;
}

std::optional<float> ScenarioOperandReader::real(std::string_view operand) {
    const ScenarioToken* t = next(operand);
    if (!t) return std::nullopt;
    const Number n = t->quoted ? Number{} : readNumber(t->text);
    // Either kind will do, because readNumber fills f for an Int as well: "3" gives 3.0.
    if (n.kind == NumberKind::Int || n.kind == NumberKind::Float) return n.f;
    fail("bad number " + shown(*t) + " for " + std::string(operand) +
         (n.kind == NumberKind::OutOfRange ? " (out of range)" : " (expected a number)"));
    return std::nullopt;
}

std::optional<float> ScenarioOperandReader::amount(std::string_view operand) {
    const auto f = real(operand);
    if (!f || *f >= 0.0f) return f;
    fail(std::string(operand) + " must be 0 or more, got " + formatValue(*f));
    return std::nullopt;
}

std::optional<ScenePath> ScenarioOperandReader::path(std::string_view operand) {
    const ScenarioToken* t = next(operand);
    if (!t) return std::nullopt;
    // Bare and quoted tokens are both taken, so a path with spaces in it can be written in quotes.
    // The parser gives back either the path or the reason as a string.
    auto parsed = parseScenePath(t->text);
    if (auto* p = std::get_if<ScenePath>(&parsed)) return std::move(*p);
    fail("bad path " + shown(*t) + ": " + std::get<std::string>(parsed));
    return std::nullopt;
}

std::optional<MemberName> ScenarioOperandReader::member(std::string_view operand) {
    const ScenarioToken* t = next(operand);
    if (!t) return std::nullopt;
    // Splits at the first dot: "Truck.speed" gives the type "Truck" and the member "speed". Both
    // halves must then pass isIdentifier on their own.
    const std::size_t dot = t->text.find('.');
    if (!t->quoted && dot != std::string::npos) {
        MemberName m{.type = t->text.substr(0, dot), .member = t->text.substr(dot + 1)};
        if (isIdentifier(m.type) && isIdentifier(m.member)) return m;
    }
    fail("bad " + std::string(operand) + " " + shown(*t) + " (expected two names joined by a dot)");
    return std::nullopt;
}

std::optional<std::string> ScenarioOperandReader::typeName(std::string_view operand) {
    const ScenarioToken* t = next(operand);
    if (!t) return std::nullopt;
    if (!t->quoted && isIdentifier(t->text)) return t->text;
    fail("bad " + std::string(operand) + " " + shown(*t) + " (expected a class name)");
    return std::nullopt;
}

std::optional<Literal> ScenarioOperandReader::literal(std::string_view operand) {
    const ScenarioToken* t = next(operand);
    if (!t) return std::nullopt;
    // Starts out as a String and has its kind changed below. The text and the quoted flag are kept
    // for each kind, so the spelling of the script is not lost.
    Literal l{.kind = Literal::Kind::String, .text = t->text, .quoted = t->quoted};
    // Quotes settle the kind before the words and numbers are tried, so "yes" or "12" in quotes
    // remains a string.
    if (t->quoted) return l;
    if (t->text == "yes" || t->text == "true" || t->text == "no" || t->text == "false") {
        l.kind = Literal::Kind::Bool;
        l.boolValue = t->text == "yes" || t->text == "true";
        return l;
    }
    const Number n = readNumber(t->text);
    switch (n.kind) {
        case NumberKind::Int:
            l.kind = Literal::Kind::Int;
            l.intValue = n.i;
            l.floatValue = n.f;
            return l;
        case NumberKind::Float:
            l.kind = Literal::Kind::Float;
            l.floatValue = n.f;
            return l;
        // A number too large is an error and does not fall back to a Word, which would hide the
        // mistake.
        case NumberKind::OutOfRange:
            fail("bad number " + shown(*t) + " for " + std::string(operand) + " (out of range)");
            return std::nullopt;
        // Anything that is no number, "12abc" included, leaves the switch and becomes a Word.
        case NumberKind::NotNumber:
            break;
    }
    l.kind = Literal::Kind::Word;
    return l;
}

std::optional<Value> ScenarioOperandReader::argument(std::string_view operand) {
    const ScenarioToken* t = next(operand);
    if (!t) return std::nullopt;
    // Unlike literal, this reader has no kind for bare words: text must be quoted, and a bare yes
    // or no is refused.
    if (t->quoted) return Value{t->text};
    const Number n = readNumber(t->text);
    if (n.kind == NumberKind::Int) return Value{n.i};
    if (n.kind == NumberKind::Float) return Value{n.f};
    fail("bad " + std::string(operand) + " " + shown(*t) +
         (n.kind == NumberKind::OutOfRange ? " (number out of range)"
                                           : " (expected an int, a float or a \"quoted string\")"));
    return std::nullopt;
}

std::optional<ClockTime> ScenarioOperandReader::clock(std::string_view operand) {
    const ScenarioToken* t = next(operand);
    if (!t) return std::nullopt;
    ClockTime time;
    // Quoted text is refused without being parsed. When readClock fails it may have filled part of
    // time, which is dropped by the return below.
    if (auto why = t->quoted ? std::optional<std::string>("expected YYYY-MM-DDTHH:MM:SS")
                             : readClock(t->text, time)) {
        fail("bad date-time " + shown(*t) + ": " + *why);
        return std::nullopt;
    }
    return time;
}

bool ScenarioOperandReader::finish() {
    // Names the first operand left over and no others. Call it after the last read, and before
    // errors() is looked at, since it may add a message.
    if (!missing_ && pos_ < operands_.size())
        fail("extra operand " + shown(operands_[pos_]) + " (usage: " + usage_ + ")");
    return errors_.empty();
}

}  // namespace haulroad::scenario
