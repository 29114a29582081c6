// Parser and formatter of the scenario language: the table of steps, path syntax, and the way
// steps are written back for messages.
#include "app/Scenario.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <type_traits>

#include "app/ScenarioLexer.h"
#include "app/ScenarioOperandReader.h"

namespace haulroad::scenario {

namespace {

using Reader = ScenarioOperandReader;
using Parsed = std::optional<Action>;

// One row of a step table. `parse` is a plain function pointer, so the lambdas in the tables must
// not capture; what they need has to come through the Reader.
struct StepSyntax {
    std::string_view name;
    std::string_view usage;
    Parsed (*parse)(Reader&);
};

// The type decides what may follow, so the usage text is narrowed once it is known. Key and type
// are both read before either is tested, and a bad key still lets the value be read.
Parsed parsePref(Reader& r) {
    const auto key = r.text("KEY");
    const auto kind = r.choice("TYPE", {"int", "float", "string", "delete"});
    if (!kind) {
        // Without a known type there is no telling how the value should be read, so the remaining
        // operands are dropped.
        r.discardRest();
        return std::nullopt;
    }
    // `kind` is the position in the list given to choice(): 0 int, 1 float, 2 string, 3 delete.
    // Reordering that list means changing the numbers compared here and below.
    if (kind == 3u) {
        r.setUsage("pref KEY delete");
        if (key) return DeletePref{*key};
        return std::nullopt;
    }
    r.setUsage("pref KEY int|float|string VALUE");
    std::optional<Value> value;
    if (kind == 0u) {
        if (auto i = r.integer("VALUE")) value = *i;
    } else if (kind == 1u) {
        if (auto f = r.real("VALUE")) value = *f;
    } else if (auto s = r.text("VALUE")) {
        value = std::move(*s);
    }
    if (key && value) return SetPref{*key, std::move(*value)};
    return std::nullopt;
}

/// `PATH Type.field VALUE`, shared by `set` and `expect field`.
template <class T>
Parsed parseField(Reader& r) {
    // The three operands are read before any result is tested, so a bad path does not keep the
    // field and the value from being read in the same run.
    const auto target = r.path("PATH");
    const auto field = r.member("Type.field");
    const auto value = r.literal("VALUE");
    if (target && field && value) return T{*target, *field, *value};
    return std::nullopt;
}

/// `Type.field VALUE`, shared by `set static` and `expect static`.
template <class T>
Parsed parseStatic(Reader& r) {
    const auto field = r.member("Type.field");
    const auto value = r.literal("VALUE");
    if (field && value) return T{*field, *value};
    return std::nullopt;
}

// Looks at the first operand without taking it to tell the two forms apart. Only a bare `static`
// is the keyword; a quoted "static" is read as the path of an object with that name, which is why
// pathOperand quotes it.
Parsed parseSet(Reader& r) {
    const ScenarioToken* first = r.peek();
    if (first && !first->quoted && first->text == "static") {
        r.setUsage("set static Type.field VALUE");
        // Takes the keyword off the operands so that parseStatic starts at Type.field. The result
        // is not needed, as peek() has shown what it is.
        r.text("static");
        return parseStatic<SetStatic>(r);
    }
    r.setUsage("set PATH Type.field VALUE");
    return parseField<SetField>(r);
}

/// `BODY TRIGGER` or `BODY OTHER`: two bodies that touch.
template <class T>
Parsed parseContact(Reader& r) {
    const auto body = r.path("BODY");
    // Only the operand's name in messages depends on T; the body comes first in all three steps.
    const auto other = r.path(std::is_same_v<T, Collide> ? "OTHER" : "TRIGGER");
    if (body && other) return T{*body, *other};
    return std::nullopt;
}

/// Steps of the form `STEP PATH yes|no`.
template <ExpectFlag::Flag F>
Parsed parseFlag(Reader& r) {
    // The flag is a template argument, so each flag check gets its own function of the type the
    // table needs, and the flag ends up in the action it builds.
    const auto target = r.path("PATH");
    const auto expected = r.yesNo();
    if (target && expected) return ExpectFlag{F, *target, *expected};
    return std::nullopt;
}

// `Present` is true for `expect journal` and false for `expect no-journal`. The operands are the
// same, and the runner of the action tells them apart by the stored flag.
template <bool Present>
Parsed parseJournal(Reader& r) {
    const auto kind = r.choice("KIND", kJournalKinds);
    const auto text = r.text("TEXT");
    if (kind && text) return ExpectJournal{std::string(kJournalKinds[*kind]), *text, Present};
    return std::nullopt;
}

// The order must follow TouchInput::Phase: the parser casts a position in this list to the enum,
// and formatStep casts the enum back to a position.
constexpr std::string_view kTouchPhases[] = {"began", "moved", "stationary", "ended"};

// Rows are looked up from top to bottom by their first field, so a name may occur only once.
// `expect` has no row here because parseLine handles it before the search and goes to kChecks.
constexpr std::array kSteps = std::to_array<StepSyntax>({
    {"pref", "pref KEY int|float|string VALUE, or pref KEY delete", parsePref},
    {"network", "network none|carrier|lan",
     [](Reader& r) -> Parsed {
         // The position of the word becomes the enum value, so the list must keep the order of
         // NetworkMode. kNetwork in formatStep relies on the same order.
         if (auto m = r.choice("MODE", {"none", "carrier", "lan"}))
             return Network{static_cast<NetworkMode>(*m)};
         return std::nullopt;
     }},
    {"clock", "clock YYYY-MM-DDTHH:MM:SS",
     [](Reader& r) -> Parsed {
         if (auto t = r.clock("DATE-TIME")) return Clock{*t};
         return std::nullopt;
     }},
    {"ads", "ads first|second|third fill|nofill",
     [](Reader& r) -> Parsed {
         const auto sdk = r.choice("SDK", {"first", "second", "third"});
         const auto fill = r.choice("FILL", {"fill", "nofill"});
         // Position 0 is "fill", so the comparison gives true for "fill" and false for "nofill".
         // The SDK's position is cast to AdSdk and must match its order.
         if (sdk && fill) return Ads{static_cast<AdSdk>(*sdk), *fill == 0};
         return std::nullopt;
     }},
    {"boot", "boot", [](Reader&) -> Parsed { return Boot{}; }},
    {"frames", "frames N",
     [](Reader& r) -> Parsed {
         if (auto n = r.count("N")) return Frames{*n};
         return std::nullopt;
     }},
    {"seconds", "seconds S",
     [](Reader& r) -> Parsed {
         if (auto s = r.amount("S")) return Seconds{*s};
         return std::nullopt;
     }},
    {"until-scene", "until-scene NAME [S]",
     [](Reader& r) -> Parsed {
         const auto scene = r.text("NAME");
         // When nothing follows the name, the timeout is the one UntilScene starts with, so the
         // default is kept in one place. A timeout that is given but cannot be read leaves this
         // empty and the step is refused.
         const auto timeout = r.atEnd() ? std::optional<float>(UntilScene{}.timeout) : r.amount("S");
         if (scene && timeout) return UntilScene{*scene, *timeout};
         return std::nullopt;
     }},
    {"load", "load NAME",
     [](Reader& r) -> Parsed {
         if (auto scene = r.text("NAME")) return Load{*scene};
         return std::nullopt;
     }},
    {"call", "call PATH Type.Operation [ARG]",
     [](Reader& r) -> Parsed {
         const auto target = r.path("PATH");
         const auto op = r.member("Type.Operation");
         std::optional<Value> arg;
         if (!r.atEnd()) {
             arg = r.argument("ARG");
             // Returning here keeps a bad argument apart from a missing one. Both leave `arg`
             // empty, and going on would turn the bad one into a call without an argument.
             if (!arg) return std::nullopt;
         }
         if (target && op) return Call{*target, *op, arg};
         return std::nullopt;
     }},
    {"click", "click PATH",
     [](Reader& r) -> Parsed {
         if (auto target = r.path("PATH")) return Click{*target};
         return std::nullopt;
     }},
    {"set", "set PATH Type.field VALUE, or set static Type.field VALUE", parseSet},
    {"enter", "enter BODY TRIGGER", parseContact<Enter>},
    {"leave", "leave BODY TRIGGER", parseContact<Leave>},
    {"collide", "collide BODY OTHER", parseContact<Collide>},
    {"touch", "touch ID began|moved|stationary|ended X Y [DX DY]",
     [](Reader& r) -> Parsed {
         const auto finger = r.count("ID");
         const auto phase = r.choice("PHASE", kTouchPhases);
         const auto x = r.real("X");
         const auto y = r.real("Y");
         // The movement starts at zero for the short form: `touch 0 began 10 20` gives dx and dy
         // of 0. Once something follows Y, both are read and both must succeed, so DX cannot be
         // given alone.
         std::optional<float> dx = 0.0f, dy = 0.0f;
         if (!r.atEnd()) {
             dx = r.real("DX");
             dy = r.real("DY");
         }
         if (finger && phase && x && y && dx && dy)
             return TouchInput{*finger, static_cast<TouchInput::Phase>(*phase), *x, *y, *dx, *dy};
         return std::nullopt;
     }},
    {"axis", "axis NAME VALUE",
     [](Reader& r) -> Parsed {
         const auto name = r.text("NAME");
         const auto value = r.real("VALUE");
         if (name && value) return AxisInput{*name, *value};
         return std::nullopt;
     }},
    {"journal", "journal clear",
     [](Reader& r) -> Parsed {
         if (r.choice("ACTION", {"clear"})) return JournalClear{};
         return std::nullopt;
     }},
    {"dump", "dump [PATH]",
     [](Reader& r) -> Parsed {
         // No operand is a valid form of its own and leaves the target unset, which formatStep
         // writes back as plain `dump`.
         if (r.atEnd()) return Dump{};
         if (auto target = r.path("PATH")) return Dump{*target};
         return std::nullopt;
     }},
});

/// The checks of `expect`, named by its first operand.
constexpr std::array kChecks = std::to_array<StepSyntax>({
    {"scene", "expect scene NAME",
     [](Reader& r) -> Parsed {
         if (auto scene = r.text("NAME")) return ExpectScene{*scene};
         return std::nullopt;
     }},
    {"active", "expect active PATH yes|no", parseFlag<ExpectFlag::Flag::Active>},
    {"self", "expect self PATH yes|no", parseFlag<ExpectFlag::Flag::Self>},
    {"exists", "expect exists PATH yes|no", parseFlag<ExpectFlag::Flag::Exists>},
    {"text", "expect text PATH \"TEXT\"",
     [](Reader& r) -> Parsed {
         const auto target = r.path("PATH");
         const auto text = r.text("TEXT");
         if (target && text) return ExpectText{*target, *text};
         return std::nullopt;
     }},
    {"interactable", "expect interactable PATH yes|no", parseFlag<ExpectFlag::Flag::Interactable>},
    {"enabled", "expect enabled PATH Type yes|no",
     [](Reader& r) -> Parsed {
         const auto target = r.path("PATH");
         const auto type = r.typeName("Type");
         const auto expected = r.yesNo();
         if (target && type && expected) return ExpectEnabled{*target, *type, *expected};
         return std::nullopt;
     }},
    {"field", "expect field PATH Type.field VALUE", parseField<ExpectField>},
    {"static", "expect static Type.field VALUE", parseStatic<ExpectStatic>},
    {"pref", "expect pref KEY VALUE, or expect pref KEY absent",
     [](Reader& r) -> Parsed {
         const auto key = r.text("KEY");
         const auto value = r.literal("VALUE");
         if (!key || !value) return std::nullopt;
         // Only a bare word `absent` asks for the key to be missing, stored as an empty value. A
         // literal of another kind with the same text is an expected value like the rest.
         if (value->kind == Literal::Kind::Word && value->text == "absent")
             return ExpectPref{*key, std::nullopt};
         return ExpectPref{*key, *value};
     }},
    {"timescale", "expect timescale VALUE",
     [](Reader& r) -> Parsed {
         if (auto scale = r.amount("VALUE")) return ExpectTimescale{*scale};
         return std::nullopt;
     }},
    {"kinematic", "expect kinematic PATH yes|no", parseFlag<ExpectFlag::Flag::Kinematic>},
    {"splat", "expect splat PATH I J LAYER VALUE",
     [](Reader& r) -> Parsed {
         const auto target = r.path("PATH");
         const auto i = r.count("I");
         const auto j = r.count("J");
         const auto layer = r.count("LAYER");
         const auto value = r.real("VALUE");
         if (target && i && j && layer && value) return ExpectSplat{*target, *i, *j, *layer, *value};
         return std::nullopt;
     }},
    {"journal", "expect journal KIND \"TEXT\"", parseJournal<true>},
    {"no-journal", "expect no-journal KIND \"TEXT\"", parseJournal<false>},
});

// Gives a pointer into the table, or null when no row matches. A quoted token does not match even
// if its text is a step name, so `"boot"` in quotes is an unknown step.
template <std::size_t N>
const StepSyntax* find(const std::array<StepSyntax, N>& table, const ScenarioToken& name) {
    if (name.quoted) return nullptr;
    for (const StepSyntax& s : table)
        if (s.name == name.text) return &s;
    return nullptr;
}

// Joins the names in table order for messages, so a new row shows up in them by itself: "scene,
// active, self, ...".
template <std::size_t N>
std::string names(const std::array<StepSyntax, N>& table) {
    std::string out;
    for (const StepSyntax& s : table) out += (out.empty() ? "" : ", ") + std::string(s.name);
    return out;
}

/// Reads the operands of `syntax`; `name` is how messages call the step.
Parsed runStep(const StepSyntax& syntax, std::vector<ScenarioToken> operands, std::string name,
               std::vector<std::string>& errors) {
    // The Reader takes over the operands and collects the problems met while `parse` reads them,
    // which is why the parse functions return an empty result without a message of their own.
    Reader r(std::move(operands), std::move(name), std::string(syntax.usage));
    Parsed action = syntax.parse(r);
    // finish() has the last word: an action that was built is still dropped when it returns false.
    // The messages are then copied out, since the Reader ends with this call.
    if (r.finish()) return action;
    errors.insert(errors.end(), r.errors().begin(), r.errors().end());
    return std::nullopt;
}

/// Parses the tokens of one non-blank line; appends its problems to `errors`.
Parsed parseLine(std::vector<ScenarioToken> tokens, std::vector<std::string>& errors) {
    // `tokens` must not be empty, because the first one is read at once; parseScenario checks
    // that. For `expect` the second token picks the row, so two tokens come off instead of one.
    if (!tokens[0].quoted && tokens[0].text == "expect") {
        if (tokens.size() < 2) {
            errors.push_back("expect: missing CHECK (one of " + names(kChecks) + ")");
            return std::nullopt;
        }
        const StepSyntax* check = find(kChecks, tokens[1]);
        if (!check) {
            errors.push_back("expect: unknown check '" + formatToken(tokens[1].text, tokens[1].quoted) +
                             "' (one of " + names(kChecks) + ")");
            return std::nullopt;
        }
        // `check` points into kChecks and not into `tokens`, so it stays valid when the two
        // leading tokens are erased.
        tokens.erase(tokens.begin(), tokens.begin() + 2);
        return runStep(*check, std::move(tokens), "expect " + std::string(check->name), errors);
    }
    const StepSyntax* step = find(kSteps, tokens[0]);
    if (!step) {
        errors.push_back("unknown step '" + formatToken(tokens[0].text, tokens[0].quoted) + "'");
        return std::nullopt;
    }
    // What is left are the operands alone; the step's name goes along separately for the messages.
    tokens.erase(tokens.begin());
    return runStep(*step, std::move(tokens), std::string(step->name), errors);
}

// to_chars gives the shortest text that reads back as the same float and does not depend on the
// locale. So 0.1 gives "0.1", 2 gives "2.0", and 1e+20 is left alone because of its "e".
std::string formatFloat(float f) {
    std::array<char, 32> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), f);
    std::string s = ec == std::errc{} ? std::string(buf.data(), end) : std::string("0");
    // Keep a float a float when it is read back: "2" would read as an int.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

// Puts the call operators of several lambdas into one overload set, so that std::visit picks one
// by the type held. A variant type that no lambda accepts is a compile error, so a new Action must
// be given its text in formatStep.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

// These words must equal the names of the flag checks in kChecks, or a step written back could not
// be read again. The switch has no default, so a compiler can warn about a flag left out.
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
    return "active";
}

