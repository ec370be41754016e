#pragma once

#include "game/ui/TouchButton.h"
#include "runtime/ScheduledCall.h"

#include <chrono>
#include <memory>

namespace game {

/// The lemon-bonus button of the game screen: from progress stage 2, once the server clock is
/// known in the run, it opens the dice reward at most five times a server day and an hour
/// apart. Its text `tf_count` names the next bonus ("1 Time", "2 Times" … or "Next Day", then
/// greyed); `txt_vip` marks it while armed. After each bonus it rests 5 s and arms again.
class ADGoldButton final : public TouchButton {
public:
    static constexpr const char* TF_COUNT = "tf_count";
    static constexpr const char* TXT_VIP = "txt_vip";
    static constexpr std::chrono::milliseconds REST{5000};
    static constexpr int MIN_STAGE = 2;

    ADGoldButton();

    /// Hidden below stage 2; otherwise shown (with its count) once the server clock is known.
    void arm();
    void showCount();
    bool enable() const { return enable_; }

private:
    void onAdded(rt::Event& event);
    void onClick(rt::Event& event);

    bool enable_ = true;
    bool armed_ = false;
    rt::ScheduledCall rest_;
};

} // namespace game
