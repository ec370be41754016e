#pragma once

#include <memory>

namespace rt {

class DesktopAdNetwork;
class DesktopBilling;
class Event;
class Sprite;
class Stage;
class StandInCard;

/// Draws what the desktop stand-ins would show on a phone: the ad card (with its close
/// control), a thin outline where the banner would sit at the bottom and the purchase card (buy or cancel),
/// on top of everything on the stage. The window front end makes one after the stage; headless runs need
/// none, since the stand-ins end their cards on their own.
///
/// Owned by the front end by shared_ptr; the stand-ins' listeners hold it weakly.
class StandInOverlay final : public std::enable_shared_from_this<StandInOverlay> {
public:
    static std::shared_ptr<StandInOverlay> attach(const std::shared_ptr<Stage>& stage,
                                                  const std::shared_ptr<DesktopAdNetwork>& ads,
                                                  const std::shared_ptr<DesktopBilling>& billing);
    ~StandInOverlay();

    /// The card on the stage now, if any.
    const std::shared_ptr<StandInCard>& card() const { return card_; }
    bool bannerShown() const { return banner_ != nullptr; }

    StandInOverlay(const std::shared_ptr<Stage>& stage, const std::shared_ptr<DesktopAdNetwork>& ads,
                   const std::shared_ptr<DesktopBilling>& billing);

private:
    void refresh();
    void layout();
    void onResize(Event& event);

    std::weak_ptr<Stage> stage_;
    std::weak_ptr<DesktopAdNetwork> ads_;
    std::weak_ptr<DesktopBilling> billing_;
    std::shared_ptr<StandInCard> card_;
    std::shared_ptr<Sprite> banner_;
};

} // namespace rt