std::string yesNo(bool b) {
    return b ? "yes" : "no";
}
std::string member(const MemberName& m) {
    return m.type + "." + m.member;
}

/// A path operand; quoted when a name needs it, or when it would read as the `static` keyword.
std::string pathOperand(const ScenePath& p) {
    const std::string text = formatPath(p);
    return formatToken(text, text == "static");
}

}  // namespace

// Compares ASCII ranges directly, so the result does not change with the locale. A digit may not
// come first: "_x1" passes, "1x" and an empty name do not.
bool isIdentifier(std::string_view name) {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (name.empty() || !letter(name.front())) return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// Cuts the token at each '/' and returns either the path or a message saying what is wrong with
// the first bad part. "Canvas/#2/Text" gives Root Canvas, Index 2, Child Text; "@Hud.panel/Icon"
// gives ComponentField Hud with field panel, then Child Icon.
std::variant<ScenePath, std::string> parseScenePath(std::string_view token) {
    ScenePath path;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = token.find('/', start);
        const std::string_view seg =
            token.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // True only until the first segment is stored. '@' and '~' have a meaning only there;
        // further on, "~x" is simply the name of a child.
        const bool first = path.segments.empty();
        PathSegment s;
        // Must come before the tests below, which read the first character. It catches an empty
        // token and "/A" as the first segment, and "A//B" and "A/" as later ones.
        if (seg.empty()) {
            if (first) return std::string("a path starts with a root object name, @Type or ~Name");
            return std::string("empty name after '/'");
        }
        if (first && seg.front() == '@') {
            const std::string_view spec = seg.substr(1);
            // Splits at the first dot. In "@Hud.a.b" the field would be "a.b", which isIdentifier
            // refuses because of the second dot.
            const std::size_t dot = spec.find('.');
            s.kind = dot == std::string_view::npos ? PathSegment::Kind::Component
                                                   : PathSegment::Kind::ComponentField;
            s.name = spec.substr(0, dot);
            if (!isIdentifier(s.name)) return "bad class name '" + s.name + "' after @";
            if (dot != std::string_view::npos) {
                s.field = spec.substr(dot + 1);
                if (!isIdentifier(s.field)) return "bad field name '" + s.field + "' after @" + s.name + ".";
            }
        } else if (first && seg.front() == '~') {
            s.kind = PathSegment::Kind::Search;
            s.name = seg.substr(1);
            if (s.name.empty()) return std::string("missing object name after ~");
        } else if (seg.front() == '#') {
            if (first) return std::string("a path cannot start with a child index #k");
            const std::string_view digits = seg.substr(1);
            const char* end = digits.data() + digits.size();
            auto [p, ec] = std::from_chars(digits.data(), end, s.index);
            // from_chars stops quietly at the first character it cannot use, so `p != end` is
            // needed to refuse "#2x". The other tests refuse a lone "#", a minus sign such as
            // "#-1", and a number too large for the index.
            if (digits.empty() || digits.front() == '-' || p != end || ec != std::errc{})
                return "bad child index '" + std::string(seg) + "' (expected #k, k a whole number 0 or more)";
            s.kind = PathSegment::Kind::Index;
        } else {
            s.kind = first ? PathSegment::Kind::Root : PathSegment::Kind::Child;
            s.name = seg;
        }
        path.segments.push_back(std::move(s));
        // Only a segment with no slash behind it ends the loop. After a trailing slash it goes
        // round once more and meets the empty segment, which is an error.
        if (slash == std::string_view::npos) return path;
        start = slash + 1;
    }
}

