#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/MovieClip.h"
#include "runtime/ScheduledCall.h"
#include "runtime/Timer.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace game {

class FlashingBtn;

/// The next-upgrade gauge of the game screen ("Res_viewUpgrade"): how far the lemons shown are
/// towards the next level of the most recently unlocked type, as ten segments (`gauge.mc0` …
/// `gauge.mc9`) on a geometric scale, the fill of the current one (`bar.mc`), a count ("3/10",
/// `tf`) and the type's picture (`img`). When the price is reached it pops in the shop button
/// (the escape button at the progress stage 2). It also shows the shop button's "new" badge
/// while the next type can be unlocked.
///
/// It works while it is on the stage and takes itself off at the next scene change.
class ViewUpgrade final : public rt::MovieClip {
public:
    static constexpr std::chrono::milliseconds STEP{500};
    static constexpr std::chrono::milliseconds SCENE_DELAY{10};
    static constexpr std::chrono::milliseconds EFFECT_AFTER{3'000};
    static constexpr std::chrono::milliseconds BADGE_AFTER{1'000};
    static constexpr std::chrono::milliseconds LIGHT_AFTER{500};
    /// The counter's x while the HUD is parked for the key ending.
    static constexpr double PARKED_X = 9999;

    /// Whether the gauge shows now; the upgrade and key shops sit lower while it does.
    static bool isEnable();

    /// The type followed: the one just before the first type without a level.
    std::uint32_t current_step = 0;
    int prev_i = -1;
    bool isEffect = false;

protected:
    void symbolReady() override;

private:
    void stepPoll();
    void frame();
    void showCount(int i);
    void onTick(rt::Event& event);
    void onFrame(rt::Event& event);
    void onScene(rt::Event& event);
    void onRemoved(rt::Event& event);
    std::shared_ptr<rt::DisplayObject> hud(const char* path) const;

    std::chrono::milliseconds initTime_{0};
    std::shared_ptr<FlashingBtn> flashing_mc_new_;
    std::unique_ptr<rt::Timer> timer_;
    rt::ListenerHandle tick_;
    rt::ListenerHandle frame_;
    rt::ListenerHandle scene_;
    rt::ListenerHandle removed_;
    rt::ScheduledCall sceneLater_;
};

} // namespace game
