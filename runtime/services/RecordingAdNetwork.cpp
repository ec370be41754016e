/*
 * Writes the requests that reach the network's hooks into one ordered list of text lines, and
 * plays a watched ad by sending its reports in sequence.
 */
#include "runtime/services/RecordingAdNetwork.h"

namespace rt {

void RecordingAdNetwork::watch(AdFormat format) {
    // Only a rewarded video reports a reward; another format gives the dismissal alone.
    if (format == AdFormat::RewardedVideo)
        reportRewarded(format);
    reportDismissed(format);
}

// The request is recorded even when the answer is that no banner is available.
bool RecordingAdNetwork::onCreateBanner(const std::string& unitId) {
    calls_.push_back("banner " + unitId);
    return bannerAvailable_;
}

void RecordingAdNetwork::onLoad(AdFormat format, const std::string& unitId) {
    calls_.push_back(std::string("load ") + adFormatName(format) + " " + unitId);
}

void RecordingAdNetwork::onShow(AdFormat format) {
    calls_.push_back(std::string("show ") + adFormatName(format));
}

void RecordingAdNetwork::onBannerVisibility(bool visible) {
    calls_.push_back(visible ? "banner visible" : "banner hidden");
}

} // namespace rt
