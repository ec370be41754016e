#pragma once

#include "game/FXGold.h"

namespace game {

/// The floating amount of keys: "+" and the plain whole number, rising for two seconds. Pooled
/// like FXGold, in a pool of its own.
class FXKey final : public FXGold {
public:
    static constexpr const char* LINKAGE = "Res_fx_key";
    static constexpr std::chrono::milliseconds RISE_TIME{2'000};

    static std::shared_ptr<FXKey> create(double x = 0, double y = 0);

protected:
    std::string format(double v) const override;
};

} // namespace game
