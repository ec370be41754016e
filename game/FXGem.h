#pragma once

#include "game/FXGold.h"

namespace game {

/// The floating amount of gems: "+" and the plain whole number (1500 shows "+1500"), rising for
/// two seconds. Pooled like FXGold, in a pool of its own.
class FXGem final : public FXGold {
public:
    static constexpr const char* LINKAGE = "Res_fx_gem";
    static constexpr std::chrono::milliseconds RISE_TIME{2'000};

    static std::shared_ptr<FXGem> create(double x = 0, double y = 0);

protected:
    std::string format(double v) const override;
};

} // namespace game
