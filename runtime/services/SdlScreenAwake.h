#pragma once

#include "runtime/services/ScreenAwake.h"

namespace rt {

/// Screen-awake through SDL's screen-saver switch. Off by default, as on a phone.
class SdlScreenAwake final : public ScreenAwake {
public:
    void setKeepAwake(bool keepAwake) override;
    bool keepAwake() const override { return keepAwake_; }

private:
    bool keepAwake_ = false;
};

} // namespace rt