// Leaves a token bare when it can be and quotes it otherwise: empty text, a leading '#', or a
// space, tab or quote inside. `quoted` forces quotes. A bare token is copied unchanged,
// backslashes included.
std::string formatToken(std::string_view text, bool quoted) {
    const bool bare = !quoted && !text.empty() && text.front() != '#' &&
                      text.find_first_of(" \t\"") == std::string_view::npos;
    if (bare) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        // The backslash needs escaping as well as the quote; otherwise one at the end of the text
        // would join up with the closing quote. The text say "hi" becomes "say \"hi\"" with its
        // outer quotes.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The reverse of parseScenePath. Only Child and Index write a slash, because the parser gives the
// other kinds to the first segment alone: Root Canvas followed by Index 2 becomes "Canvas/#2".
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

// Strings are quoted even when they need not be, so that the text 5 is not taken for the number 5
// when the line is read again.
std::string formatValue(const Value& value) {
    return std::visit(
        Overloaded{[](std::int32_t i) { return std::to_string(i); }, [](float f) { return formatFloat(f); },
                   [](const std::string& s) { return formatToken(s, true); }},
        value);
}

std::string formatLiteral(const Literal& l) {
    // Must come before the next line, which returns the text bare: a string literal "12" would
    // otherwise be written as the number 12.
    if (l.kind == Literal::Kind::String) return formatToken(l.text, true);
    // The script's own spelling is kept where there is one, so 1.50 is not turned into 1.5. The
    // switch below serves literals that carry a value but no text.
    if (!l.text.empty()) return l.text;
    switch (l.kind) {
        case Literal::Kind::Int:
            return std::to_string(l.intValue);
        case Literal::Kind::Float:
            return formatFloat(l.floatValue);
        case Literal::Kind::Bool:
            return yesNo(l.boolValue);
        default:
            return formatToken(l.text);
    }
}

// Pads with zeros to the fixed form that the `clock` step shows in its usage: 5 March 2024,
// 7:08:09 becomes "2024-03-05T07:08:09".
std::string formatClock(const ClockTime& t) {
    std::array<char, 64> buf{};
    std::snprintf(buf.data(), buf.size(), "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buf.data();
}

// Writes an action in the syntax of kSteps and kChecks, as a normal form and not the line as
// typed: spacing is evened out and defaults may be spelled out. A change to a step's operands has
// to be made here too.
std::string formatStep(const Action& action) {
    static constexpr std::string_view kNetwork[] = {"none", "carrier", "lan"};
    static constexpr std::string_view kSdk[] = {"first", "second", "third"};
    return std::visit(
        Overloaded{
            [](const SetPref& s) {
                // Indexed by the type the value holds, so the words must keep the order of the
                // alternatives in Value.
                static constexpr std::string_view kType[] = {"int", "float", "string"};
                return "pref " + formatToken(s.key) + " " + std::string(kType[s.value.index()]) + " " +
                       formatValue(s.value);
            },
            [](const DeletePref& s) { return "pref " + formatToken(s.key) + " delete"; },
            [](const Network& s) { return "network " + std::string(kNetwork[static_cast<int>(s.mode)]); },
            [](const Clock& s) { return "clock " + formatClock(s.time); },
            [](const Ads& s) {
                return "ads " + std::string(kSdk[static_cast<int>(s.sdk)]) + (s.fill ? " fill" : " nofill");
            },
            [](const Boot&) { return std::string("boot"); },
            [](const Frames& s) { return "frames " + std::to_string(s.count); },
            [](const Seconds& s) { return "seconds " + formatFloat(s.seconds); },
            [](const UntilScene& s) {
                // The timeout is written even if the script left it out, so the message shows how
                // long the step really waits.
                return "until-scene " + formatToken(s.scene) + " " + formatFloat(s.timeout);
            },
            [](const Load& s) { return "load " + formatToken(s.scene); },
            [](const Call& s) {
                return "call " + pathOperand(s.target) + " " + member(s.operation) +
                       (s.argument ? " " + formatValue(*s.argument) : std::string());
            },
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
                // The movement is left out only when both parts are zero, which the parser reads
                // back as zeros. With dx 0 and dy 5 both are written, "0.0 5.0", since DY cannot
                // stand alone.
                if (s.dx != 0.0f || s.dy != 0.0f) line += " " + formatFloat(s.dx) + " " + formatFloat(s.dy);
                return line;
            },
            [](const AxisInput& s) { return "axis " + formatToken(s.name) + " " + formatFloat(s.value); },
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
                // `absent` is written without quotes, because the parser takes it as the
                // missing-key form only when it is a bare word.
                return "expect pref " + formatToken(s.key) + " " +
                       (s.value ? formatLiteral(*s.value) : "absent");
            },
            [](const ExpectTimescale& s) { return "expect timescale " + formatFloat(s.scale); },
            [](const ExpectSplat& s) {
                return "expect splat " + pathOperand(s.target) + " " + std::to_string(s.i) + " " +
                       std::to_string(s.j) + " " + std::to_string(s.layer) + " " + formatFloat(s.value);
            },
            [](const ExpectJournal& s) {
                return std::string(s.present ? "expect journal " : "expect no-journal ") + s.kind + " " +
                       formatToken(s.text, true);
            },
        },
        action);
}

