// The completion reward: paid once per completed level, and counted up on the complete panel in
// steps of ten, one per frame, before the game stops.
#include "core/GameController.h"

#include "core/PrefsKeys.h"
#include "core/SaturatingMath.h"
#include "core/SoundManager.h"
#include "core/Wiring.h"
#include "platform/engine/UiButton.h"
#include "platform/engine/UiText.h"
#include "platform/services/PrefsStore.h"

namespace haulroad {
namespace {

constexpr std::int32_t kCompleteReward = 300;
constexpr std::int32_t kCountUpStep = 10;

}  // namespace

void GameController::SetCompleteReward() {
    if (rewardPaid_) {
        log("GameController: the completion reward of this level is already paid.");
        return;
    }
    rewardPaid_ = true;
    wiring::gameEvent(*this, "reward taken: completion reward");
    if (UiButton* button = CompleteRewardButton.get()) button->interactable = false;
    startRoutine(CountUp(kCompleteReward));
    if (PrefsStore* store = wiring::prefs(*this, "paying the completion reward")) {
        PrefsKeys::Game_Coins.write(*store,
                                    saturatingAdd(PrefsKeys::Game_Coins.read(*store), kCompleteReward));
        wiring::gameEvent(*this, "coins paid: " + std::to_string(kCompleteReward));
    }
}

Routine GameController::CountUp(std::int32_t target) {
    const bool below = TempPrice < target;  // tested before the wait, as each step has always done
    co_await WaitEndOfFrame{};
    if (below) {
        if (SoundManager* sound = SoundManager::Instance.get()) sound->ButtonSound();
        TempPrice = saturatingAdd(TempPrice, kCountUpStep);
        if (UiText* text = CoinsTextCounter.get()) {
            text->setText(std::to_string(TempPrice));
        } else {
            wiring::reportMissing(*this, "CoinsTextCounter", "showing the count-up");
        }
        startRoutine(CountUp(target));
        co_return;
    }
    TempPrice = 0;
    engine().setTimeScale(0);
}

}  // namespace haulroad
