// Writes steps, paths and values back in script form, for messages and the --verbose narration.
#include <array>
#include <cstdio>

#include "app/Overloaded.h"
#include "app/Scenario.h"
#include "platform/services/NumberText.h"

namespace haulroad::scenario {

namespace {

std::string formatFloat(float f) {
    std::string s = shortestText(f);
    // Keep a float a float when it is read back: "2" would read as an int.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

// The switch names each flag and has no default, so a compiler that checks enum switches can point
// out a new flag without a word here.
std::string_view flagName(ExpectFlag::Flag f) {
    switch (f) {
        case ExpectFlag::Flag::Active:
            return "active";
        case ExpectFlag::Flag::Self:
            return "self";
        case ExpectFlag::Flag::Exists:
            return "exists";
        case ExpectFlag::Flag::Interactable:
            return "interactable";
        case ExpectFlag::Flag::Kinematic:
            return "kinematic";
    }
    // Reached only by a value outside the enumerators; the function still has to return something.
    return "active";
}

std::string yesNo(bool b) {
    return b ? "yes" : "no";
}
// Neither part is quoted or escaped, so the result is one token only while both are plain
// identifiers.
std::string member(const MemberName& m) {
    return m.type + "." + m.member;
}

/// A path operand; quoted when a name needs it, or when it would read as the `static` keyword.
std::string pathOperand(const ScenePath& p) {
    // The path is quoted as one token, not name by name: a search for Big Truck with the child
    // Wheel gives "~Big Truck/Wheel", quotes included.
    const std::string text = formatPath(p);
    return formatToken(text, text == "static");
}

}  // namespace

std::string formatToken(std::string_view text, bool quoted) {
    // Each test guards against a different misreading by the lexer: an empty token would vanish, a
    // leading # would start a comment, a blank would split the token and a quote inside a bare
    // token is an error. A # further in is harmless, so ~Truck/#2 stays bare, and so does a\b,
    // because bare tokens have no escapes.
    const bool bare = !quoted && !text.empty() && text.front() != '#' &&
                      text.find_first_of(" \t\"") == std::string_view::npos;
    if (bare) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        // These are the two escapes readQuoted accepts, so both must be written and no others may
        // be: a\b in forced quotes becomes "a\\b".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Segments are joined without a separator because Child and Index bring their own slash. Search
// Truck, Child Wheels and Index 2 give ~Truck/Wheels/#2.
std::string formatPath(const ScenePath& path) {
    std::string out;
    for (const PathSegment& s : path.segments) {
        switch (s.kind) {
            case PathSegment::Kind::Root:
                out += s.name;
                break;
            case PathSegment::Kind::Search:
                out += "~" + s.name;
                break;
            case PathSegment::Kind::Component:
                out += "@" + s.name;
                break;
            case PathSegment::Kind::ComponentField:
                out += "@" + s.name + "." + s.field;
                break;
            case PathSegment::Kind::Child:
                out += "/" + s.name;
                break;
            case PathSegment::Kind::Index:
                out += "/#" + std::to_string(s.index);
                break;
        }
    }
    return out;
}

// A string is quoted even when it could stand bare; otherwise the string 5 would come out the same
// as the int 5.
std::string formatValue(const Value& value) {
    return std::visit(
        Overloaded{[](std::int32_t i) { return std::to_string(i); }, [](float f) { return formatFloat(f); },
                   [](const std::string& s) { return formatToken(s, true); }},
        value);
}

std::string formatLiteral(const Literal& l) {
    // Strings go first because their text may be empty, which must come out as "", and because the
    // string yes must not turn into the bare bool yes.
    if (l.kind == Literal::Kind::String) return formatToken(l.text, true);
    // The token as written wins over the parsed number, so 1.50 is shown as 1.50 and not
    // shortened. The switch below serves literals that were built without a text.
    if (!l.text.empty()) return l.text;
    switch (l.kind) {
        case Literal::Kind::Int:
            return std::to_string(l.intValue);
        case Literal::Kind::Float:
            return formatFloat(l.floatValue);
        case Literal::Kind::Bool:
            return yesNo(l.boolValue);
        default:
            // Only a word with an empty text gets here, and it comes out as a pair of quotes.
            return formatToken(l.text);
    }
}

// Fields are padded with zeros to a fixed width, as in 2024-02-09T07:05:00.
std::string formatClock(const ClockTime& t) {
    std::array<char, 64> buf{};
    std::snprintf(buf.data(), buf.size(), "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buf.data();
}

// Each step type has its own lambda and there is no catch-all, so a type added to Action does not
// compile until it is handled here. std::visit needs one return type, which is why fixed words are
// wrapped in std::string.
std::string formatStep(const Action& action) {
    // Both tables are indexed by the enum value, so their order must follow NetworkMode and AdSdk.
    static constexpr std::string_view kNetwork[] = {"none", "carrier", "lan"};
    static constexpr std::string_view kSdk[] = {"first", "second", "third"};
    return std::visit(
        Overloaded{
            [](const SetPref& s) {
                // Indexed by the variant's alternative, so the order must be that of Value: a
                // float has index 1.
                static constexpr std::string_view kType[] = {"int", "float", "string"};
                return "pref " + formatToken(s.key) + " " + std::string(kType[s.value.index()]) + " " +
                       formatValue(s.value);
            },
            [](const DeletePref& s) { return "pref " + formatToken(s.key) + " delete"; },
            [](const Network& s) { return "network " + std::string(kNetwork[static_cast<int>(s.mode)]); },
            [](const Clock& s) { return "clock " + formatClock(s.time); },
            [](const Ads& s) {
                // The order of the tests matters: fill is true by default and also holds for skip
                // and noshow, so testing it first would hide both.
                return "ads " + std::string(kSdk[static_cast<int>(s.sdk)]) +
                       (s.closedEarly ? " skip"
                        : s.showFails ? " noshow"
                        : s.fill      ? " fill"
                                      : " nofill");
            },
            [](const AndroidRefuse& s) { return "android refuse " + formatToken(s.call); },
            [](const Boot&) { return std::string("boot"); },
            [](const Frames& s) { return "frames " + std::to_string(s.count); },
            [](const Seconds& s) { return "seconds " + formatFloat(s.seconds); },
            [](const UntilScene& s) {
                // The timeout is written even when it is the default, so a step that left it out
                // shows 10.0.
                return "until-scene " + formatToken(s.scene) + " " + formatFloat(s.timeout);
            },
            [](const Load& s) { return "load " + formatToken(s.scene); },
            [](const UntilJournal& s) {
                return "until-journal " + s.kind + " " + formatToken(s.text, true) + " " +
                       formatFloat(s.timeout);
            },
            [](const OpenLevel& s) {
                // Free play has no level number, so it returns before one is added.
                if (s.mode == OpenLevel::Mode::Free) return std::string("level free");
                return std::string(s.mode == OpenLevel::Mode::Summer ? "level summer " : "level winter ") +
                       std::to_string(s.number);
            },
            [](const UntilLoad& s) {
                return "until-load " + formatToken(s.scene) + " " + formatFloat(s.timeout);
            },
            [](const Call& s) {
                // Without an argument the line ends after the operation; an empty string argument
                // still shows as "", so the two differ.
                return "call " + pathOperand(s.target) + " " + member(s.operation) +
                       (s.argument ? " " + formatValue(*s.argument) : std::string());
            },
            [](const Press& s) { return "press " + formatToken(s.label); },
            [](const Click& s) { return "click " + pathOperand(s.target); },
            [](const SetField& s) {
                return "set " + pathOperand(s.target) + " " + member(s.field) + " " + formatLiteral(s.value);
            },
            [](const SetStatic& s) { return "set static " + member(s.field) + " " + formatLiteral(s.value); },
            [](const Enter& s) { return "enter " + pathOperand(s.body) + " " + pathOperand(s.trigger); },
            [](const Leave& s) { return "leave " + pathOperand(s.body) + " " + pathOperand(s.trigger); },
            [](const Collide& s) { return "collide " + pathOperand(s.body) + " " + pathOperand(s.other); },
            [](const TouchInput& s) {
                std::string line = "touch " + std::to_string(s.finger) + " " +
                                   std::string(kTouchPhases[static_cast<int>(s.phase)]) + " " +
                                   formatFloat(s.x) + " " + formatFloat(s.y);
                // The movement is a pair: it is left out only when both parts are zero, and a move
                // of 0 by 3 adds 0.0 3.0.
                if (s.dx != 0.0f || s.dy != 0.0f) line += " " + formatFloat(s.dx) + " " + formatFloat(s.dy);
                return line;
            },
            [](const AxisInput& s) { return "axis " + formatToken(s.name) + " " + formatFloat(s.value); },
            [](const HoldAxes& s) {
                // Axis names may hold blanks, so each goes through formatToken: hold 1.5 "Mouse X"
                // 0.5 Vertical 1.0.
                std::string line = "hold " + formatFloat(s.seconds);
                for (const AxisInput& a : s.axes)
                    line += " " + formatToken(a.name) + " " + formatFloat(a.value);
                return line;
            },
            [](const Back&) { return std::string("back"); },
            [](const JournalClear&) { return std::string("journal clear"); },
            [](const Dump& s) { return s.target ? "dump " + pathOperand(*s.target) : std::string("dump"); },
            [](const ExpectScene& s) { return "expect scene " + formatToken(s.scene); },
            [](const ExpectFlag& s) {
                return "expect " + std::string(flagName(s.flag)) + " " + pathOperand(s.target) + " " +
                       yesNo(s.expected);
            },
            [](const ExpectText& s) {
                return "expect text " + pathOperand(s.target) + " " + formatToken(s.text, true);
            },
            [](const ExpectEnabled& s) {
                return "expect enabled " + pathOperand(s.target) + " " + s.type + " " + yesNo(s.expected);
            },
            [](const ExpectField& s) {
                return "expect field " + pathOperand(s.target) + " " + member(s.field) + " " +
                       formatLiteral(s.value);
            },
            [](const ExpectStatic& s) {
                return "expect static " + member(s.field) + " " + formatLiteral(s.value);
            },
            [](const ExpectPref& s) {
                // The bare word absent stands for a missing value; a string literal with that text
                // is quoted by formatLiteral, which keeps them apart.
                return "expect pref " + formatToken(s.key) + " " +
                       (s.value ? formatLiteral(*s.value) : "absent");
            },
            [](const ExpectTimescale& s) { return "expect timescale " + formatFloat(s.scale); },
            [](const ExpectSplat& s) {
                return "expect splat " + pathOperand(s.target) + " " + std::to_string(s.i) + " " +
                       std::to_string(s.j) + " " + std::to_string(s.layer) + " " + formatFloat(s.value);
            },
            [](const ExpectJournal& s) {
                // An empty text, which matches any entry of the kind, is written as "".
                return std::string(s.present ? "expect journal " : "expect no-journal ") + s.kind + " " +
                       formatToken(s.text, true);
            },
            [](const ExpectButton& s) {
                std::string line = std::string(s.present ? "expect button " : "expect no-button ") +
                                   formatToken(s.label, true);
                // Place and size are added as four numbers or not at all.
                if (s.rect)
                    for (float v : *s.rect) line += " " + formatFloat(v);
                return line;
            },
            [](const ExpectPosition& s) {
                // The tolerance is always written, so the default shows as 0.01.
                return "expect position " + pathOperand(s.target) + " " + formatFloat(s.x) + " " +
                       formatFloat(s.y) + " " + formatFloat(s.z) + " " + formatFloat(s.tolerance);
            },
            [](const ExpectNear& s) {
                return "expect near " + pathOperand(s.target) + " " + pathOperand(s.other) + " " +
                       formatFloat(s.distance);
            },
            [](const ExpectOrder& s) {
                std::string line = "expect order " + s.kind;
                // Texts keep their order, since the order is what the step checks.
                for (const std::string& t : s.texts) line += " " + formatToken(t, true);
                return line;
            },
        },
        action);
}

}  // namespace haulroad::scenario
