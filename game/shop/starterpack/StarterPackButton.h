#pragma once

#include "game/event/ListenerSet.h"
#include "game/ui/TouchButton.h"

namespace game {

/// The game screen's starter-pack button: visible while the one-hour offer has time left, it
/// opens the offer window in play state "grow". While it is on the stage the offer's seconds
/// count.
class StarterPackButton final : public TouchButton {
public:
    StarterPackButton();

    void update();

private:
    void onAdded(rt::Event& event);
    void onRemoved(rt::Event& event);
    void onClick(rt::Event& event);

    ListenerSet outside_;
};

} // namespace game
