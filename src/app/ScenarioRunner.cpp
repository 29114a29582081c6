// The steps that set up the device, run frames and act on the game. The `expect` steps are in
// ExpectationChecker.
#include "app/ScenarioRunner.h"

#include <cmath>
#include <ctime>

#include "app/ContactPlacement.h"
#include "app/LevelOpener.h"
#include "app/MemberNames.h"
#include "app/Overloaded.h"
#include "app/StateDump.h"
#include "platform/engine/Collider.h"
#include "platform/engine/ImmediateUi.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/TimeDue.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/UiButton.h"
#include "platform/services/ClosestMatch.h"
#include "platform/services/SimulatedSdks.h"

namespace haulroad::app {
namespace {

namespace sc = scenario;

// The step's name as written ("click", "expect field"), to lead the messages of steps that fail.
std::string stepName(const sc::Action& action) {
    // Takes the first word of the formatted step, or the first two after "expect": "expect field
    // A.b 3" gives "expect field". A step of a single word has no space, so end is npos and the
    // whole line is returned.
    const std::string line = sc::formatStep(action);
    std::size_t end = line.find(' ');
    if (line.compare(0, end, "expect") == 0 && end != std::string::npos) end = line.find(' ', end + 1);
    return line.substr(0, end);
}

// Carries a script value over to the engine's own Value type, keeping whichever alternative it
// holds.
Value engineValue(const sc::Value& v) {
    return std::visit([](const auto& x) { return Value(x); }, v);
}

// The first collider on the object itself that is (or is not) a trigger volume.
Collider* colliderOf(SceneObject& o, bool trigger) {
    // Returns null when there is no collider of the wanted sort; contact turns that into a
    // message.
    for (Collider* c : o.components<Collider>()) {
        if (c->isTrigger() == trigger) return c;
    }
    return nullptr;
}

// Waiting for a scene the game does not have can only time out; the message says so.
std::string unknownScene(const Engine& engine, const std::string& scene) {
    // Empty for a scene that exists, so the caller can append the result to its message without a
    // test.
    if (engine.hasScene(scene)) return {};
    return "; there is no scene named " + sc::formatToken(scene) + didYouMean(scene, engine.sceneNames());
}

// std::tm counts years from 1900 and months from 0, so 2024-03-05 becomes tm_year 124 and tm_mon
// 2. mktime reads the fields as local time and returns -1 when it cannot represent them, which the
// clock step checks.
std::time_t localTime(const sc::ClockTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_isdst = -1;  // whatever daylight saving says for that date
    return std::mktime(&tm);
}

// A refused value as the script wrote it. A range error already ends in ", got VALUE" as the
// engine prints the number; the script's spelling takes its place rather than repeating it.
std::string asWritten(const std::string& err, const sc::Literal& value) {
    // Takes the last ", got " in case the text before it holds one too. "must be at most 10, got
    // 12.5000" for a script value of 12.5 becomes "must be at most 10, got 12.5". Errors without
    // both marks get the value added in brackets.
    const std::size_t got = err.rfind(", got ");
    if (got != std::string::npos && err.find("must be") != std::string::npos)
        return err.substr(0, got) + ", got " + sc::formatLiteral(value);
    return err + " (" + sc::formatLiteral(value) + ")";
}

}  // namespace

// targets_ and literals_ are built from paths_, and checker_ from those two. C++ initialises
// members in the order the class declares them, whatever the order of this list, so keep the
// declarations in the same order.
ScenarioRunner::ScenarioRunner(GameSession& session, std::string scriptName, std::ostream& out)
    : session_(session),
      scriptName_(std::move(scriptName)),
      out_(out),
      paths_(session.engine()),
      targets_(paths_),
      literals_(paths_),
      checker_(session, targets_, literals_) {}

// Runs the steps in order and stops at the first failure. An empty string from a step means
// success; any other text is the reason, and gets the script name and line in front. stepsRun
// leaves out the step that failed.
RunResult ScenarioRunner::run(const std::vector<sc::Step>& steps) {
    RunResult result;
    for (const sc::Step& step : steps) {
        // The observer is told before the step runs, so it also hears of the step that goes on to
        // fail.
        if (observer_) observer_(step);
        std::string failure = runStep(step.action);
        if (!failure.empty()) {
            result.ok = false;
            result.failedLine = step.line;
            result.message = scriptName_ + ":" + std::to_string(step.line) + ": " + failure;
            return result;
        }
        ++result.stepsRun;
    }
    return result;
}

// Puts the entries saved by the journal-clearing steps ahead of the live ones, which keeps them in
// the order they were written. The result is a copy and does not follow later changes.
std::vector<JournalEntry> ScenarioRunner::history() const {
    std::vector<JournalEntry> all = cleared_;
    const auto& now = session_.engine().journal().entries();
    all.insert(all.end(), now.begin(), now.end());
    return all;
}

std::string ScenarioRunner::runFramesUntil(double unscaledSeconds) {
    Engine& engine = session_.engine();
    // With the engine's slack, so that 0.5 s is 30 frames and not 31 after rounding.
    const double end = engine.unscaledTime() + unscaledSeconds;
    while (!hasReached(engine.unscaledTime(), end)) engine.runFrame();
    return {};
}

// Runs frames until a new journal entry of the given kind appears or the timeout passes. With
// whole set, the text must be equal; otherwise it is enough that the entry contains it. `what` is
// used only to word the failure.
std::string ScenarioRunner::waitForEntry(const std::string& kind, const std::string& text, float timeout,
                                         const std::string& what, bool whole) {
    Engine& engine = session_.engine();
    const Journal& journal = engine.journal();
    auto matches = [&](const JournalEntry& e) {
        return e.kind == kind && (whole ? e.text == text : e.text.find(text) != std::string::npos);
    };
    // Only entries added from now on count: one already there is what happened before the wait.
    std::size_t seen = journal.entries().size();
    const double end = engine.unscaledTime() + timeout;
    for (;;) {
        const auto& entries = journal.entries();
        if (entries.size() < seen) seen = 0;  // the game or a step emptied the journal
        // The search comes before the check of the deadline, so an entry written in the very last
        // frame still counts.
        for (std::size_t i = seen; i < entries.size(); ++i) {
            if (matches(entries[i])) return {};
        }
        seen = entries.size();
        if (hasReached(engine.unscaledTime(), end)) break;
        engine.runFrame();
    }
    std::string why = "expected " + what + " within " + sc::formatValue(sc::Value{timeout}) + " s, got none";
    // The wait has failed by now, so a match found here is an old one. Searching from the back
    // gives the latest, and its frame tells the script's author that the wait began too late.
    const auto& entries = journal.entries();
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        if (!matches(*e)) continue;
        why += " (the latest came before this step, at frame " + std::to_string(e->frame) + ")";
        break;
    }
    return why;
}

