#pragma once

#include "game/mobile/ad/IADUtil.h"
#include "runtime/Scheduler.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class AdNetwork;
enum class AdFormat;
} // namespace rt

namespace game {

/// The game's wrapper over the device's ad network (AdMob): a banner at the bottom of the
/// screen, interstitials between scenes and rewarded videos.
///
/// Nothing happens until the network reports its set-up; where the device has no ad service,
/// or one without AdMob, ads stay off for the run and every call does nothing. After set-up the
/// banner, the interstitial and the rewarded video are loaded at once; an interstitial or video
/// is loaded again after it is dismissed, and RELOAD_DELAY after a failed load.
///
/// Rewarded-video outcomes go out on the static `dispatcher`: CHANGE when a video has loaded
/// and when one has gone (dismissed, or failed to show), COMPLETE when its viewer earned the
/// reward (always before that video's CHANGE). A listener acts on COMPLETE only when `type()`
/// is its own RewardedVideoType tag.
///
/// One instance per run (`getInstance`); it holds the network weakly, since the runtime owns it.
class ADMobUtil final : public IADUtil {
public:
    static constexpr const char* NETWORK = "admob";
    static constexpr std::chrono::milliseconds RELOAD_DELAY{30'000};

    static const std::shared_ptr<ADMobUtil>& getInstance();
    /// Lives for the whole process; listeners capture weakly or remove themselves.
    static const std::shared_ptr<rt::EventDispatcher>& dispatcher();

    /// Takes the Android ad units when the network's implementation is "Android", else the iOS
    /// ones (settings AD_BANNER_*, AD_INTERSTITIAL_*, AD_REWARDED_*).
    ADMobUtil();
    ~ADMobUtil() override;

    /// Once per run; later calls do nothing.
    void init() override;
    bool isEnable() const override { return setupComplete_; }
    bool isInterstitialReady() const;
    bool isRewardedVideoReady() const;

    /// Both ignored before set-up. After it they set the remembered wish, which a banner that
    /// loads later follows, and show or hide the banner when there is one.
    void showBanner() override;
    void hideBanner() override;
    /// Shows a loaded interstitial; otherwise nothing.
    void showInterstitial() override;
    /// Keeps `callback` (replacing any earlier one, whether or not anything shows), then shows
    /// the interstitial when it has loaded, or waits for its next load and shows it then. The
    /// callback runs once, when the interstitial shown is dismissed or fails to show.
    void showPendingInterstitial(std::function<void()> callback = {});
    /// Shows a loaded rewarded video for the control tagged `tag`; does nothing (and keeps the
    /// old `type()`) when none has loaded.
    void showPendingRewardedVideo(const std::string& tag);
    void rewardVideo(const std::string& tag) { showPendingRewardedVideo(tag); }
    /// Takes the banner away for good.
    void dispose() override;

    /// The tag of the rewarded video shown last; "" before the first.
    const std::string& type() const { return type_; }
    const std::string& bannerId() const { return bannerId_; }
    const std::string& fullId() const { return fullId_; }
    const std::string& videoId() const { return videoId_; }

private:
    void onAdEvent(rt::Event& event);
    void onInterstitialEvent(const std::string& type);
    void onRewardedVideoEvent(const std::string& type);
    void loadBanner();
    void loadInterstitial();
    void loadRewardedVideo();
    void reloadLater(rt::AdFormat format);
    std::shared_ptr<rt::AdNetwork> network() const { return network_.lock(); }

    std::weak_ptr<rt::AdNetwork> network_;
    std::string bannerId_;
    std::string fullId_;
    std::string videoId_;
    bool initStarted_ = false;
    bool setupComplete_ = false;
    bool isShowBanner_ = true;
    bool interstitialCreated_ = false;
    bool rewardedCreated_ = false;
    /// A shown interstitial's callback waits here until the interstitial has gone.
    std::function<void()> callbackInterstitial_;
    /// Waiting for the next interstitial to load, to show it then; one wait at most, so two
    /// asks before a load never show two interstitials back to back.
    bool waitingForInterstitial_ = false;
    std::string type_;
    /// Pending reloads after failed loads, by format.
    std::array<rt::ScheduledCall, 3> reloads_;
    std::vector<rt::ListenerHandle> listeners_;
};

} // namespace game
