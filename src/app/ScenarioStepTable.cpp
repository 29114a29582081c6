// The steps of the scenario language, one table entry each, with the parsers of their operands.
#include "app/ScenarioStepTable.h"

#include <array>
#include <type_traits>

namespace haulroad::scenario {

namespace {

using Reader = ScenarioOperandReader;
using Parsed = std::optional<Action>;

// The type is read before the value because it decides which reader takes VALUE, or whether there
// is a VALUE at all. KEY is not tested until the end, so a bad KEY does not keep the later
// operands from being read.
Parsed parsePref(Reader& r) {
    const auto key = r.key("KEY");
    // choice() gives the position of the matched word in this list, so the comparisons with 0, 1
    // and 3 below depend on the order of the four words.
    const auto kind = r.choice("TYPE", {"int", "float", "string", "delete"});
    if (!kind) {
        // Without a type it is unknown whether a VALUE should follow, so the remaining operands
        // are dropped instead of being read against a guess.
        r.discardRest();
        return std::nullopt;
    }
    if (kind == 3u) {
        // The usage line in the table names both forms; once the type is known it is narrowed to
        // the form in use, here and again below.
        r.setUsage("pref KEY delete");
        if (key) return DeletePref{*key};
        return std::nullopt;
    }
    r.setUsage("pref KEY int|float|string VALUE");
    std::optional<Value> value;
    // The reader chosen here settles the type that the Value holds: `pref K int 5` goes through
    // integer() and `pref K float 5` through real(). The last branch is `string`, position 2, the
    // only one left once 0, 1 and 3 are handled.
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
    // All three operands are read before the test, so a failed one does not stop the reading of
    // those after it. The result is built by position, so T must declare its members in the order
    // target, field, value.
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

// Looks at the first operand without consuming it to choose the form. Only the bare word selects
// the static form: `set "static" T.f 1` is read as a path, so quoting lets a script name an object
// called static.
Parsed parseSet(Reader& r) {
    const ScenarioToken* first = r.peek();
    if (first && !first->quoted && first->text == "static") {
        r.setUsage("set static Type.field VALUE");
        // Consumes the word that was only peeked at, so that parseStatic starts at Type.field;
        // without this, `static` itself would be read as the member.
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
    // The operand's label follows the step: OTHER for Collide, TRIGGER for Enter and Leave.
    const auto other = r.path(std::is_same_v<T, Collide> ? "OTHER" : "TRIGGER");
    if (body && other) return T{*body, *other};
    return std::nullopt;
}

/// Steps of the form `STEP PATH yes|no`.
template <ExpectFlag::Flag F>
Parsed parseFlag(Reader& r) {
    // F is fixed by the table entry and stored in the result, so the yes|no checks on a path share
    // this parser and the one struct ExpectFlag.
    const auto target = r.path("PATH");
    const auto expected = r.yesNo();
    if (target && expected) return ExpectFlag{F, *target, *expected};
    return std::nullopt;
}

// Serves `expect journal` with Present true and `expect no-journal` with Present false. Both take
// the same operands, and that flag alone tells their results apart.
template <bool Present>
Parsed parseJournal(Reader& r) {
    const auto kind = r.choice("KIND", kJournalKinds);
    const auto text = r.text("TEXT");
    // The position found by choice() is turned back into its word through the same list, and
    // copied into a string that the action owns.
    if (kind && text) return ExpectJournal{std::string(kJournalKinds[*kind]), *text, Present};
    return std::nullopt;
}

// Entries hold plain function pointers, so the lambdas can capture nothing and must get all they
// need from the reader. A parser returns nullopt when an operand it needs was not read. `expect`
// has no entry here: its checks are in kChecks.
constexpr std::array kSteps = std::to_array<StepSyntax>({
    {"pref", "pref KEY int|float|string VALUE, or pref KEY delete", parsePref},
    {"network", "network none|carrier|lan",
     [](Reader& r) -> Parsed {
         // The word's position is cast straight to NetworkMode, so this list must keep the order
         // of that enum: none is 0, carrier 1, lan 2.
         if (auto m = r.choice("MODE", {"none", "carrier", "lan"}))
             return Network{static_cast<NetworkMode>(*m)};
         return std::nullopt;
     }},
    {"clock", "clock YYYY-MM-DDTHH:MM:SS",
     [](Reader& r) -> Parsed {
         if (auto t = r.clock("DATE-TIME")) return Clock{*t};
         return std::nullopt;
     }},
    {"ads", "ads first|second|third fill|nofill|noshow|skip",
     [](Reader& r) -> Parsed {
         const auto sdk = r.choice("SDK", {"first", "second", "third"});
         const auto fill = r.choice("FILL", {"fill", "nofill", "noshow", "skip"});
         // The three flags come from the position of the fill word: `fill` gives true, false,
         // false; `nofill` false, false, false; `noshow` true, true, false; `skip` true, false,
         // true. So `noshow` and `skip` still count as filled. The SDK words must keep the order
         // of AdSdk.
         if (sdk && fill) return Ads{static_cast<AdSdk>(*sdk), *fill != 1, *fill == 2, *fill == 3};
         return std::nullopt;
     }},
    {"android", "android refuse CALL",
     [](Reader& r) -> Parsed {
         // `refuse` is the one word accepted, so it is checked and consumed but not stored in the
         // action.
         const auto action = r.choice("ACTION", {"refuse"});
         const auto call = r.text("CALL");
         if (action && call) return AndroidRefuse{*call};
         return std::nullopt;
     }},
    {"boot", "boot", [](Reader&) -> Parsed { return Boot{}; }},
    {"frames", "frames N",
     [](Reader& r) -> Parsed {
         if (auto n = r.frameSpan("N")) return Frames{*n};
         return std::nullopt;
     }},
    {"seconds", "seconds S",
     [](Reader& r) -> Parsed {
         if (auto s = r.timeSpan("S")) return Seconds{*s};
         return std::nullopt;
     }},
    {"until-scene", "until-scene NAME [S]",
     [](Reader& r) -> Parsed {
         const auto scene = r.text("NAME");
         // A missing S takes the default declared in UntilScene. An S that is present but
         // unreadable leaves this empty and rejects the step, so a typing error never turns into
         // the default wait. atEnd() is meaningful only after NAME has been read.
         const auto timeout = r.atEnd() ? std::optional<float>(UntilScene{}.timeout) : r.timeSpan("S");
         if (scene && timeout) return UntilScene{*scene, *timeout};
         return std::nullopt;
     }},
    {"load", "load NAME",
     [](Reader& r) -> Parsed {
         if (auto scene = r.text("NAME")) return Load{*scene};
         return std::nullopt;
     }},
    {"until-journal", "until-journal KIND \"TEXT\" [S]",
     [](Reader& r) -> Parsed {
         const auto kind = r.choice("KIND", kJournalKinds);
         const auto text = r.text("TEXT");
         const auto timeout = r.atEnd() ? std::optional<float>(UntilJournal{}.timeout) : r.timeSpan("S");
         if (kind && text && timeout) return UntilJournal{std::string(kJournalKinds[*kind]), *text, *timeout};
         return std::nullopt;
     }},
    {"level", "level summer|winter N, or level free",
     [](Reader& r) -> Parsed {
         const auto mode = r.choice("MODE", {"summer", "winter", "free"});
         if (!mode) {
             // The mode decides whether N is expected, so without it the rest of the line cannot
             // be judged.
             r.discardRest();
             return std::nullopt;
         }
         if (*mode == 2u) {
             r.setUsage("level free");
             // Free mode has no level number; 0 fills the member and cannot be confused with a
             // real N, which starts at 1.
             return OpenLevel{OpenLevel::Mode::Free, 0};
         }
         r.setUsage("level summer|winter N");
         const auto n = r.count("N");
         if (!n) return std::nullopt;
         // A number that was read but is out of range, as in `level summer 0`, gets its message
         // here, pushed straight onto the reader's errors.
         if (*n < 1) {
             r.errors().push_back("level: N must be 1 or more, got " + std::to_string(*n));
             return std::nullopt;
         }
         return OpenLevel{*mode == 0u ? OpenLevel::Mode::Summer : OpenLevel::Mode::Winter, *n};
     }},
    {"until-load", "until-load NAME [S]",
     [](Reader& r) -> Parsed {
         const auto scene = r.text("NAME");
         const auto timeout = r.atEnd() ? std::optional<float>(UntilLoad{}.timeout) : r.timeSpan("S");
         if (scene && timeout) return UntilLoad{*scene, *timeout};
         return std::nullopt;
     }},
    {"call", "call PATH Type.Operation [ARG]",
     [](Reader& r) -> Parsed {
         const auto target = r.path("PATH");
         const auto op = r.member("Type.Operation");
         std::optional<Value> arg;
         // An absent ARG leaves arg empty, which is a valid call without argument. The early
         // return below keeps an unreadable ARG from passing for that case.
         if (!r.atEnd()) {
             arg = r.argument("ARG");
             if (!arg) return std::nullopt;
         }
         if (target && op) return Call{*target, *op, arg};
         return std::nullopt;
     }},
    {"press", "press LABEL",
     [](Reader& r) -> Parsed {
         if (auto label = r.text("LABEL")) return Press{*label};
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
         // The deltas start as 0 rather than empty, so the test below passes when they are left
         // out. Once anything follows Y, both are read and both must succeed.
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
    {"hold", "hold S NAME VALUE [NAME VALUE ...]",
     [](Reader& r) -> Parsed {
         const auto seconds = r.timeSpan("S");
         if (!seconds) {
             r.discardRest();  // the pairs after a bad duration would only add noise
             return std::nullopt;
         }
         HoldAxes hold{*seconds, {}};
         // The loop body runs before the end is tested, so at least one pair is required. `hold 2
         // A 1 B 0.5` yields two axes held for 2 seconds.
         do {
             const auto name = r.text("NAME");
             const auto value = r.real("VALUE");
             if (!name || !value) return std::nullopt;
             hold.axes.push_back({*name, *value});
         } while (!r.atEnd());
         return hold;
     }},
    {"back", "back", [](Reader&) -> Parsed { return Back{}; }},
    {"journal", "journal clear",
     [](Reader& r) -> Parsed {
         if (r.choice("ACTION", {"clear"})) return JournalClear{};
         return std::nullopt;
     }},
    {"dump", "dump [PATH]",
     [](Reader& r) -> Parsed {
         // The end must be tested first: a bare `dump` is valid, and reading a path there would
         // fail.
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
         // Only the unquoted word means that the key must not exist, which is passed on as an
         // empty expectation. A literal of another kind with the same text is compared as a value.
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
    {"button", "expect button LABEL [X Y W H]",
     [](Reader& r) -> Parsed {
         const auto label = r.text("LABEL");
         if (!label) return std::nullopt;
         // A label alone asks for the button's presence and leaves the rectangle empty. If
         // anything follows, all four numbers are required.
         if (r.atEnd()) return ExpectButton{*label, std::nullopt, true};
         const auto x = r.real("X");
         const auto y = r.real("Y");
         const auto w = r.real("W");
         const auto h = r.real("H");
         if (x && y && w && h) return ExpectButton{*label, std::array<float, 4>{*x, *y, *w, *h}, true};
         return std::nullopt;
     }},
    {"no-button", "expect no-button LABEL",
     [](Reader& r) -> Parsed {
         // Shares ExpectButton with `button`; the final false turns the check into one for
         // absence, and no rectangle can be given.
         if (auto label = r.text("LABEL")) return ExpectButton{*label, std::nullopt, false};
         return std::nullopt;
     }},
    {"order", "expect order KIND \"TEXT\" \"TEXT\" ...",
     [](Reader& r) -> Parsed {
         const auto kind = r.choice("KIND", kJournalKinds);
         std::vector<std::string> texts;
         bool ok = true;
         // Reading goes on after a bad TEXT so that the later ones are still examined. `ok` stays
         // false once one has failed, which keeps a list with a gap from being accepted as a
         // shorter order.
         do {
             auto t = r.text("TEXT");
             ok = ok && t.has_value();
             if (t) texts.push_back(*t);
         } while (!r.atEnd());
         if (kind && ok) return ExpectOrder{std::string(kJournalKinds[*kind]), std::move(texts)};
         return std::nullopt;
     }},
    {"position", "expect position PATH X Y Z [TOL]",
     [](Reader& r) -> Parsed {
         const auto target = r.path("PATH");
         const auto x = r.real("X");
         const auto y = r.real("Y");
         const auto z = r.real("Z");
         // The tolerance is optional in the same way as the timeouts: the struct's default when
         // absent, rejection when unreadable.
         const auto tolerance = r.atEnd() ? std::optional<float>(ExpectPosition{}.tolerance) : r.amount("TOL");
         if (target && x && y && z && tolerance) return ExpectPosition{*target, *x, *y, *z, *tolerance};
         return std::nullopt;
     }},
    {"near", "expect near PATH OTHER DIST",
     [](Reader& r) -> Parsed {
         const auto target = r.path("PATH");
         const auto other = r.path("OTHER");
         const auto distance = r.amount("DIST");
         if (target && other && distance) return ExpectNear{*target, *other, *distance};
         return std::nullopt;
     }},
});

}  // namespace

// The span refers to an array with static storage, so callers may keep it, and the string views in
// it, for the whole run.
std::span<const StepSyntax> stepTable() {
    return kSteps;
}

std::span<const StepSyntax> checkTable() {
    return kChecks;
}

}  // namespace haulroad::scenario
