/*
 * Acts as an ad network by means of timers. Initialising and loading wait a set time and then
 * report success; showing a full-screen ad sets `card_` and starts a timer. The timer and
 * `closeCard` both end in `endCard`, which clears the card, reports the outcome to the base class
 * and tells the listener to read the overlay again.
 */
#include "runtime/services/DesktopAdNetwork.h"

#include "runtime/Log.h"

namespace rt {

DesktopAdNetwork::DesktopAdNetwork(std::weak_ptr<Scheduler> scheduler, Timing timing,
                                   std::string implementation)
    : AdNetwork(std::move(scheduler)), timing_(timing), implementation_(std::move(implementation)) {}

void DesktopAdNetwork::closeCard() {
    // `endCard` reads `card_` unchecked, so a close that comes after the card has ended must stop
    // here.
    if (card_)
        endCard(false);
}

void DesktopAdNetwork::onInitialise(const std::string& network) {
    Log::info("ads: setting up " + network + " (desktop stand-in)");
    after(timing_.initialise, [](DesktopAdNetwork& self) { self.reportInitialised(); });
}

bool DesktopAdNetwork::onCreateBanner(const std::string& unitId) {
    Log::info("ads: banner view for unit " + unitId);
    return true;
}

void DesktopAdNetwork::onLoad(AdFormat format, const std::string& unitId) {
    Log::info(std::string("ads: loading ") + adFormatName(format) + " " + unitId);
    after(timing_.load, [format](DesktopAdNetwork& self) { self.reportLoaded(format); });
}

void DesktopAdNetwork::onShow(AdFormat format) {
    Log::info(std::string("ads: showing the ") + adFormatName(format) + " card");
    card_ = format;
    cardTimer_ = after(timing_.cardTime, [](DesktopAdNetwork& self) { self.endCard(true); });
    notifyOverlay();
}

void DesktopAdNetwork::onBannerVisibility(bool visible) {
    Log::info(visible ? "ads: banner shown" : "ads: banner hidden");
    notifyOverlay();
}

void DesktopAdNetwork::onReported(const AdEvent& event) {
    // A banner asked for before it loaded appears once it has.
    if (event.type() == AdEvent::LOADED && event.format() == AdFormat::Banner)
        notifyOverlay();
}

// Returns 0 and never runs `step` when the scheduler is gone.
TimerHandle DesktopAdNetwork::after(std::chrono::milliseconds wait,
                                    std::function<void(DesktopAdNetwork&)> step) {
    auto scheduler = this->scheduler().lock();
    if (!scheduler)
        return 0;
    std::weak_ptr<EventDispatcher> weak = weak_from_this();
    return scheduler->delay(wait, [weak, step = std::move(step)] {
        if (auto self = weak.lock())
            step(static_cast<DesktopAdNetwork&>(*self));
    });
}

void DesktopAdNetwork::endCard(bool watched) {
    const AdFormat format = *card_;
    // An early close must stop the timer, or it would later end a card that is no longer there.
    if (auto scheduler = this->scheduler().lock())
        scheduler->cancel(cardTimer_);
    cardTimer_ = 0;
    card_.reset();
    Log::info(std::string("ads: ") + adFormatName(format) + (watched ? " card ended" : " card closed early"));
    // The reward goes first: the base class drops it once the dismissal has cleared `showing`.
    if (format == AdFormat::RewardedVideo && watched)
        reportRewarded(format);
    reportDismissed(format);
    notifyOverlay();
}

void DesktopAdNetwork::notifyOverlay() {
    if (overlayListener_)
        overlayListener_();
}

} // namespace rt
