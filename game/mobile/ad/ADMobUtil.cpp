/*
 * Drives banner, interstitial and rewarded video ads from the reports of the runtime's ad network.
 * init() subscribes one handler to the report types it needs and asks for set-up; the set-up
 * report opens the gate that the show calls test and starts the first loads. Later reports are
 * sorted by format: they show a remembered banner or a waiting interstitial, pass video outcomes
 * to the shared dispatcher, and start the next load. The network is held weakly and locked anew
 * for each use.
 */
#include "game/mobile/ad/ADMobUtil.h"

#include "game/debug/Debug.h"
#include "game/framework/Framework.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"
#include "runtime/services/AdEvent.h"
#include "runtime/services/AdNetwork.h"
#include "runtime/services/ServiceRegistry.h"

namespace game {

namespace {

// Kept by the run, so the next run starts without it.
namespace {
struct MadeOfRun {
    std::shared_ptr<ADMobUtil> made;
};
} // namespace

std::shared_ptr<ADMobUtil>& instance() {
    return Framework::current().slot<MadeOfRun>().made;
}

// The enum value is the index into the three entries of reloads_, so it must stay below 3.
std::size_t slot(rt::AdFormat format) {
    return static_cast<std::size_t>(format);
}

} // namespace

const std::shared_ptr<ADMobUtil>& ADMobUtil::getInstance() {
    if (!instance())
        instance() = std::make_shared<ADMobUtil>();
    return instance();
}

// Kept by the run, so the next run starts without it.
namespace {
// The dispatcher is made together with its slot, so listeners can subscribe before an ADMobUtil
// exists.
struct MadeOfRunX {
    const std::shared_ptr<rt::EventDispatcher> made = std::make_shared<rt::EventDispatcher>();
};
} // namespace

const std::shared_ptr<rt::EventDispatcher>& ADMobUtil::dispatcher() {
    return Framework::current().slot<MadeOfRunX>().made;
}

ADMobUtil::ADMobUtil() {
    auto& runtime = rt::Runtime::current();
    network_ = runtime.services().ads();
    const auto ads = network();
    // With "Android" the banner key below is AD_BANNER_ANDROID; any other name, or no network at
    // all, gives AD_BANNER_IOS.
    const std::string platform = ads && ads->implementation() == "Android" ? "ANDROID" : "IOS";
    const auto& settings = runtime.settings();
    bannerId_ = settings.getString("AD_BANNER_" + platform);
    fullId_ = settings.getString("AD_INTERSTITIAL_" + platform);
    videoId_ = settings.getString("AD_REWARDED_" + platform);
}

ADMobUtil::~ADMobUtil() = default;

void ADMobUtil::init() {
    if (initStarted_)
        return;
    // Set before the support checks, so a run without a usable network does not repeat them.
    initStarted_ = true;
    const auto ads = network();
    if (!ads || !ads->isSupported())
        return;
    if (!ads->supportsNetwork(NETWORK))
        return;
    // shared_from_this() needs an owning shared_ptr and cannot work in the constructor, which is
    // why the subscription happens here. The weak capture keeps the listeners from prolonging the
    // wrapper's life.
    std::weak_ptr<ADMobUtil> weak = std::static_pointer_cast<ADMobUtil>(shared_from_this());
    const auto hear = [weak](rt::Event& e) {
        if (auto self = weak.lock())
            self->onAdEvent(e);
    };
    // One listener for every report: the network tells the formats apart on the event.
    for (const char* type :
         {rt::AdEvent::INITIALISED, rt::AdEvent::LOADED, rt::AdEvent::LOAD_FAILED, rt::AdEvent::SHOWN,
          rt::AdEvent::SHOW_FAILED, rt::AdEvent::REWARDED, rt::AdEvent::DISMISSED})
        listeners_.push_back(ads->subscribe(type, hear));
    // Comes after the subscriptions, so that even a report sent during this call is heard.
    ads->initialise(NETWORK);
}

bool ADMobUtil::isInterstitialReady() const {
    const auto ads = network();
    return setupComplete_ && ads && ads->isLoaded(rt::AdFormat::Interstitial);
}

bool ADMobUtil::isRewardedVideoReady() const {
    const auto ads = network();
    return setupComplete_ && ads && ads->isLoaded(rt::AdFormat::RewardedVideo);
}

void ADMobUtil::showBanner() {
    if (!setupComplete_)
        return;
    isShowBanner_ = true;
    if (const auto ads = network(); ads && ads->hasBanner())
        ads->show(rt::AdFormat::Banner);
}

void ADMobUtil::hideBanner() {
    if (!setupComplete_)
        return;
    isShowBanner_ = false;
    if (const auto ads = network(); ads && ads->hasBanner())
        ads->hideBanner();
}

void ADMobUtil::showInterstitial() {
    if (!setupComplete_ || !interstitialCreated_ || !isInterstitialReady())
        return;
    network()->show(rt::AdFormat::Interstitial);
}

void ADMobUtil::showPendingInterstitial(std::function<void()> callback) {
    callbackInterstitial_ = std::move(callback);
    if (!setupComplete_ || !interstitialCreated_)
        return;
    if (isInterstitialReady()) {
        waitingForInterstitial_ = false;
        network()->show(rt::AdFormat::Interstitial);
        return;
    }
    // The wait is only a flag; the LOADED report picks it up and shows the ad with the callback
    // stored above.
    waitingForInterstitial_ = true;
}

void ADMobUtil::showPendingRewardedVideo(const std::string& tag) {
    if (!setupComplete_ || !rewardedCreated_ || !isRewardedVideoReady())
        return;
    // Set before the video is shown, so listeners that compare type() on COMPLETE already find the
    // new tag.
    type_ = tag;
    network()->show(rt::AdFormat::RewardedVideo);
}

void ADMobUtil::dispose() {
    if (const auto ads = network())
        ads->destroyBanner();
}

void ADMobUtil::onAdEvent(rt::Event& event) {
    const auto& ad = static_cast<rt::AdEvent&>(event);
    const std::string& type = ad.type();
    if (type == rt::AdEvent::INITIALISED) {
        // A repeated set-up report must not start the three loads again.
        if (setupComplete_)
            return;
        setupComplete_ = true;
        Debug::log("ADMobUtil-initialised");
        loadBanner();
        loadInterstitial();
        loadRewardedVideo();
        return;
    }
    switch (ad.format()) {
    case rt::AdFormat::Banner:
        // The wish starts as true, so the first banner appears as soon as it loads unless
        // hideBanner() was called after set-up.
        if (type == rt::AdEvent::LOADED && isShowBanner_)
            showBanner();
        else if (type == rt::AdEvent::LOAD_FAILED)
            Debug::log("ADMobUtil-banner failed: " + ad.message());
        break;
    case rt::AdFormat::Interstitial:
        onInterstitialEvent(type);
        break;
    case rt::AdFormat::RewardedVideo:
        onRewardedVideoEvent(type);
        break;
    }
}

void ADMobUtil::onInterstitialEvent(const std::string& type) {
    if (type == rt::AdEvent::SHOWN) {
        Debug::log("ADMobUtil-interstitial shown");
    } else if (type == rt::AdEvent::LOADED) {
        Debug::log("ADMobUtil-interstitial loaded");
        if (waitingForInterstitial_) {
            // Cleared before the call, because the call sets it again if the ad turns out not to
            // be ready. The callback parameter is taken by value, so passing the member hands over
            // a copy, which is then stored back in the same member.
            waitingForInterstitial_ = false;
            showPendingInterstitial(callbackInterstitial_);
        }
    } else if (type == rt::AdEvent::DISMISSED || type == rt::AdEvent::SHOW_FAILED) {
        loadInterstitial();
        // The flow that asked goes on whether or not the ad could be seen.
        auto callback = std::move(callbackInterstitial_);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly. This
        // happens before the callback runs, so a callback that asks for another interstitial can
        // store its own follow-up without losing it.
        callbackInterstitial_ = nullptr;
        if (callback)
            callback();
    } else if (type == rt::AdEvent::LOAD_FAILED) {
        // The waiting flag and the callback are left alone, so a pending request survives the
        // failure and is served by a later load.
        reloadLater(rt::AdFormat::Interstitial);
    }
}

void ADMobUtil::onRewardedVideoEvent(const std::string& type) {
    if (type == rt::AdEvent::LOADED) {
        dispatcher()->dispatchEvent(rt::Event(rt::Event::CHANGE));
    } else if (type == rt::AdEvent::LOAD_FAILED) {
        reloadLater(rt::AdFormat::RewardedVideo);
    } else if (type == rt::AdEvent::REWARDED) {
        dispatcher()->dispatchEvent(rt::Event(rt::Event::COMPLETE));
    } else if (type == rt::AdEvent::DISMISSED || type == rt::AdEvent::SHOW_FAILED) {
        // A video that could not show is gone as well: without a new load the video buttons
        // would stay hidden for the rest of the run.
        dispatcher()->dispatchEvent(rt::Event(rt::Event::CHANGE));
        loadRewardedVideo();
    }
}

void ADMobUtil::loadBanner() {
    const auto ads = network();
    // The banner must exist before it can be loaded; when the network makes none, no load is asked
    // for.
    if (!ads || !ads->createBanner(bannerId_))
        return;
    ads->load(rt::AdFormat::Banner, bannerId_);
}

void ADMobUtil::loadInterstitial() {
    const auto ads = network();
    if (!setupComplete_ || !ads)
        return;
    interstitialCreated_ = true;
    ads->load(rt::AdFormat::Interstitial, fullId_);
}

void ADMobUtil::loadRewardedVideo() {
    const auto ads = network();
    if (!setupComplete_ || !ads)
        return;
    rewardedCreated_ = true;
    ads->load(rt::AdFormat::RewardedVideo, videoId_);
}

void ADMobUtil::reloadLater(rt::AdFormat format) {
    auto& reload = reloads_[slot(format)];
    // A further failure keeps the reload already planned: failures at 0 s and 10 s lead to one new
    // load at 30 s, not two.
    if (reload.pending())
        return;
    // Only the interstitial and rewarded handlers call this method, so the else branch stands for
    // the rewarded video. A failed banner is logged and not retried here.
    reload = rt::Runtime::current().scheduler().schedule(RELOAD_DELAY, [this, format] {
        if (format == rt::AdFormat::Interstitial)
            loadInterstitial();
        else
            loadRewardedVideo();
    });
}

} // namespace game
