#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/MovieClip.h"

namespace game {

/// The shop's hint about the every-20-levels doubling ("Res_pop_shop_lv20"): it shows its first
/// frame until the player taps it once, then its second frame, where it dispatches COMPLETE.
class ShopLv20Hint final : public rt::MovieClip {
public:
    static constexpr const char* LINKAGE = "Res_pop_shop_lv20";

protected:
    void symbolReady() override;

private:
    void onClick(rt::Event& event);

    rt::ListenerHandle click_;
};

} // namespace game
