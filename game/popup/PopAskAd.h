#pragma once

#include "game/popup/PopAsk.h"
#include "runtime/ListenerHandle.h"

#include <memory>

namespace game {

/// A question that offers a rewarded video for a bonus: yes starts the video, and the window
/// answers yes (COMPLETE, then closes) only once the viewer has earned the reward. A video that
/// is not ready, or is left before the reward, leaves the question open. No does as in PopAsk.
class PopAskAd final : public PopAsk {
public:
    static constexpr const char* LINKAGE = "Res_pop_askAd";
    /// The rewarded-video tag of this window.
    static constexpr const char* VIDEO_TAG = "askad";

    static std::shared_ptr<PopAskAd> create();

protected:
    void onYes(rt::Event& e) override;

private:
    void onVideoReward(rt::Event& e);

    rt::ListenerHandle reward_;
};

} // namespace game