// Goes on after a bad line, so one run reports the problems of the whole script. The result holds
// either steps or errors, not both; an empty script gives neither.
ParsedScenario parseScenario(std::string_view text, std::string_view scriptName) {
    ParsedScenario out;
    // A byte-order mark is harmless to a UTF-8 reader; drop it rather than call it an unknown step.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int line = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::string_view raw =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // At the last line `start` moves to the end of the text and the loop stops. A final
        // newline does the same, so it does not add an empty line.
        start = nl == std::string_view::npos ? text.size() : nl + 1;
        // Counted before the line is looked at, so blank lines count too and the first line is 1,
        // as an editor shows it.
        ++line;

        std::vector<std::string> problems;
        ScenarioLexer lexer(raw);
        Parsed action;
        // A line that cannot be split into tokens is reported with the lexer's message alone and
        // is not parsed. One without tokens gives neither a problem nor a step.
        if (!lexer.ok()) {
            problems.push_back(lexer.error());
        } else if (!lexer.tokens().empty()) {
            action = parseLine(lexer.tokens(), problems);
        }
        for (std::string& p : problems) {
            std::string where = std::string(scriptName) + ":" + std::to_string(line) + ": ";
            // Keeps the bare message next to the one with its place in front, such as "demo:7:
            // unknown step 'bot'", so a caller can use either.
            out.errors.push_back({line, p, where + p});
        }
        if (action) out.steps.push_back({line, std::move(*action)});
    }
    // One error anywhere empties the steps, so a script is not run in part with its bad lines
    // skipped.
    if (!out.errors.empty()) out.steps.clear();
    return out;
}

}  // namespace haulroad::scenario
