#pragma once

#include "runtime/Scheduler.h"
#include "runtime/services/AdNetwork.h"

#include <chrono>
#include <functional>
#include <optional>

namespace rt {

/// The ad network's desktop stand-in: every ad loads after a short wait, and a full-screen ad
/// is a plain card over the game for a few seconds, with a close control.
///
/// A card left alone ends after `cardTime`, a rewarded video with its reward; the close control
/// (`closeCard`) ends it at once, a video without the reward. The card itself is drawn by the
/// front end from `overlay()`, which it re-reads whenever the overlay listener fires.
class DesktopAdNetwork final : public AdNetwork {
public:
    struct Timing {
        std::chrono::milliseconds initialise{200};
        std::chrono::milliseconds load{1000};
        std::chrono::milliseconds cardTime{3000};
    };
    /// What the front end should draw.
    struct Overlay {
        bool banner = false;
        std::optional<AdFormat> card;
    };

    DesktopAdNetwork(std::weak_ptr<Scheduler> scheduler, Timing timing,
                     std::string implementation = "desktop");
    explicit DesktopAdNetwork(std::weak_ptr<Scheduler> scheduler)
        : DesktopAdNetwork(std::move(scheduler), Timing{}) {}

    bool isSupported() const override { return true; }
    bool supportsNetwork(const std::string&) const override { return true; }
    std::string implementation() const override { return implementation_; }

    Overlay overlay() const { return {isBannerVisible() && isLoaded(AdFormat::Banner), card_}; }
    void setOverlayListener(std::function<void()> listener) { overlayListener_ = std::move(listener); }
    /// The card's close control.
    void closeCard();

protected:
    void onInitialise(const std::string& network) override;
    bool onCreateBanner(const std::string& unitId) override;
    void onLoad(AdFormat format, const std::string& unitId) override;
    void onShow(AdFormat format) override;
    void onBannerVisibility(bool visible) override;
    void onReported(const AdEvent& event) override;

private:
    /// Runs `step` after a wait, unless this network is gone by then.
    TimerHandle after(std::chrono::milliseconds wait, std::function<void(DesktopAdNetwork&)> step);
    void endCard(bool watched);
    void notifyOverlay();

    Timing timing_;
    std::string implementation_;
    std::optional<AdFormat> card_;
    TimerHandle cardTimer_ = 0;
    std::function<void()> overlayListener_;
};

} // namespace rt
