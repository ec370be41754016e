#pragma once

namespace rt {

/// The kinds of ad an ad network serves.
enum class AdFormat { Banner, Interstitial, RewardedVideo };

const char* adFormatName(AdFormat format);

} // namespace rt
