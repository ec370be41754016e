#pragma once

namespace game {

/// The tag a control passes when it asks for a rewarded video, so that only the control that
/// asked acts on the reward.
class RewardedVideoType final {
public:
    RewardedVideoType() = delete;

    /// The 5-minute double-earnings button.
    static constexpr const char* ADX2 = "adx2";
    /// The 30-minute extension of the boost.
    static constexpr const char* ADX2_MORE = "adx2more";
    /// The video button of an upgrade-shop row.
    static constexpr const char* ADUP = "adup";
};

} // namespace game
