/*
 * Turns a played session into a scenario script by watching the engine. The constructor hooks into
 * the frames and the journal; the first frame seen fixes the set-up, and from then on each frame's
 * input, the clicks made before it and the game's journal lines pile up in memory. finish unhooks,
 * adds the final store as the outcome to check, and writes the text in one go, so a session that
 * ends without it leaves no record.
 */
#include "present/SessionRecorder.h"

#include "app/PathResolver.h"
#include "game/GameSession.h"
#include "platform/engine/UiButton.h"
#include "platform/services/PrefsStore.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedSdks.h"
#include "present/ShotFolder.h"

namespace haulroad::present {
namespace sc = scenario;

std::string recordPathProblem(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    if (file.empty() || name.empty()) return "needs a file name ending in .scn";
    // A bare ".scn" is refused as well, since std::filesystem takes a name with only a leading dot
    // to have no extension. The match is exact, so ".SCN" fails.
    if (file.extension() != ".scn") return "names a file that does not end in .scn: " + file.string();
    for (char c : file.string()) {
        // Without the cast, bytes above 0x7f could be negative where char is signed, and names
        // with accented letters would be refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "holds a control character";
    }
    if (std::string why = ShotFolder::nameProblem(name); !why.empty())
        return "'" + name + "': the name " + why;
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    std::error_code ec;
    // This form sets `ec` instead of throwing, so a folder that cannot be looked at is reported as
    // not a folder.
    if (!std::filesystem::is_directory(folder, ec))
        return "names a file in " + folder.string() + ", which is not a folder";
    if (std::filesystem::is_directory(std::filesystem::symlink_status(file, ec)))
        return file.string() + " is a folder";
    return {};
}

namespace {

sc::ClockTime clockOf(const std::tm& t) {
    // std::tm counts years from 1900 and months from 0: a tm_year of 125 and a tm_mon of 0 become
    // year 2025, month 1.
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

sc::NetworkMode networkOf(Reachability r) {
    switch (r) {
        case Reachability::NotReachable:
            return sc::NetworkMode::None;
        case Reachability::CarrierData:
            return sc::NetworkMode::Carrier;
        case Reachability::LocalAreaNetwork:
            break;
    }
    return sc::NetworkMode::Lan;
}

sc::Ads adsOf(sc::AdSdk which, const SimAdSdk& sdk) {
    // A script says one of fill, nofill, noshow and skip; nofill stands whatever else is set.
    sc::Ads a;
    // Each flag is let through only if those before it leave room. With fill, showFails and
    // closedEarly all set, only fill and showFails are kept; without fill, both others are false.
    a.sdk = which;
    a.fill = sdk.fill();
    a.showFails = a.fill && sdk.showFails();
    a.closedEarly = a.fill && !a.showFails && sdk.closedEarly();
    return a;
}

std::vector<sc::SetPref> storeOf(const PrefsStore& prefs) {
    std::vector<sc::SetPref> out;
    for (const PrefsEntry& e : prefs.entries()) {
        sc::SetPref p{e.key, {}};
        std::visit([&p](const auto& v) { p.value = v; }, e.value);
        out.push_back(std::move(p));
    }
    return out;
}

sc::TouchInput::Phase phaseOf(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return sc::TouchInput::Phase::Began;
        case TouchPhase::Moved:
            return sc::TouchInput::Phase::Moved;
        case TouchPhase::Stationary:
            return sc::TouchInput::Phase::Stationary;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            break;
    }
    return sc::TouchInput::Phase::Ended;  // a touch the system took away ends there for a script
}

}  // namespace

// The engine holds this object's address and the echo captures it, so the recorder must stay where
// it is, and the session must outlive it unless finish has run.
SessionRecorder::SessionRecorder(game::GameSession& session, std::filesystem::path file, std::string storage,
                                 std::string settings)
    : session_(session), file_(std::move(file)) {
    setup_.storage = std::move(storage);
    setup_.settings = std::move(settings);
    Engine& engine = session_.engine();
    engine.setFrameWatch(this);
    // The journal of a played session keeps only its latest entries; the record keeps every game line.
    engine.journal().setEcho([this](const JournalEntry& e) {
        // Lines from before the first frame are left out.
        if (started_ && !finished_ && e.kind == "game") gameLines_.push_back(e.text);
    });
}

// After finish there is nothing to undo, and the engine is not touched again. Otherwise the hooks
// come off here, so the engine does not call a recorder that is gone.
SessionRecorder::~SessionRecorder() {
    if (!finished_) {
        session_.engine().setFrameWatch(nullptr);
        session_.engine().journal().setEcho({});
    }
}

void SessionRecorder::takeSetup(Engine& engine) {
    Services& services = engine.services();
    // The replay's clock is set to the second; the session's is set to the same second here, so
    // the two run on from one moment.
    Device& device = services.device;
    device.setClock(device.now());
    setup_.clock = clockOf(device.localTime());
    setup_.network = networkOf(device.reachability());
    setup_.store = storeOf(services.prefs);
    if (SimulatedSdks* sims = session_.simulated()) {
        setup_.ads = {adsOf(sc::AdSdk::First, sims->firstAds), adsOf(sc::AdSdk::Second, sims->secondAds),
                      adsOf(sc::AdSdk::Third, sims->thirdAds)};
    } else {
        // Without simulated networks, the record still names the three, each with the default
        // settings of sc::Ads.
        setup_.ads = {sc::Ads{sc::AdSdk::First}, sc::Ads{sc::AdSdk::Second}, sc::Ads{sc::AdSdk::Third}};
    }
}

void SessionRecorder::frameBegan(Engine& engine) {
    if (finished_) return;
    if (!started_) {
        // The first frame watched is the boot's: the store, clock and network as the game meets them.
        takeSetup(engine);
        started_ = true;
    }
    app::RecordedFrame f;
    // Clicks made since the last frame belong to the one now starting, ahead of the immediate-mode
    // presses added below. A vector that was moved from has no promised contents, so it is cleared
    // before reuse.
    f.before = std::move(between_);
    between_.clear();
    for (const std::string& label : engine.immediateUi().pendingPresses())
        f.before.push_back(sc::Press{label});
    const Input& in = engine.input();
    // Only axes away from zero are stored, so an axis missing from a frame was at rest.
    for (const auto& [name, value] : in.nonZeroAxes()) f.axes.push_back({name, value});
    for (const Touch& t : in.touches()) {
        f.touches.push_back(
            {t.fingerId, phaseOf(t.phase), t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y});
    }
    f.back = in.backThisFrame();
    frames_.push_back(std::move(f));
}

void SessionRecorder::buttonClicked(const UiButton& button) {
    // Clicks before the first frame come before the set-up is taken, so they are not kept.
    if (finished_ || !started_) return;
    // The path is worked out at the click, while the button is there to be resolved, and the
    // record needs only the path.
    const std::string text = app::PathResolver(session_.engine()).pathOf(button.object());
    auto parsed = sc::parseScenePath(text);
    if (auto* path = std::get_if<sc::ScenePath>(&parsed)) between_.push_back(sc::Click{std::move(*path)});
}

// A second call does nothing and returns an empty string, whatever the first returned.
std::string SessionRecorder::finish() {
    if (finished_) return {};
    Engine& engine = session_.engine();
    // The hooks come off before anything can return, so even a session without a frame leaves the
    // engine free.
    engine.setFrameWatch(nullptr);
    engine.journal().setEcho({});
    finished_ = true;
    if (!started_) return "the game never started: nothing to record in " + file_.string();
    // The store is read again here: setup_ has it as the game booted, the outcome as the session
    // left it.
    app::RecordOutcome outcome{gameLines_, storeOf(engine.services().prefs)};
    const std::string text = app::writeRecord(setup_, frames_, &outcome);
    const std::filesystem::path folder = file_.parent_path().empty() ? "." : file_.parent_path();
    // The path is split because ShotFolder takes the folder and the bare name apart; a name
    // without a folder goes to ".".
    return ShotFolder(folder).write(file_.filename().string(), text);
}

}  // namespace haulroad::present
