// Leaving the gameplay scene: the loading overlay, then the next scene built in the background.
#include "core/GameController.h"

#include "core/Wiring.h"

namespace haulroad {

Routine GameController::LoadingFun(std::string sceneName) {
    wiring::setActive(*this, Loading, true, "Loading");
    auto progress = engine().loadSceneInBackground(sceneName);
    while (!progress->done) co_await WaitFrame{};
}

}  // namespace haulroad
