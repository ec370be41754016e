#pragma once

#include "runtime/MovieClip.h"

namespace game {

/// The star of a shop row: frame 1 ("off") holds still with the row number hidden; from frame 2
/// the star lights up and stops on its last frame ("on", 124) with the number shown.
class SlotShopStar final : public rt::MovieClip {
public:
    static constexpr int LAST_FRAME = 124;

protected:
    void symbolReady() override;

private:
    void showNumber(bool shown);
};

} // namespace game
