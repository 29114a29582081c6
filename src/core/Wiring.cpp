// Guarded steps on optional scene wiring; see Wiring.h.
#include "core/Wiring.h"

#include <string>

#include "core/GameController.h"
#include "core/SoundManager.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/Services.h"

namespace haulroad::wiring {

// Lets a behaviour go on when an object, component or service it relies on is absent. The helpers
// test their target first, and most of them pass a null to reportMissing, which writes one log
// line and returns, so nothing here throws on purpose or retries. The helpers that return a
// pointer leave it to the caller to stop on null.
void reportMissing(const Component& who, std::string_view what, std::string_view step) {
    who.engine().log(who.type().name + " on '" + who.object().name() + "': " + std::string(what) +
                     " is missing; " + std::string(step) + " skipped.");
}

// Unwraps the reference and leaves the null test to the pointer overload.
void setActive(const Behaviour& who, const Ref<SceneObject>& target, bool on, std::string_view what) {
    setActive(who, target.get(), on, what);
}

void setActive(const Behaviour& who, SceneObject* target, bool on, std::string_view what) {
    if (!target) {
        reportMissing(who, what);
        return;
    }
    target->setActive(on);
}

void setChildActive(const Behaviour& who, SceneObject* parent, std::size_t index, bool on,
                    std::string_view what) {
    if (!parent) {
        reportMissing(who, what);
        return;
    }
    // The child is fetched only after the parent is known to exist. A null child is reported with
    // its index, such as "SummerLevelsPannel button child 0".
    SceneObject* c = parent->child(index);
    if (!c) {
        reportMissing(who, std::string(what) + " child " + std::to_string(index));
        return;
    }
    c->setActive(on);
}

void setKinematic(const Behaviour& who, SceneObject* body, bool on, std::string_view what) {
    // A null object and an object without a RigidBody both end as a null rb, so one report covers
    // the two cases.
    RigidBody* rb = body ? body->component<RigidBody>() : nullptr;
    if (!rb) {
        reportMissing(who, std::string("the rigid body of ") + std::string(what));
        return;
    }
    rb->setKinematic(on);
}

GameController* controller(const Behaviour& who, const Ref<GameController>& ref) {
    GameController* gc = ref.get();
    if (!gc) reportMissing(who, "the GameController");
    return gc;
}

// Unlike prefs(), this stays silent without services, so callers need no check of their own.
void gameEvent(const Component& who, std::string text) {
    if (who.engine().hasServices()) who.engine().services().journal.add("game", std::move(text));
}

PrefsStore* prefs(const Component& who, std::string_view step) {
    if (!who.engine().hasServices()) {
        reportMissing(who, "the prefs store", step);
        return nullptr;
    }
    // The address of the services' own store, which the caller must not delete.
    return &who.engine().services().prefs;
}

void buttonClick(const Component& who) {
    if (SoundManager* sounds = SoundManager::Instance.get()) {
        sounds->ButtonSound();
    } else {
        reportMissing(who, "the SoundManager", "the click");
    }
}

}  // namespace haulroad::wiring
