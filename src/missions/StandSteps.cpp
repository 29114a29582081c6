// The steps the two cargo stands share; see StandSteps.h.
#include "missions/StandSteps.h"

#include <array>
#include <string_view>

#include "core/GameController.h"
#include "core/Wiring.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"

namespace haulroad::stands {

// Holds the steps of a stand's pause as free functions that keep no state of their own. A stand
// calls showLoadPanel and beginWork on entry and endStandPause when its time is up; the progress
// goes into the engine's game state view. The cargo model follows from the calling stand's tag,
// matched exactly, so "Wood" with a capital finds none.
std::optional<std::size_t> cargoIndexOf(const std::string& tag) {
    static constexpr std::array<std::string_view, 7> kKinds{"wood",  "crate", "cement", "drum",
                                                            "wheel", "block", "barrel"};
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        if (tag == kKinds[i]) return i;
    }
    return std::nullopt;
}

void setCargoShown(const Behaviour& who, SceneObject* truck, bool on) {
    if (!truck) return;  // no truck has entered yet
    auto index = cargoIndexOf(who.object().tag());
    if (!index) return;  // a stand of no cargo kind
    wiring::setChildActive(who, truck->child(0), *index, on, "the truck's cargo holder");
}

void showLoadPanel(const Behaviour& who, const Ref<GameController>& controller, std::size_t indicator) {
    GameController* gc = wiring::controller(who, controller);
    if (!gc) return;
    SceneObject* panel = gc->TruckLoadPannel.get();
    wiring::setActive(who, panel, true, "TruckLoadPannel");
    // Both children are set on each call, so the indicator of an earlier load does not stay on
    // beside the new one.
    wiring::setChildActive(who, panel, 0, indicator == 0, "TruckLoadPannel");
    wiring::setChildActive(who, panel, 1, indicator == 1, "TruckLoadPannel");
}

void beginWork(const Behaviour& who, StandWork work, float seconds) {
    GameStateView& view = who.engine().gameStateToFill();
    view.standWork = work;
    // Start and length together give the end: begun at 20 with 8 seconds, the work is over at 28.
    view.standStartedAt = who.engine().time();
    view.standSeconds = seconds;
    view.standProgress = 0;
}

void endWork(const Behaviour& who) {
    GameStateView& view = who.engine().gameStateToFill();
    view.standWork = StandWork::None;
    view.standProgress = 0;
}

void endStandPause(const Behaviour& who, const Ref<GameController>& controller, SceneObject* truck) {
    // Done before the controller is looked up, so the work ends in the view even when there is no
    // controller.
    endWork(who);
    GameController* gc = wiring::controller(who, controller);
    if (gc) wiring::setActive(who, gc->TruckLoadPannel, false, "TruckLoadPannel");
    // A pause that came during the stand's pause keeps the truck until "Resume".
    if (!gc || gc->endTruckHold(who)) {
        wiring::setKinematic(who, truck, false, "the stored truck");
        if (truck) wiring::gameEvent(who, "truck released");
    }
    // Shown even when a pause still keeps the truck frozen.
    if (gc) wiring::setActive(who, gc->InstructionPannel, true, "InstructionPannel");
}

}  // namespace haulroad::stands
