#pragma once

#include "game/utils/ObjectPool.h"
#include "game/utils/TweenManager.h"
#include "runtime/MovieClip.h"

#include <chrono>
#include <memory>
#include <vector>

namespace rt {
class Timer;
class Tween;
} // namespace rt

namespace game {

class FlashingBtn;

/// A highlight for a button placed in the art: it glows in a slow brightness pulse (its colour
/// filter adds 0 … 50 to red, green and blue, there and back every 0.5 s) and every half second
/// a sparkle ("Res_fx_upgrade") pops up on it at a random spot near its origin, spins and
/// shrinks away. No code makes one; the art places it.
///
/// It starts when it first joins a parent. Leaving the stage ends the pulse, the sparkles and
/// their tweens for good; the sparkles still on the button go back to the pool.
///
/// Ownership: the sparkles come from one pool for the run, made by the first button; a sparkle
/// on a button is held by the button and the pool. Timer and tween listeners hold the button
/// weakly.
class FXButton final : public rt::MovieClip {
public:
    static constexpr const char* SPARKLE = "Res_fx_upgrade";
    static constexpr const char* HIT = "hit";
    static constexpr double GLOW = 50;
    static constexpr std::chrono::milliseconds SPARKLE_PERIOD{500};

    using Pool = ObjectPool<rt::DisplayObject>;
    static Pool& pool();

    FXButton();
    ~FXButton() override;

    /// The current brightness of the pulse, 0 … 50.
    double value() const { return value_; }
    /// The sparkles on the button now, oldest first.
    const std::vector<std::shared_ptr<rt::DisplayObject>>& sparkles() const { return sparkles_; }
    bool isRunning() const { return running_; }

private:
    void onAdded(rt::Event& event);
    void onRemovedFromStage(rt::Event& event);
    void setValue(double v);
    void sparkle();
    void shrink(const std::shared_ptr<rt::DisplayObject>& sparkle);
    void finishSparkle(const std::shared_ptr<rt::DisplayObject>& sparkle);

    double value_ = 0;
    bool running_ = false;
    std::shared_ptr<rt::Timer> timer_;
    std::shared_ptr<rt::Tween> pulse_;
    std::shared_ptr<FlashingBtn> highlight_;
    TweenManager tm_;
    std::vector<std::shared_ptr<rt::DisplayObject>> sparkles_;
};

} // namespace game
