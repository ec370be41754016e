#include "runtime/services/StandInOverlay.h"

#include "runtime/Stage.h"
#include "runtime/services/DesktopAdNetwork.h"
#include "runtime/services/DesktopBilling.h"
#include "runtime/services/StandInCard.h"

namespace rt {

std::shared_ptr<StandInOverlay> StandInOverlay::attach(const std::shared_ptr<Stage>& stage,
                                                       const std::shared_ptr<DesktopAdNetwork>& ads,
                                                       const std::shared_ptr<DesktopBilling>& billing) {
    auto overlay = std::make_shared<StandInOverlay>(stage, ads, billing);
    std::weak_ptr<StandInOverlay> weak = overlay;
    auto refresh = [weak] {
        if (auto self = weak.lock())
            self->refresh();
    };
    if (ads)
        ads->setOverlayListener(refresh);
    if (billing)
        billing->setCardListener(refresh);
    if (stage)
        stage->listen(Event::RESIZE, overlay.get(), &StandInOverlay::onResize);
    // Picks up a card or banner that was already showing before the listeners were set.
    overlay->refresh();
    return overlay;
}

StandInOverlay::StandInOverlay(const std::shared_ptr<Stage>& stage,
                               const std::shared_ptr<DesktopAdNetwork>& ads,
                               const std::shared_ptr<DesktopBilling>& billing)
    : stage_(stage), ads_(ads), billing_(billing) {}

StandInOverlay::~StandInOverlay() {
    auto stage = stage_.lock();
    if (!stage)
        return;
    // The stage was given a raw pointer to this overlay, so the listener must go before the object
    // does.
    stage->unlisten(Event::RESIZE, this, &StandInOverlay::onResize);
    if (card_)
        stage->removeChild(card_.get());
    if (banner_)
        stage->removeChild(banner_.get());
}

void StandInOverlay::onResize(Event&) {
    layout();
}

void StandInOverlay::refresh() {
    auto stage = stage_.lock();
    if (!stage)
        return;
    if (card_)
        stage->removeChild(card_.get());
    card_.reset();
    if (banner_)
        stage->removeChild(banner_.get());
    banner_.reset();

    auto ads = ads_.lock();
    auto billing = billing_.lock();
    const auto adOverlay = ads ? ads->overlay() : DesktopAdNetwork::Overlay{};
    std::weak_ptr<DesktopAdNetwork> weakAds = ads;
    std::weak_ptr<DesktopBilling> weakBilling = billing;
    if (adOverlay.banner) {
        banner_ = std::make_shared<Sprite>();
        // Only a picture of where the banner would be: the controls it covers stay usable.
        banner_->setMouseEnabled(false);
        stage->addChild(banner_);
    }
    // One card at a time, and the ad card wins. A purchase card waiting behind it appears at a
    // later refresh, if billing still has it by then.
    if (adOverlay.card) {
        const char* title = *adOverlay.card == AdFormat::RewardedVideo ? "Video ad (desktop stand-in)"
                                                                       : "Ad (desktop stand-in)";
        card_ = std::make_shared<StandInCard>(
            title, std::vector<StandInCard::Button>{{"Close", [weakAds] {
                                                         if (auto a = weakAds.lock())
                                                             a->closeCard();
                                                     }}});
    } else if (billing && billing->card()) {
        card_ = std::make_shared<StandInCard>(
            "Buy " + *billing->card() + "? (desktop store)",
            std::vector<StandInCard::Button>{{"Buy",
                                              [weakBilling] {
                                                  if (auto b = weakBilling.lock())
                                                      b->confirmCard();
                                              }},
                                             {"Cancel", [weakBilling] {
                                                  if (auto b = weakBilling.lock())
                                                      b->cancelCard();
                                              }}});
    }
    // Added after the banner, so that the card lies above the strip when both show.
    if (card_)
        stage->addChild(card_);
    // The banner sprite is still empty here; the layout gives it its drawing.
    layout();
}

void StandInOverlay::layout() {
    auto stage = stage_.lock();
    if (!stage)
        return;
    const double width = stage->stageWidth();
    const double height = stage->stageHeight();
    if (card_)
        card_->layout(width, height);
    if (banner_) {
        // A sixteenth of the stage height but at least 50 pixels: 60 on a stage 960 high, while
        // 640 would give 40 and is raised to 50.
        const double strip = std::max(50.0, height / 16);
        // The same sprite is drawn again at each resize, so the old strip has to be wiped first.
        banner_->graphics().clear();
        banner_->graphics().beginFill(0x455A64);
        banner_->graphics().drawRect(0, height - strip, width, strip);
        banner_->graphics().endFill();
    }
}

} // namespace rt
