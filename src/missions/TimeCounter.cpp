// The countdown of the timed mode; see TimeCounter.h.
#include "missions/TimeCounter.h"

#include <algorithm>
#include <string>

#include "core/GameController.h"
#include "core/Wiring.h"
#include "missions/LevelFailedScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FloatBits.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/UiText.h"
#include "platform/services/NumberText.h"

namespace haulroad {
namespace {}  // namespace

void TimeCounter::describe(TypeBuilder<TimeCounter>& t) {
    t.field("TimerText", &TimeCounter::TimerText);
    t.field("Minutes", &TimeCounter::Minutes);
    t.field("Seconds", &TimeCounter::Seconds);
    t.field("timeup", &TimeCounter::timeup);
    t.field("check", &TimeCounter::check);
    t.operation("Wait", &TimeCounter::Wait);
    t.operation("CountDown", &TimeCounter::CountDown);
    t.operation("StartTime", &TimeCounter::StartTime);
    t.operation("StopTimer", &TimeCounter::StopTimer);
    t.operation("MinusMinute", &TimeCounter::MinusMinute);
    t.operation("MinusSeconds", &TimeCounter::MinusSeconds);
}

void TimeCounter::onStarted() {
    check = true;
    StartTime();
}

void TimeCounter::onUpdate() {
    UiText* text = TimerText.get();
    if (!text) {
        if (!reportedNoText_) wiring::reportMissing(*this, "TimerText");
        reportedNoText_ = true;
        return;
    }
    // The shown time changes once a second: its text is built again only when the values did.
    const auto minutes = floatBits(Minutes);
    const auto seconds = floatBits(Seconds);
    if (!shownBuilt_ || minutes != shownMinutes_ || seconds != shownSeconds_) {
        // Both tests run in turn; for whole values exactly one of them applies (and neither for NaN).
        shownSet_ = false;
        if (Seconds < 10) {
            shown_ = shortestText(Minutes) + ":0" + shortestText(Seconds);
            shownSet_ = true;
        }
        if (Seconds > 9) {
            shown_ = shortestText(Minutes) + ":" + shortestText(Seconds);
            shownSet_ = true;
        }
        shownMinutes_ = minutes;
        shownSeconds_ = seconds;
        shownBuilt_ = true;
    }
    if (shownSet_ && text->text() != shown_) text->setText(shown_);
}

Routine TimeCounter::Wait() {
    return tickAfter(1.0);
}

Routine TimeCounter::tickAfter(double seconds) {
    const std::uint64_t mine = ++chain_;
    tickDueAt_ = engine().time() + seconds;
    co_await WaitSeconds{static_cast<float>(seconds)};
    if (mine != chain_) co_return;  // a newer wait took over the chain
    pendingTick_ = 0;
    CountDown();
}

void TimeCounter::StartTime() {
    if (stoppedForGood_) return;  // after the time-up or a win the shown time stays
    // Dropping the pending wait keeps one chain; the fresh one gives a full second before its tick.
    dropPendingTick();
    heldLeft_ = -1;
    pendingTick_ = startRoutine(Wait());
}

void TimeCounter::dropPendingTick() {
    if (pendingTick_ != 0) stopRoutine(pendingTick_);
    pendingTick_ = 0;
    ++chain_;
}

void TimeCounter::setTimeLeft(float minutes, float seconds) {
    Minutes = minutes;
    Seconds = seconds;
}

void TimeCounter::hold() {
    check = false;
    if (stoppedForGood_ || pendingTick_ == 0) return;  // a second pause keeps what the first kept
    heldLeft_ = std::max(0.0, tickDueAt_ - engine().time());
    dropPendingTick();
}

void TimeCounter::resume() {
    if (stoppedForGood_) return;       // time is up or the level is won: it stays so
    if (check && isTicking()) return;  // running: the pending tick keeps its time
    // On from where the hold left it: tapping pause and resume costs no unpaused time.
    check = true;
    const double left = heldLeft_ >= 0 ? heldLeft_ : 1.0;
    heldLeft_ = -1;
    dropPendingTick();
    pendingTick_ = startRoutine(tickAfter(left));
}

void TimeCounter::stopForGood() {
    check = false;
    dropPendingTick();
    stoppedForGood_ = true;
}

void TimeCounter::CountDown() {
    if (stoppedForGood_) return;
    if (!check) return;  // held: the chain ends here
    if (Seconds <= 0) {
        Seconds = 60;
        Minutes -= 1;
    }
    if (Minutes >= 0) Seconds -= 1;
    if (Minutes <= 0 && Seconds <= 0) {
        dropPendingTick();  // time is up: no tick may follow
        stoppedForGood_ = true;
        wiring::gameEvent(*this, "time up");
        wiring::setActive(*this, timeup, true, "timeup");
        LevelFailedScript::flag = false;
        engine().gameStateToFill().outcome = LevelOutcome::Failed;
        engine().gameStateToFill().failure = FailureCause::TimeUp;
        if (auto* gc = findObjectOfType<GameController>()) {
            gc->AllSoundOff();
        } else {
            wiring::reportMissing(*this, "the GameController");
        }
        Minutes = 0;
        Seconds = 0;
        return;
    }
    StartTime();
}

void TimeCounter::StopTimer() {
    Minutes = 0;
    Seconds = 0;
}

void TimeCounter::MinusMinute() {
    Minutes -= 1;
}
void TimeCounter::MinusSeconds() {
    Seconds -= 1;
}

}  // namespace haulroad
