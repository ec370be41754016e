#pragma once

#include "game/ui/CurrencyCountView.h"

namespace game {

/// The key count of a window or of the HUD's key button: shown from the progress stage 4 on.
class ViewKey final : public CurrencyCountView {
public:
    static constexpr int FROM_STAGE = 4;

    ViewKey();

protected:
    std::int64_t count() const override;
};

} // namespace game