// Moves the body to where the contact should occur, then runs frames until the physics world
// reports it. Nothing is called on the objects directly: the hook has to come from the world
// itself, or the step fails.
std::string ScenarioRunner::contact(const std::string& step, const sc::ScenePath& bodyPath,
                                    const sc::ScenePath& otherPath, PhysicsWorld::ContactKind kind) {
    auto body = targets_.object(bodyPath);
    if (!body.target) return step + ": " + body.error;
    auto other = targets_.object(otherPath);
    if (!other.target) return step + ": " + other.error;
    // Entering and leaving need a trigger volume on the other object, a collision needs a solid
    // collider. The wrong sort is reported at once, before anything is moved.
    const bool wantTrigger = kind != PhysicsWorld::ContactKind::CollisionBegan;
    Collider* volume = colliderOf(*other.target, wantTrigger);
    const std::string otherText = sc::formatToken(sc::formatPath(otherPath));
    const std::string bodyText = sc::formatToken(sc::formatPath(bodyPath));
    if (!volume)
        return step + ": " + otherText + " has no " + (wantTrigger ? "trigger" : "solid") + " Collider";

    PhysicsWorld& physics = session_.engine().physics();
    bool placed = false;
    // Each kind has its own placement: inside the volume, outside it, or up against it. They
    // return false when the body could not be placed.
    switch (kind) {
        case PhysicsWorld::ContactKind::TriggerEntered:
            placed = ContactPlacement::placeInside(session_.engine(), *body.target, *volume);
            break;
        case PhysicsWorld::ContactKind::TriggerExited:
            placed = ContactPlacement::placeOutside(session_.engine(), *body.target, *volume);
            break;
        case PhysicsWorld::ContactKind::CollisionBegan:
            placed = ContactPlacement::placeAgainst(session_.engine(), *body.target, *volume);
            break;
    }
    if (!placed) {
        return step + ": could not move " + bodyText +
               (kind == PhysicsWorld::ContactKind::TriggerExited ? " out of " : " against ") + otherText +
               " (does it carry a Collider?)";
    }

    // The world tells us of each delivery before any hook runs, so a hook that switches its own
    // object off cannot hide the contact from us.
    auto within = [](const SceneObject* o, const SceneObject* root) {
        for (; o; o = o->parent()) {
            if (o == root) return true;
        }
        return false;
    };
    bool seen = false;
    const SceneObject* bodyObject = body.target;
    const SceneObject* otherObject = other.target;
    // Must be set before the first frame runs, or an early contact would be missed. Contacts of
    // other kinds and between other objects are ignored.
    physics.setContactObserver([&](PhysicsWorld::ContactKind k, const Collider& self, const Collider& with) {
        if (k != kind) return;
        // Either side may be reported as self, so the pair is tested both ways round.
        bool pair = (within(&self.object(), bodyObject) && within(&with.object(), otherObject)) ||
                    (within(&self.object(), otherObject) && within(&with.object(), bodyObject));
        seen = seen || pair;
    });
    // Stops after the frame in which the contact was seen, and after kContactFrames frames at the
    // latest.
    for (int i = 0; i < kContactFrames && !seen; ++i) session_.engine().runFrame();
    // The observer refers to local variables of this function, so it has to be taken off before
    // any return below; a later frame would otherwise write to a dead variable.
    physics.setContactObserver({});
    if (seen) return {};
    // Indexed by the value of kind, so the order here must follow the declaration of ContactKind.
    static constexpr const char* kHook[] = {"trigger entered", "trigger exited", "collision began"};
    return "expected a " + std::string(kHook[static_cast<int>(kind)]) + " hook between " + bodyText +
           " and " + otherText + " within " + std::to_string(kContactFrames) + " frames, got none";
}

