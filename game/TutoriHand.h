#pragma once

#include "runtime/ListenerHandle.h"

#include <chrono>
#include <memory>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
} // namespace rt

namespace game {

/// The tutorial hands: pointing-hand hints that lead a new player from the first upgrade to the
/// first escape, and the ball-tap hint of the ball game.
///
/// The hands inside the upgrade shop (on a row, on a row's doubling, on the close button) show;
/// the main hints of the poll arrive with the game screen's tutorial work, until then none of
/// them shows. The instance belongs to the run.
class TutoriHand final {
public:
    /// The current run's hands, made at the first call of the run.
    static std::shared_ptr<TutoriHand> getInstance();

    /// Whether the ball-tap hint may show.
    bool enable = true;

    /// Starts the hints of a game start at stages 1 to 3.
    void init();
    /// Offers the ball-tap hint (at every toss of the ball game).
    void tutoriBall();
    /// Takes the ball-tap hint away (at every hit and at the end of the ball game).
    void removeTutoriBall();
    /// Points at the lemon counter for `shown`: the first key costs 999 lemons (a tap on the
    /// field's hanging key before stage 4).
    void initTutori999(std::chrono::milliseconds shown);
    /// Takes the main hint off its parent (the cycle button, the premium tutorial).
    void removeTutori();
    /// The hand on the key button: it becomes the main hint, in `container` (the button group),
    /// and is returned so that its caller can take it away. The hint never takes touches.
    std::shared_ptr<rt::DisplayObject>
    keyTutori(const std::shared_ptr<rt::DisplayObjectContainer>& container);

    /// A hand on a shop row's buy button, taken away at the row's next purchase or claim;
    /// returned. It replaces the shop hint on screen.
    std::shared_ptr<rt::DisplayObject> slotTutori(const std::shared_ptr<rt::DisplayObjectContainer>& row);
    /// A hand on a shop row's waiting doubling, taken away like `slotTutori`'s.
    std::shared_ptr<rt::DisplayObject> slotTutoriLv20(const std::shared_ptr<rt::DisplayObjectContainer>& row);
    /// A hand on the shop's close button, in `shop`; the next shop hint or the shop's closing
    /// takes it away.
    void shopCloseTutori(const std::shared_ptr<rt::DisplayObjectContainer>& shop);
    /// Takes the shop hint off its parent.
    void removeTutoriShop();

private:
    std::shared_ptr<rt::DisplayObject> shopHand(const std::shared_ptr<rt::DisplayObjectContainer>& parent,
                                                double x, double y, double scaleX, double scaleY);
    std::shared_ptr<rt::DisplayObject> rowHand(const std::shared_ptr<rt::DisplayObjectContainer>& row,
                                               double x, double y, double scaleX, double scaleY);

    /// The hint inside the upgrade shop; its parent owns it.
    std::weak_ptr<rt::DisplayObject> tutori_shop_;
    /// Takes a row's hand away at the row's next complete event.
    rt::ListenerHandle shopRowDone_;
    /// The main hint on screen; its parent owns it.
    std::weak_ptr<rt::DisplayObject> tutori_;
};

} // namespace game
