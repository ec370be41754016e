#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/MovieClip.h"

namespace game {

class CpsSampler;

/// The income-rate line of the main stage ("Res_viewerCps", instance `viewerCps`): the mean
/// lemon gain per second of the latest rising samples, measured from the lemon count itself so
/// that every source of lemons counts. It takes no touches.
class ViewerCps final : public rt::MovieClip {
public:
    /// Shown until the first rising sample.
    static constexpr const char* WAITING = "Wating...";
    static constexpr const char* TEXT_KEY = "SlotShop-avg";

    /// The run's sampler, shared by every display made, so that a new one continues the average.
    static CpsSampler& sampler();

protected:
    void symbolReady() override;

private:
    void show();

    rt::ListenerHandle frame_;
};

} // namespace game
