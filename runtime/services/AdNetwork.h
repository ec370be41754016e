#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/services/AdEvent.h"
#include "runtime/services/AdFormat.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace rt {

class Scheduler;

/// The device's ad network, as the game's ad wrapper sees it.
///
/// The life of each format: `load` -> LOADED or LOAD_FAILED; `show` of a loaded interstitial or
/// video -> SHOWN, for a video REWARDED when earned, then DISMISSED (or SHOW_FAILED); after
/// that the format must be loaded again. A banner shows and hides while loaded. Every event is
/// an AdEvent on this dispatcher, sent on the main thread on a later turn than the call that
/// caused it. Calls before INITIALISED are ignored, as the real services do.
///
/// This base holds the state machine; a stand-in decides when and how each step ends, through
/// the protected `report...` calls: DesktopAdNetwork on its own timers, RecordingAdNetwork when
/// the test says. Held by shared_ptr (the ServiceRegistry owns it).
class AdNetwork : public EventDispatcher {
public:
    ~AdNetwork() override = default;

    /// False where the device has no ad service at all.
    virtual bool isSupported() const = 0;
    /// Whether the service can serve the named network ("admob").
    virtual bool supportsNetwork(const std::string& network) const = 0;
    /// The service's implementation name: "Android", "iOS" or "desktop".
    virtual std::string implementation() const = 0;

    /// Sets the service up for a network; INITIALISED follows.
    void initialise(const std::string& network);
    bool isInitialised() const { return initialised_; }

    /// Makes the banner view; false when the device gives none (then there is no banner).
    bool createBanner(const std::string& unitId);
    bool hasBanner() const { return hasBanner_; }
    void destroyBanner();

    void load(AdFormat format, const std::string& unitId);
    bool isLoaded(AdFormat format) const { return slot(format).loaded; }
    /// Shows a loaded ad. Showing a full-screen ad that has not loaded reports SHOW_FAILED.
    void show(AdFormat format);
    /// Hides the banner; full-screen ads end only through their own flow.
    void hideBanner();
    bool isBannerVisible() const { return bannerVisible_; }
    /// The full-screen ad on screen now, if any.
    bool isShowing(AdFormat format) const { return slot(format).showing; }

protected:
    explicit AdNetwork(std::weak_ptr<Scheduler> scheduler);

    // What a stand-in does when the game asks; the default is to wait for a report.
    virtual void onInitialise(const std::string& network) { (void)network; }
    virtual bool onCreateBanner(const std::string& unitId) = 0;
    virtual void onLoad(AdFormat format, const std::string& unitId) {
        (void)format;
        (void)unitId;
    }
    virtual void onShow(AdFormat format) { (void)format; }
    virtual void onBannerVisibility(bool visible) { (void)visible; }
    /// After an event has been sent, with the state already changed.
    virtual void onReported(const AdEvent& event) { (void)event; }

    // How a step ends. Each sends its event on a later turn (through the scheduler).
    void reportInitialised();
    void reportLoaded(AdFormat format);
    void reportLoadFailed(AdFormat format, const std::string& reason);
    void reportRewarded(AdFormat format);
    void reportDismissed(AdFormat format);
    void reportShowFailed(AdFormat format, const std::string& reason);

    /// Runs `fn` on a later turn; dropped when this network or the scheduler is gone.
    void later(std::function<void(AdNetwork&)> fn);
    std::weak_ptr<Scheduler> scheduler() const { return scheduler_; }

private:
    struct Slot {
        bool loading = false;
        bool loaded = false;
        bool showing = false;
    };
    Slot& slot(AdFormat format) { return slots_[static_cast<std::size_t>(format)]; }
    const Slot& slot(AdFormat format) const { return slots_[static_cast<std::size_t>(format)]; }
    void send(const char* type, AdFormat format, const std::string& message = {});

    std::weak_ptr<Scheduler> scheduler_;
    bool initialising_ = false;
    bool initialised_ = false;
    bool hasBanner_ = false;
    bool bannerVisible_ = false;
    std::array<Slot, 3> slots_{};
};

} // namespace rt
