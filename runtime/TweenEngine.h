#pragma once

#include <chrono>
#include <memory>
#include <vector>

namespace rt {

class Clock;
class Tween;

/// Steps every playing tween once per frame, by run time.
///
/// The engine holds each playing tween strongly until it stops, finishes or its target dies.
/// Tweens started during a step (by a finish listener, say) are first stepped in the next frame.
/// Main thread only.
class TweenEngine final {
public:
    explicit TweenEngine(const Clock& clock);
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;
    ~TweenEngine();

    std::chrono::milliseconds now() const;

    /// The tween phase of a frame. A step called from a tween's listener does nothing.
    void step(std::chrono::milliseconds now);
    void step();

    /// Playing tweens (including ones stopped since the last step, which leave at the next).
    std::size_t size() const { return live_.size(); }
    /// Tweens that can still move something: playing, on a target that is alive. A tween that
    /// was stopped, or whose target died, waits for the next step to leave but counts no more.
    std::size_t playingCount() const;
    /// Stops every tween where it is, without finish events (teardown).
    void stopAll();

private:
    friend class Tween;
    void add(const std::shared_ptr<Tween>& tween);

    const Clock& clock_;
    std::vector<std::shared_ptr<Tween>> live_;
    std::vector<std::shared_ptr<Tween>> stepping_;
    bool inStep_ = false;
};

} // namespace rt
