/*
 * Drives the game one frame at a time over two scene trees: the current scene, which a load
 * replaces, and the persistent set, which a swap leaves alone. Loads, starts and destruction are
 * only recorded when asked for; runFrame carries them out at set points of the frame. A load
 * passes from pendingLoad_ through buildPending into built_, and swapScene makes it current.
 * Per-frame hooks run from sorted lists that relist keeps up to date and runHook walks, the two
 * agreeing through each list's change counter.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/BackBinding.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/TimeDue.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/UiButton.h"
#include "platform/services/Services.h"

namespace haulroad {
// Both scenes exist and are live from the start, so createObject and the tree walks work before
// any scene is loaded.
Engine::Engine()
    : current_(std::make_unique<Scene>()),
      persistent_(std::make_unique<Scene>()),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      presentation_(std::make_unique<NullPresentation>()) {
    current_->live = true;
    persistent_->live = true;
    persistent_->persistent = true;
    persistent_->name = "(persistent)";
    journal_.setClock([this] { return Journal::Stamp{frame_, time_}; });
}

Engine::~Engine() {
    presentation_->stop(*this);  // while every object it may show still exists
    // The services may already be gone, so no hook runs now; objects are simply dropped.
    shuttingDown_ = true;
    // Works on a copy of the root list, so the loop holds each root and stays valid even if
    // destroyNow changes the scene's own list. The null check is for built_, which is empty unless
    // a background load waits for its swap.
    auto destroyAll = [](Scene* s) {
        if (!s) return;
        s->tearingDown = true;
        auto roots = s->roots;
        for (auto& r : roots) r->destroyNow();
    };
    destroyAll(built_.get());
    destroyAll(current_.get());
    destroyAll(persistent_.get());
}

// Registering a name a second time replaces its builder.
void Engine::registerScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

// Only records the request; the current scene stays until step 2 of a coming frame. A later valid
// request replaces this one, while an unregistered name leaves an earlier pending load in place.
void Engine::loadScene(const std::string& name) {
    journal_.add("scene", "load " + name);
    if (!hasScene(name)) {
        log("Scene '" + name + "' is not registered; the load is ignored.");
        return;
    }
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{name, false, nullptr});
    dropBuiltScene();  // an earlier background load is superseded
}

// A new request must clear built_: runFrame would otherwise swap the stale scene in for a
// background load, and for an at-once load would neither build nor swap.
void Engine::dropBuiltScene() {
    if (!built_) return;
    auto roots = built_->roots;
    for (auto& r : roots) r->destroyNow();
    built_.reset();
}

// The caller shares the progress object with the pending load, and buildPending sets done on it. A
// load superseded before it is built never reports done; one superseded after that has reported
// done but is never shown.
std::shared_ptr<const LoadProgress> Engine::loadSceneInBackground(const std::string& name) {
    journal_.add("scene", "load " + name + " background");
    auto progress = std::make_shared<LoadProgress>(LoadProgress{name, false});
    if (!hasScene(name)) {
        log("Scene '" + name + "' is not registered; the load is ignored.");
        return progress;  // never reports done: nothing will replace the current scene
    }
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{name, true, progress});
    dropBuiltScene();  // an earlier background load is superseded
    return progress;
}

Scene& Engine::sceneForNewObjects() {
    return building_ ? *building_ : *current_;
}

// The scene tree owns the object; the caller gets a plain reference. A child joins its parent's
// scene, so one made under a persistent parent is persistent too, even while a builder runs. A
// destroyed parent counts as none and the object becomes a root.
SceneObject& Engine::createObject(const std::string& name, SceneObject* parent) {
    auto o = std::make_shared<SceneObject>(*this, name);
    ++sceneVersion_;
    if (parent && !parent->isDestroyed()) {
        o->scene_ = parent->scene_;
        o->parent_ = parent;
        parent->children_.push_back(o);
    } else {
        Scene& s = sceneForNewObjects();
        o->scene_ = &s;
        s.roots.push_back(o);
    }
    return *o;
}

// Adds the object to the new scene and points its whole subtree there. It does not take the object
// off its former list. Taking the pointer by value keeps the object alive meanwhile.
void Engine::adoptRoot(std::shared_ptr<SceneObject> o, Scene& into) {
    std::function<void(SceneObject&)> rescene = [&](SceneObject& x) {
        x.scene_ = &into;
        for (auto& ch : x.children_) rescene(*ch);
    };
    rescene(*o);
    into.roots.push_back(std::move(o));
    ++sceneVersion_;
}

void Engine::visitTree(SceneObject& o, const std::function<void(SceneObject&)>& visit) {
    if (o.isDestroyed()) return;
    visit(o);
    // Indexed, with the size read again each time, because visit may add children; one appended
    // during the walk is still visited.
    for (std::size_t i = 0; i < o.children_.size(); ++i) visitTree(*o.children_[i], visit);
}

void Engine::forEachObject(const std::function<void(SceneObject&)>& visit) const {
    for (Scene* s : {current_.get(), persistent_.get()}) {
        for (std::size_t i = 0; i < s->roots.size(); ++i) visitTree(*s->roots[i], visit);
    }
}

// The walk cannot stop early, so every call costs a full pass; the !found test keeps the first
// match in tree order. Returns null when no active object matches.
SceneObject* Engine::findByName(const std::string& name) const {
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (!found && o.name() == name && o.activeInHierarchy()) found = &o;
    });
    return found;
}

SceneObject* Engine::findWithTag(const std::string& tag) const {
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (!found && o.tag() == tag && o.activeInHierarchy()) found = &o;
    });
    return found;
}

// Takes effect when the next frame computes its delta. At 0, waits, delayed calls and fixed steps
// stand still, but update hooks still run.
void Engine::setTimeScale(float scale) {
    if (!(scale >= 0)) {  // also catches NaN
        log("Time scale " + std::to_string(scale) + " is not allowed; using 0.");
        scale = 0;
    }
    timeScale_ = scale;
}

std::string Engine::setPresentation(std::unique_ptr<PresentationBackend> backend) {
    presentation_->stop(*this);
    // The null backend stands in before start is called, so presentation_ is never null, and it
    // simply stays if the start fails.
    presentation_ = std::make_unique<NullPresentation>();
    if (!backend) return {};
    std::string error = backend->start(*this);
    if (!error.empty()) {
        log("The presentation did not start: " + error + "; nothing is shown.");
        return error;
    }
    presentation_ = std::move(backend);
    return {};
}

// Numbers are never reused and follow creation order, which lets the hook lists be sorted and
// searched by them.
void Engine::registerComponent(Component& c) {
    c.sequence_ = ++nextSequence_;
}

// Compares where the component is listed with where it belongs and changes only the difference, so
// repeated calls are harmless. A hook marked idle on the component or on its type keeps it off
// that list.
void Engine::relist(Component& c) {
    if (!c.updatesEachFrame_) return;
    const bool live = c.live_ && c.started_ && !c.destroyed_;
    const std::uint8_t idle =
        static_cast<std::uint8_t>(c.idleHooks_ | (c.type_ ? c.type_->idleFrameHooks : 0));
    for (int h = 0; h < kFrameHookCount; ++h) {
        const std::uint8_t bit = Component::bit(static_cast<FrameHook>(h));
        const bool listed = (c.listedHooks_ & bit) != 0;
        const bool wanted = live && (idle & bit) == 0;
        if (listed == wanted) continue;
        HookList& list = hookLists_[static_cast<std::size_t>(h)];
        // Sequences are unique and sorted, so this one position serves both cases: the place to
        // insert, or the component's own entry to erase.
        auto at = std::lower_bound(list.entries.begin(), list.entries.end(), c.sequence_,
                                   [](const HookList::Entry& e, std::uint64_t s) { return e.sequence < s; });
        if (wanted) {
            list.entries.insert(at, {c.sequence_, &c});
        } else {
            list.entries.erase(at);
        }
        ++list.changes;
        c.listedHooks_ ^= bit;
    }
}

// Walks a list that its own hooks may change. With sequences 3, 5, 9 and 5 running at index 1,
// suppose 5 takes 3 off the list: 9 moves to index 1, and stepping to index 2 would miss it.
// Searching for the first sequence above 5 finds it. A started behaviour 7 enabled by 5 runs next;
// a 4 waits for the next pass.
void Engine::runHook(FrameHook hook, void (Component::*call)()) {
    HookList& list = hookLists_[static_cast<std::size_t>(hook)];
    std::size_t i = 0;
    while (i < list.entries.size()) {
        // Copied, not referenced: the call may reallocate the entries. Once the list has changed,
        // c may be gone, and only its sequence is used.
        const auto [sequence, c] = list.entries[i];
        const std::uint64_t changes = list.changes;
        if (c->object().isLive()) ((*c).*call)();
        // Unchanged list: c is still alive; a class without the hook leaves it now.
        if (list.changes == changes && (c->idleHooks_ & Component::bit(hook))) relist(*c);
        // Tested again because relist may just have removed c, which moves the next entry into
        // index i.
        if (list.changes == changes) {
            ++i;
        } else {  // a hook enabled, disabled or destroyed something: go on after c, wherever it is
            auto next = std::upper_bound(list.entries.begin(), list.entries.end(), sequence,
                                         [](std::uint64_t s, const auto& e) { return s < e.sequence; });
            i = static_cast<std::size_t>(next - list.entries.begin());
        }
    }
}

void Engine::queueStart(Component& c) {
    pendingStart_.push_back(c.weak_from_this());
}

void Engine::markForDestroy(SceneObject& o) {
    markedForDestroy_.push_back(o.weak_from_this());
}

// Entries that are gone, already started or not active now are skipped and then cleared with the
// rest, so a skipped behaviour must be queued again to start.
void Engine::runStarts() {
    // Starts queued while starts run (a start that enables another behaviour) run in this pass too.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        auto c = pendingStart_[i].lock();
        if (!c || c->destroyed_ || c->started_ || !c->isActiveAndEnabled() || !c->object().isLive()) continue;
        // Set before the hook runs, so a second queue entry for the same behaviour cannot start it
        // twice.
        c->started_ = true;
        relist(*c);
        c->onStarted();
    }
    pendingStart_.clear();
}

void Engine::buildPending() {
    auto scene = std::make_unique<Scene>();
    scene->name = pendingLoad_->name;
    // While this is set, createObject puts new roots in the scene being built rather than the
    // current one.
    building_ = scene.get();
    builders_[pendingLoad_->name](*this);
    building_ = nullptr;
    built_ = std::move(scene);
    if (pendingLoad_->progress) pendingLoad_->progress->done = true;
}

void Engine::swapScene() {
    auto old = std::move(current_);
    current_ = std::move(built_);
    // Cleared before the old scene is torn down, so a load requested during the teardown survives
    // and is handled next frame.
    pendingLoad_.reset();
    old->tearingDown = true;
    auto oldRoots = old->roots;
    for (auto& r : oldRoots) r->destroyNow();
    old.reset();
    journal_.add("scene", "active " + current_->name);
    // Comes after the teardown, so level state written by the dying scene is cleared as well.
    gameState_.clearLevel();
    current_->live = true;
    ++sceneVersion_;
    if (services_) services_->sceneLoaded();
    auto roots = current_->roots;
    for (auto& r : roots) {
        // Checked per root, since activating an earlier one may have destroyed or deactivated this
        // one.
        if (r->activeSelf() && !r->isDestroyed()) r->setHierarchyActive(true);
    }
}

std::string Engine::clickButton(UiButton& button) {
    if (watch_) watch_->buttonClicked(button);
    return button.click();
}

void Engine::runFrame(double delta) {
    // 1. Time.
    if (!(delta >= 0) || !std::isfinite(delta)) {  // also catches NaN
        log("Frame delta " + std::to_string(delta) + " is not allowed; using 0.");
        delta = 0;
    }
    ++frame_;
    unscaledDelta_ = delta;
    unscaledTime_ += unscaledDelta_;
    delta_ = delta * timeScale_;
    time_ += delta_;
    routines_.advanceTime(delta_);
    calls_.advanceTime(delta_);
    input_.beginFrame();
    if (watch_) watch_->frameBegan(*this);

    // 2. Scene swap. An at-once load builds and swaps now; a background load builds now, reports
    // done, and swaps at the start of the next frame.
    if (pendingLoad_) {
        // A background load takes two frames: the first finds built_ empty and builds, the next
        // finds it filled and swaps.
        if (built_ && pendingLoad_->background) {
            swapScene();
        } else if (!built_) {
            buildPending();
            if (!pendingLoad_->background) swapScene();
        }
    }

    // 3. Started hooks, then the back action on the screen they set up.
    runStarts();
    if (input_.backThisFrame()) {
        if (const BackBinding::Outcome back = BackBinding::press(*this); !back.problem.empty())
            log(back.problem);
    }

    // 4. Service events.
    if (servicePump_) servicePump_();

    // 5. Fixed steps.
    fixedAccumulator_ += delta_;
    // The remainder carries over: one and a half steps of time run one step and leave half. If ten
    // steps are owed, eight run and two are dropped.
    for (int steps = 0; hasReached(fixedAccumulator_, kFixedStep); ++steps) {
        if (steps == kMaxFixedSteps) {
            fixedAccumulator_ = 0;  // the backlog is dropped
            break;
        }
        fixedAccumulator_ -= kFixedStep;
        runHook(FrameHook::FixedUpdate, &Component::onFixedUpdate);
        physics_->step(static_cast<float>(kFixedStep));
        physics_->deliverEvents();
    }

    // 6. Update; behaviours enabled by services or physics start first.
    runStarts();
    runHook(FrameHook::Update, &Component::onUpdate);

    // 7. Routines and delayed calls that are due.
    routines_.runDue();
    calls_.runDue([this](Component& c, const std::string& op) {
        std::string err = c.type().invoke(c, op);
        if (!err.empty()) log("Delayed call failed: " + err);
    });

    // 8. Late update, then the state the presentation reads.
    runHook(FrameHook::LateUpdate, &Component::onLateUpdate);
    if (stateReport_) stateReport_(*this, gameState_);
    poses_.capture(*this);

    // 9. Presentation and immediate-mode UI.
    if (drawing_) presentation_->beginFrame(*this);
    immediateUi_.beginPass();
    runHook(FrameHook::ImmediateUi, &Component::onImmediateUi);
    immediateUi_.endPass();
    if (drawing_) presentation_->endFrame(*this);

    // 10. End-of-frame waits.
    routines_.runEndOfFrame();

    // 11. Destruction.
    auto marked = std::move(markedForDestroy_);
    // Leaves the list empty after the move; objects marked while these are destroyed wait for the
    // next frame.
    markedForDestroy_.clear();
    for (auto& w : marked) {
        if (auto o = w.lock()) o->destroyNow();
    }
}

}  // namespace haulroad
