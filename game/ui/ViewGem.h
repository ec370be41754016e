#pragma once

#include "game/ui/CurrencyCountView.h"

namespace game {

/// The gem count of a window ("Res_viewGem"): shown from the progress stage 2 on.
class ViewGem final : public CurrencyCountView {
public:
    static constexpr const char* LINKAGE = "Res_viewGem";
    static constexpr int FROM_STAGE = 2;

    ViewGem();

protected:
    std::int64_t count() const override;
};

} // namespace game
