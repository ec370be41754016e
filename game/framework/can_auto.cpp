/*
 * Chooses the can's picture whenever frame 1 runs, showing the plain one when no game data exists
 * and doing nothing without the child.
 */
#include "game/framework/can_auto.h"

#include "game/framework/Framework.h"
#include "game/framework/GameData.h"

namespace game {

can_auto::can_auto() {
    addFrameScript(1, [this] { frame1(); });
}

void can_auto::frame1() {
    auto can = std::dynamic_pointer_cast<rt::MovieClip>(getChildByName("can"));
    if (!can)
        return;
    const bool premium = Framework::current().data && Framework::current().data->isPremium();
    can->gotoAndStop(premium ? 2 : 1);
}

} // namespace game
