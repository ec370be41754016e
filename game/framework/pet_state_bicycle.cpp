/*
 * Reads the upgrade level only when frame 1 runs, so a level bought later shows at the next pass
 * through that frame.
 */
#include "game/framework/pet_state_bicycle.h"

#include "game/upgrade/UpgradeManager.h"

namespace game {

pet_state_bicycle::pet_state_bicycle() {
    addFrameScript(1, [this] { frame1(); });
}

void pet_state_bicycle::frame1() {
    auto img = getChildByName("img");
    const bool riding = UpgradeManager::getLevel(UpgradeManager::TYPE_QUALITY3) > 0;
    if (img)
        img->setVisible(riding);
    if (riding)
        stop();
}

} // namespace game
