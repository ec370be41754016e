/*
 * Tweens join live_ through add() and leave it in the sweep at the end of step(), or all together
 * in stopAll(). Stopping only clears playing_, so a tween can be stopped and restarted between two
 * sweeps without leaving the list.
 */
#include "runtime/TweenEngine.h"

#include "runtime/Clock.h"
#include "runtime/Tween.h"

#include <algorithm>

namespace rt {

TweenEngine::TweenEngine(const Clock& clock) : clock_(clock) {}

TweenEngine::~TweenEngine() {
    stopAll();
}

std::chrono::milliseconds TweenEngine::now() const {
    return clock_.runTime();
}

void TweenEngine::add(const std::shared_ptr<Tween>& tween) {
    // A tween restarted before the sweep is still listed; a second entry would step it twice a
    // frame.
    if (tween->inEngine_)
        return;
    tween->inEngine_ = true;
    live_.push_back(tween);
}

void TweenEngine::step() {
    step(now());
}

void TweenEngine::step(std::chrono::milliseconds now) {
    // A nested step would reassign stepping_ under the outer loop.
    if (inStep_)
        return;
    // Stepped over a copy: listeners start, stop and drop tweens while the step runs.
    inStep_ = true;
    stepping_.assign(live_.begin(), live_.end());
    // Runs even when a listener throws. On the normal path it follows the sweep, so stepped tweens
    // are not destroyed while live_ is being compacted.
    struct StepEnd {
        TweenEngine& engine;
        ~StepEnd() {
            engine.stepping_.clear();
            engine.inStep_ = false;
        }
    } stepEnd{*this};
    for (const auto& tween : stepping_)
        tween->step(now);
    // Judged after all listeners ran, so a tween restarted by its finish listener stays.
    std::erase_if(live_, [](const std::shared_ptr<Tween>& tween) {
        if (tween->playing_)
            return false;
        tween->inEngine_ = false;
        return true;
    });
}

std::size_t TweenEngine::playingCount() const {
    return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(), [](const auto& tween) {
        return tween->isPlaying() && tween->target_.isAlive();
    }));
}

void TweenEngine::stopAll() {
    // Releasing a tween may destroy its listeners' captures, which may start or stop tweens.
    auto doomed = std::move(live_);
    live_.clear();
    // Clearing both flags lets a tween that is still held elsewhere be started again.
    for (const auto& tween : doomed) {
        tween->playing_ = false;
        tween->inEngine_ = false;
    }
}

} // namespace rt
