#pragma once

#include "runtime/services/AdNetwork.h"

#include <set>
#include <string>
#include <vector>

namespace rt {

/// The ad network for tests: it records what the game asks and leaves every outcome to the
/// test, which also decides what the device supports. Outcomes are sent, like the real ones,
/// on a later turn (the next scheduler pass).
class RecordingAdNetwork final : public AdNetwork {
public:
    explicit RecordingAdNetwork(std::weak_ptr<Scheduler> scheduler) : AdNetwork(std::move(scheduler)) {}

    bool isSupported() const override { return supported_; }
    bool supportsNetwork(const std::string& network) const override { return networks_.contains(network); }
    std::string implementation() const override { return implementation_; }

    void setSupported(bool supported) { supported_ = supported; }
    void setNetworks(std::set<std::string> networks) { networks_ = std::move(networks); }
    void setImplementation(std::string name) { implementation_ = std::move(name); }
    /// Whether `createBanner` gets a view.
    void setBannerAvailable(bool available) { bannerAvailable_ = available; }

    /// What the game asked, oldest first: "initialise admob", "banner UNIT", "load interstitial
    /// UNIT", "show rewardedVideo", "banner visible", "banner hidden".
    const std::vector<std::string>& calls() const { return calls_; }

    void completeInitialisation() { reportInitialised(); }
    void completeLoad(AdFormat format) { reportLoaded(format); }
    void failLoad(AdFormat format, const std::string& reason = "no fill") {
        reportLoadFailed(format, reason);
    }
    /// The viewer watches to the end: a video's reward, then the dismissal.
    void watch(AdFormat format);
    /// The viewer closes early: the dismissal only.
    void close(AdFormat format) { reportDismissed(format); }
    void failShow(AdFormat format, const std::string& reason = "cannot show") {
        reportShowFailed(format, reason);
    }

protected:
    void onInitialise(const std::string& network) override { calls_.push_back("initialise " + network); }
    bool onCreateBanner(const std::string& unitId) override;
    void onLoad(AdFormat format, const std::string& unitId) override;
    void onShow(AdFormat format) override;
    void onBannerVisibility(bool visible) override;

private:
    bool supported_ = true;
    std::set<std::string> networks_{"admob"};
    std::string implementation_ = "Android";
    bool bannerAvailable_ = true;
    std::vector<std::string> calls_;
};

} // namespace rt
