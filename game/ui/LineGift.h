#pragma once

#include "runtime/MovieClip.h"

namespace game {

/// A line of the second-ending screen: its button opens the gift window, once.
class LineGift final : public rt::MovieClip {
public:
    /// Where the line goes once used, out of sight.
    static constexpr double GONE_Y = 9999;

protected:
    void symbolReady() override;
};

} // namespace game
