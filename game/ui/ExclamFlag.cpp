/*
 * Checks a one-shot mark on each frame: while it is open the saved stage decides visibility, and
 * once it is closed the clip removes itself.
 */
#include "game/ui/ExclamFlag.h"

#include "game/ClearStage.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "runtime/DisplayObjectContainer.h"

namespace game {

void ExclamFlag::symbolReady() {
    frame_ = subscribe(rt::Event::ENTER_FRAME, this, &ExclamFlag::onFrame);
}

void ExclamFlag::onFrame(rt::Event&) {
    auto* run = Framework::tryCurrent();
    if (!run || !run->data)
        return;
    GameData& data = *run->data;
    if (data.isEnable(mark_)) {
        setVisible(data.memoryLoad().isClear >= ClearStage::IDLE);
        return;
    }
    frame_.reset();
    // The parent may hold the last reference, so no member is touched after this.
    if (auto* p = parent())
        p->removeChild(this);
}

} // namespace game
