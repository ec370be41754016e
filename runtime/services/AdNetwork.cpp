/*
 * Runs the load and show state of the ad formats between the game's requests and a subclass that
 * does the work. A request checks the flags, changes them and calls an `on...` hook; the subclass
 * answers through a `report...` call. Reports are queued with `later` and check the flags again
 * when they run, so one that no longer fits the state is dropped without an event.
 */
#include "runtime/services/AdNetwork.h"

#include "runtime/Scheduler.h"

namespace rt {

AdNetwork::AdNetwork(std::weak_ptr<Scheduler> scheduler) : scheduler_(std::move(scheduler)) {}

void AdNetwork::initialise(const std::string& network) {
    if (initialising_ || initialised_)
        return;
    // Never cleared again, so a second call does nothing, even while the first is still pending.
    initialising_ = true;
    onInitialise(network);
}

bool AdNetwork::createBanner(const std::string& unitId) {
    if (!initialised_)
        return false;
    hasBanner_ = onCreateBanner(unitId);
    return hasBanner_;
}

void AdNetwork::destroyBanner() {
    if (bannerVisible_)
        onBannerVisibility(false);
    hasBanner_ = false;
    bannerVisible_ = false;
    slot(AdFormat::Banner) = Slot{};
}

void AdNetwork::load(AdFormat format, const std::string& unitId) {
    Slot& s = slot(format);
    // A loaded format may be loaded again: `loaded` stays true meanwhile, and a failed reload
    // leaves it so.
    if (!initialised_ || s.loading || s.showing || (format == AdFormat::Banner && !hasBanner_))
        return;
    s.loading = true;
    onLoad(format, unitId);
}

void AdNetwork::show(AdFormat format) {
    if (!initialised_)
        return;
    if (format == AdFormat::Banner) {
        if (hasBanner_ && !bannerVisible_) {
            bannerVisible_ = true;
            onBannerVisibility(true);
        }
        return;
    }
    Slot& s = slot(format);
    if (s.showing)
        return;
    if (!s.loaded) {
        later([format](AdNetwork& self) { self.send(AdEvent::SHOW_FAILED, format, "no ad loaded"); });
        return;
    }
    // Showing uses the ad up, so the next show needs a new load.
    s.loaded = false;
    s.showing = true;
    // Queued before the hook runs, so SHOWN goes into the queue ahead of a report that `onShow`
    // makes at once.
    later([format](AdNetwork& self) { self.send(AdEvent::SHOWN, format); });
    onShow(format);
}

void AdNetwork::hideBanner() {
    if (!bannerVisible_)
        return;
    bannerVisible_ = false;
    onBannerVisibility(false);
}

void AdNetwork::reportInitialised() {
    later([](AdNetwork& self) {
        if (self.initialised_)
            return;
        self.initialised_ = true;
        // INITIALISED concerns the whole network; Banner only fills the format argument.
        self.send(AdEvent::INITIALISED, AdFormat::Banner);
    });
}

void AdNetwork::reportLoaded(AdFormat format) {
    later([format](AdNetwork& self) {
        Slot& s = self.slot(format);
        if (!s.loading)
            return;
        s.loading = false;
        s.loaded = true;
        self.send(AdEvent::LOADED, format);
    });
}

void AdNetwork::reportLoadFailed(AdFormat format, const std::string& reason) {
    later([format, reason](AdNetwork& self) {
        Slot& s = self.slot(format);
        if (!s.loading)
            return;
        s.loading = false;
        self.send(AdEvent::LOAD_FAILED, format, reason);
    });
}

void AdNetwork::reportRewarded(AdFormat format) {
    later([format](AdNetwork& self) {
        // A reward counts only while the ad is showing, so a subclass must report it before the
        // dismissal.
        if (self.slot(format).showing)
            self.send(AdEvent::REWARDED, format);
    });
}

void AdNetwork::reportDismissed(AdFormat format) {
    later([format](AdNetwork& self) {
        Slot& s = self.slot(format);
        if (!s.showing)
            return;
        s.showing = false;
        self.send(AdEvent::DISMISSED, format);
    });
}

void AdNetwork::reportShowFailed(AdFormat format, const std::string& reason) {
    later([format, reason](AdNetwork& self) {
        Slot& s = self.slot(format);
        if (!s.showing)
            return;
        s.showing = false;
        self.send(AdEvent::SHOW_FAILED, format, reason);
    });
}

// The task holds only a weak pointer, so a queued step does not keep the network alive. The
// network must be held by a shared_ptr; otherwise the weak pointer is empty and the step is
// dropped.
void AdNetwork::later(std::function<void(AdNetwork&)> fn) {
    auto scheduler = scheduler_.lock();
    if (!scheduler)
        return;
    std::weak_ptr<EventDispatcher> weak = weak_from_this();
    scheduler->delay(std::chrono::milliseconds(0), [weak, fn = std::move(fn)] {
        if (auto self = weak.lock())
            fn(static_cast<AdNetwork&>(*self));
    });
}

void AdNetwork::send(const char* type, AdFormat format, const std::string& message) {
    AdEvent event(type, format, message);
    dispatchEvent(event);
    onReported(event);
}

} // namespace rt
