#pragma once

#include "runtime/Easing.h"
#include "runtime/EventDispatcher.h"
#include "runtime/TweenTarget.h"

#include <chrono>
#include <memory>

namespace rt {

class TweenEngine;

/// Moves one numeric value from a begin to a finish value over a time in seconds of run time,
/// along an easing curve. The engine steps it once per frame in the frame's tween phase.
///
/// Events (plain rt::Event): "tweenChange" after every new value (also the begin value set by
/// start), "tweenFinish" once the finish value has been set exactly, after the last change.
/// stop() leaves the value where it is and sends nothing.
///
/// Ownership: a tween must be owned by a shared_ptr (use create or std::make_shared). While it
/// plays the engine holds it, so a tween nobody else keeps still runs to its end; a stopped or
/// finished tween is released by the engine. The target is reached through its TweenTarget,
/// which holds display objects weakly.
class Tween final : public EventDispatcher {
public:
    static constexpr const char* CHANGE = "tweenChange";
    static constexpr const char* FINISH = "tweenFinish";

    /// A tween on the installed runtime's engine; not started.
    Tween(TweenTarget target, EasingFunction easing, double begin, double finish, double durationSeconds);
    Tween(std::weak_ptr<TweenEngine> engine, TweenTarget target, EasingFunction easing, double begin,
          double finish, double durationSeconds);

    /// Made and started at once, as most callers want.
    static std::shared_ptr<Tween> create(TweenTarget target, EasingFunction easing, double begin,
                                         double finish, double durationSeconds);
    /// Made and started from the target's current value.
    static std::shared_ptr<Tween> createTo(TweenTarget target, EasingFunction easing, double finish,
                                           double durationSeconds);

    /// Plays from the begin value (set at once, with a change event).
    void start();
    /// Stops where it is; no finish event follows.
    void stop();
    /// Plays on from where stop() left it. Does nothing while playing or after the finish.
    void resume();
    /// Plays back from the current value to the begin value over the time played so far (the
    /// whole duration for a finished tween). Called from a finish listener it makes an endless
    /// back-and-forth.
    void yoyo();

    bool isPlaying() const { return playing_; }
    bool isFinished() const { return finished_; }
    /// The value the tween last set on its target.
    double position() const { return position_; }
    /// Seconds played so far, 0 … duration.
    double time() const { return elapsed_; }
    double duration() const { return duration_; }
    double begin() const { return begin_; }
    double finish() const { return finish_; }

private:
    friend class TweenEngine;

    /// Called by the engine in the tween phase.
    void step(std::chrono::milliseconds now);
    void setValue(double value);
    std::shared_ptr<TweenEngine> engine() const { return engine_.lock(); }

    std::weak_ptr<TweenEngine> engine_;
    TweenTarget target_;
    EasingFunction easing_;
    double begin_;
    double finish_;
    double duration_;
    double position_;
    double elapsed_ = 0.0;
    std::chrono::milliseconds startTime_{0};
    bool playing_ = false;
    bool finished_ = false;
    bool inEngine_ = false;
};

} // namespace rt
