#pragma once

#include "game/popup/Popup.h"

#include <array>
#include <chrono>
#include <memory>

namespace rt {
class Timer;
}

namespace game {

/// The dice reward of the lemon bonus (asset "Res_pop_reward"): a die spins until OK, then the
/// face thrown times one minute of per-second income is paid. The player's first throw is a
/// six; later ones follow a table that favours the low faces.
class PopReward final : public Popup {
public:
    static constexpr const char* LINKAGE = "Res_pop_reward";
    static constexpr const char* MC_DICE = "mc_dice";
    static constexpr const char* TF_GOLD = "tf_gold";
    static constexpr const char* ICON = "icon";
    static constexpr const char* BTN_DONE = "btn_done";
    static constexpr std::chrono::milliseconds SPIN{100};
    static constexpr std::chrono::milliseconds PAY_DELAY{500};
    static constexpr std::chrono::milliseconds CLOSE_DELAY{1500};
    /// Eleven equally likely entries: 1 twice, 2 and 3 three times, 4, 5 and 6 once.
    static constexpr std::array<int, 11> FACES{1, 1, 2, 2, 2, 3, 3, 3, 4, 5, 6};

    static std::shared_ptr<PopReward> create();

    PopReward();
    ~PopReward() override;

    /// Lemons per face point: one minute of the per-second income, at least one minute of a
    /// first-level per-second upgrade.
    static double baseAmount();
    double base() const { return base_; }
    /// 0 while spinning, then the face thrown.
    int face() const { return face_; }

protected:
    void symbolReady() override;

private:
    void spin();
    void show(int face);
    void onDone();

    double base_ = 0;
    int face_ = 0;
    std::unique_ptr<rt::Timer> timer_;
};

} // namespace game
