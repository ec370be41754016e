#pragma once

#include "game/ui/PollingClip.h"

#include <chrono>

namespace game {

/// The fever mark of the game screen: frame 1 while fever time cools down, frame 2 once it is
/// ready; looked at when it comes on the stage and every second while there.
class ViewFever final : public PollingClip {
public:
    static constexpr std::chrono::milliseconds POLL{1000};

    ViewFever();

    void update() override;
};

} // namespace game
