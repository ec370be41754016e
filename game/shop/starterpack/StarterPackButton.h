#pragma once

#include "game/ui/TouchButton.h"
#include "runtime/ListenerHandle.h"

#include <vector>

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

    std::vector<rt::ListenerHandle> outside_;
};

} // namespace game