// Carries out one step and returns an empty string on success or the reason for failure. The
// overload is picked by the type of the action; types without one of their own go to the generic
// overload at the end, which hands them to the checker.
std::string ScenarioRunner::runStep(const sc::Action& action) {
    Services& services = session_.services();
    Engine& engine = session_.engine();
    const std::string name = stepName(action);
    // Puts the step's name before a reason but leaves an empty one empty, so the result of a
    // helper can be passed through without a test for success.
    auto fail = [&](const std::string& why) { return why.empty() ? why : name + ": " + why; };

    return std::visit(
        Overloaded{
            [&](const sc::SetPref& s) -> std::string {
                // The type of the value in the script selects the setter, so 1 is stored as an int
                // and 1.0 as a float.
                std::visit(Overloaded{[&](std::int32_t i) { services.prefs.setInt(s.key, i); },
                                      [&](float f) { services.prefs.setFloat(s.key, f); },
                                      [&](const std::string& t) { services.prefs.setString(s.key, t); }},
                           s.value);
                // The entry is read back after the write, so the baseline holds what the store
                // lists and not what the script asked for. If the key is not listed, now stays
                // empty and the key leaves the baseline.
                std::optional<PrefsEntry> now;
                for (const PrefsEntry& e : services.prefs.entries()) {
                    if (e.key == s.key) now = e;
                }
                setBaseline(s.key, now);
                return {};
            },
            [&](const sc::DeletePref& s) -> std::string {
                services.prefs.deleteKey(s.key);
                // A key the script deletes must not stay in the baseline either; an empty entry
                // removes it.
                setBaseline(s.key, std::nullopt);
                return {};
            },
            [&](const sc::Network& s) -> std::string {
                // Indexed by the value of the script's mode, so the order must match the
                // declaration of that enum.
                static constexpr Reachability kModes[] = {
                    Reachability::NotReachable, Reachability::CarrierData, Reachability::LocalAreaNetwork};
                services.device.setReachability(kModes[static_cast<int>(s.mode)]);
                return {};
            },
            [&](const sc::Clock& s) -> std::string {
                const std::time_t t = localTime(s.time);
                if (t == static_cast<std::time_t>(-1))
                    return fail("the local time " + sc::formatClock(s.time) + " cannot be set");
                services.device.setClock(t);
                return {};
            },
            [&](const sc::Ads& s) -> std::string {
                // A session without simulated SDKs gives null here, and the step fails with a
                // message before anything is dereferenced.
                SimulatedSdks* simulated = session_.simulated();
                if (!simulated) return fail("the ad networks of this session are not simulated");
                SimulatedSdks& sims = *simulated;
                // The position in this array is the value of s.sdk, so the order must match that
                // enum. All three settings are then written to the one SDK chosen, replacing what
                // an earlier step set.
                SimAdSdk* sdks[] = {&sims.firstAds, &sims.secondAds, &sims.thirdAds};
                SimAdSdk* sdk = sdks[static_cast<int>(s.sdk)];
                sdk->setFill(s.fill);
                sdk->setShowFails(s.showFails);
                sdk->setClosedEarly(s.closedEarly);
                return {};
            },
            [&](const sc::AndroidRefuse& s) -> std::string {
                SimulatedSdks* simulated = session_.simulated();
                if (!simulated) return fail("the Android runtime of this session is not simulated");
                simulated->android.refuse(s.call);
                return {};
            },
            [&](const sc::Boot&) { return fail(session_.boot()); },
            [&](const sc::Frames& s) -> std::string {
                engine.runFrames(s.count);
                return {};
            },
            [&](const sc::Seconds& s) { return runFramesUntil(s.seconds); },
            [&](const sc::UntilScene& s) -> std::string {
                const double end = engine.unscaledTime() + s.timeout;
                // The scene is checked before any frame is run, so the step succeeds at once if
                // the scene is already active. To wait for a fresh load of the same scene, the
                // script needs the step that waits for a load.
                while (engine.activeSceneName() != s.scene) {
                    if (hasReached(engine.unscaledTime(), end)) {
                        return "expected scene " + sc::formatToken(s.scene) + " within " +
                               sc::formatValue(sc::Value{s.timeout}) + " s, got " +
                               (engine.activeSceneName().empty()
                                    ? std::string("no scene")
                                    : sc::formatToken(engine.activeSceneName())) +
                               unknownScene(engine, s.scene);
                    }
                    engine.runFrame();
                }
                return {};
            },
            [&](const sc::UntilJournal& s) -> std::string {
                // Matches part of the text: waiting for "coin" is satisfied by a new entry "coin
                // collected" of the same kind.
                return fail(
                    waitForEntry(s.kind, s.text, s.timeout,
                                 "a " + s.kind + " entry containing " + sc::formatToken(s.text, true)));
            },
            [&](const sc::OpenLevel& s) -> std::string {
                // Summer and Winter are named and any other mode becomes Free, so a mode added to
                // the script language needs a branch here.
                const LevelChoice level{s.mode == sc::OpenLevel::Mode::Summer   ? LevelChoice::Mode::Summer
                                        : s.mode == sc::OpenLevel::Mode::Winter ? LevelChoice::Mode::Winter
                                                                                : LevelChoice::Mode::Free,
                                        s.number};
                return fail(openLevel(session_, level));
            },
            [&](const sc::UntilLoad& s) -> std::string {
                // An unknown scene fails straight away and does not use up the timeout.
                if (!engine.hasScene(s.scene))
                    return fail("there is no scene named " + sc::formatToken(s.scene) +
                                didYouMean(s.scene, engine.sceneNames()));
                // Asks for the whole text, as a partial match would take "active Level10" for a
                // load of Level1. Only entries written from now on count, so the scene being
                // active already is not enough.
                return fail(waitForEntry("scene", "active " + s.scene, s.timeout,
                                         "the next load of " + sc::formatToken(s.scene), true));
            },
            [&](const sc::Load& s) -> std::string {
                // Checked before the load is asked for, so that a misspelt name gives a message
                // with a suggestion.
                if (!engine.hasScene(s.scene))
                    return fail("there is no scene named " + sc::formatToken(s.scene) +
                                didYouMean(s.scene, engine.sceneNames()));
                engine.loadScene(s.scene);
                engine.runFrame();  // the swap happens at the start of a frame
                return {};
            },
            [&](const sc::Call& s) -> std::string {
                // Finds the component by the type named in the script, then makes sure the type
                // has the operation, so that each mistake gets its own message before anything is
                // invoked.
                auto c = targets_.component(s.target, s.operation.type);
                if (!c.target) return fail(c.error);
                if (!c.target->type().operation(s.operation.member))
                    return fail(noOperation(c.target->type(), s.operation.member));
                // Without an argument in the script, a default Value is passed.
                const std::string err = c.target->type().invoke(
                    *c.target, s.operation.member, s.argument ? engineValue(*s.argument) : Value{});
                // The argument is added to the message only when there was one and the call
                // failed; a success stays an empty string.
                return fail(err.empty() || !s.argument ? err
                                                       : err + " (" + sc::formatValue(*s.argument) + ")");
            },
            [&](const sc::Press& s) -> std::string {
                // A press reaches the next pass only, so it must name a button that is on screen now.
                ImmediateUi& ui = engine.immediateUi();
                if (!ui.drewLast(s.label)) {
                    // Gathers the labels twice: quoted and joined for the message, and plain for
                    // the suggestion of a near one.
                    std::string drawn;
                    std::vector<std::string> labels;
                    for (const ImmediateButton& b : ui.lastPass()) {
                        drawn += (drawn.empty() ? "" : ", ") + sc::formatToken(b.label, true);
                        labels.push_back(b.label);
                    }
                    return fail("the last immediate-mode pass drew no button " +
                                sc::formatToken(s.label, true) +
                                " (drawn: " + (drawn.empty() ? std::string("none") : drawn) + ")" +
                                didYouMean(s.label, labels));
                }
                // This only queues the press. The step runs no frame itself, so a later step has
                // to run one before the press can have an effect.
                ui.pressNext(s.label);
                return {};
            },
            [&](const sc::Click& s) -> std::string {
                // Looks for a UiButton on the target; the engine then decides whether it can be
                // clicked, and its reason, if any, becomes the message of the step.
                auto button = targets_.component<UiButton>(s.target);
                if (!button.target) return fail(button.error);
                return fail(engine.clickButton(*button.target));
            },
            [&](const sc::SetField& s) -> std::string {
                auto c = targets_.component(s.target, s.field.type);
                if (!c.target) return fail(c.error);
                // Looked up by name first, so an unknown field is told apart from a value that
                // does not suit it.
                const FieldInfo* f = c.target->type().field(s.field.member);
                if (!f) return fail(noField(c.target->type(), s.field.member));
                // The conversion is given the field's present value along with the literal. It
                // returns either a Value or a string with the reason, so the string has to be
                // ruled out before std::get<Value> below.
                auto v = literals_.toValue(s.value, f->get(*c.target));
                if (auto* why = std::get_if<std::string>(&v)) return fail(*why);
                const std::string err =
                    c.target->type().setField(*c.target, s.field.member, std::get<Value>(v));
                // The type can still refuse a converted value, for example one outside its range;
                // asWritten then shows it as the script spelt it.
                return fail(err.empty() ? err : asWritten(err, s.value));
            },
            [&](const sc::SetStatic& s) -> std::string {
                // A static field belongs to no object, so the class is looked up by name in the
                // global registry and no scene path is involved.
                const TypeInfo* type = TypeRegistry::global().find(s.field.type);
                if (!type) return fail(noClass(s.field.type));
                const StaticInfo* st = type->staticField(s.field.member);
                if (!st) return fail(noStatic(*type, s.field.member));
                auto v = literals_.toValue(s.value, st->get());
                if (auto* why = std::get_if<std::string>(&v)) return fail(*why);
                std::string err = st->set(std::get<Value>(v));
                // No object is named in this step, so Type.member is put before the reason to show
                // which field refused the value.
                return fail(
                    err.empty() ? err : s.field.type + "." + s.field.member + " " + asWritten(err, s.value));
            },
            [&](const sc::Enter& s) {
                // The three contact steps differ only in the kind they ask for, and that kind
                // decides both the placement and the sort of collider needed.
                return contact(name, s.body, s.trigger, PhysicsWorld::ContactKind::TriggerEntered);
            },
            [&](const sc::Leave& s) {
                return contact(name, s.body, s.trigger, PhysicsWorld::ContactKind::TriggerExited);
            },
            [&](const sc::Collide& s) {
                return contact(name, s.body, s.other, PhysicsWorld::ContactKind::CollisionBegan);
            },
            [&](const sc::TouchInput& s) -> std::string {
                // Indexed by the value of the script's phase, so the order must match that enum.
                static constexpr TouchPhase kPhases[] = {TouchPhase::Began, TouchPhase::Moved,
                                                         TouchPhase::Stationary, TouchPhase::Ended};
                // Refuses a second touch for the same finger before the next frame. A drag
                // therefore needs a frame between its lines, while several fingers can be queued
                // for one frame.
                if (engine.input().hasQueuedTouch(s.finger))
                    return fail("finger " + std::to_string(s.finger) +
                                " already has a touch for the next frame (one line per finger)");
                engine.input().queueTouch(
                    Touch{s.finger, kPhases[static_cast<int>(s.phase)], Vec2{s.x, s.y}, Vec2{s.dx, s.dy}});
                return {};
            },
            [&](const sc::AxisInput& s) -> std::string {
                // Queues the value without running a frame; the next step that runs one makes it
                // count.
                engine.input().queueAxis(s.name, s.value);
                return {};
            },
            [&](const sc::HoldAxes& s) -> std::string {
                const double end = engine.unscaledTime() + s.seconds - 1e-9;  // as `seconds` counts
                while (engine.unscaledTime() < end) {
                    // The axes are queued again before each frame that is run, so the input lasts
                    // for the whole span and not for the first frame alone.
                    for (const sc::AxisInput& a : s.axes) engine.input().queueAxis(a.name, a.value);
                    engine.runFrame();
                }
                return {};
            },
            [&](const sc::Back&) -> std::string {
                engine.input().raiseBack();
                return {};
            },
            [&](const sc::JournalClear&) -> std::string {
                // entries refers to the live journal, so the copy has to be made before the clear.
                // history() puts the saved part back in front, and the clearing hides nothing from
                // it.
                const auto& entries = engine.journal().entries();
                cleared_.insert(cleared_.end(), entries.begin(), entries.end());
                engine.journal().clear();
                return {};
            },
            [&](const sc::Dump& s) -> std::string {
                StateDump dump(engine, engine.journal(), &services.prefs, paths_);
                // Without a target the whole state is printed, otherwise the one object. A target
                // that cannot be found fails the step and prints nothing.
                if (!s.target) {
                    out_ << StateDump::text(dump.state()) << '\n';
                    return {};
                }
                auto o = targets_.object(*s.target);
                if (!o.target) return fail(o.error);
                out_ << StateDump::text(dump.object(*o.target)) << '\n';
                return {};
            },
            [&](const auto& expectation) { return checker_.check(expectation); },
        },
        action);
}

// Any entry for the key is removed before the new one is added, so the baseline holds a key once
// at most. With an empty entry only the removal takes place.
void ScenarioRunner::setBaseline(const std::string& key, std::optional<PrefsEntry> entry) {
    std::erase_if(baseline_, [&](const PrefsEntry& e) { return e.key == key; });
    if (entry) baseline_.push_back(std::move(*entry));
}

}  // namespace haulroad::app
