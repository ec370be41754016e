#pragma once

#include "game/popup/Popup.h"
#include "runtime/EventDispatcher.h"

#include <chrono>
#include <memory>

namespace game {

/// The daily gift (asset "Res_pop_retention"): 10 gems once a day of the server clock (the day
/// of the month is compared) for players from progress stage 4, with the running count of the
/// days claimed. Its close is announced (EVENT_CLOSE on `dispatcher`) so that the play logic
/// can follow it with the starter-pack offer.
class PopRetention final : public Popup {
public:
    static constexpr const char* LINKAGE = "Res_pop_retention";
    static constexpr const char* EVENT_CLOSE = "EVENT_CLOSE";
    static constexpr const char* TF_DAY = "tf_day";
    static constexpr const char* TF_GEM = "tf_gem";
    static constexpr const char* ICON_GEM = "icon_gem";
    static constexpr const char* BTN_DONE = "btn_done";
    static constexpr double REWARD = 10;
    static constexpr std::chrono::milliseconds CLOSE_DELAY{1000};

    /// At every game start from stage 4: once the server clock is known in the run, opens the
    /// gift when its day differs from the last claim's (one window at a time).
    static void checkResumed();
    /// The day's check itself.
    static void check();
    static std::shared_ptr<PopRetention> pop() { return run().window.lock(); }
    static const std::shared_ptr<rt::EventDispatcher>& dispatcher();

    /// The gems not yet paid: 10, then 0 once claimed.
    double reward() const { return reward_; }

protected:
    void symbolReady() override;

private:
    void onDone();
    void onRemoved(rt::Event& event);
    static int serverDay();

    struct Run {
        std::weak_ptr<PopRetention> window;
        std::shared_ptr<rt::EventDispatcher> dispatcher = std::make_shared<rt::EventDispatcher>();
    };
    /// The run's open daily gift and its announcer.
    static Run& run();
    double reward_ = REWARD;
};

} // namespace game
