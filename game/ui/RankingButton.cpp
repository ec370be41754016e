/*
 * Opens the leaderboards and records in the save data that the player has used them. The press
 * count lives in a slot of the run, not in the button, so the turns carry on when the button is
 * made anew.
 */
#include "game/ui/RankingButton.h"

#include "game/ClearStage.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/PlayControl.h"
#include "game/framework/PlayState.h"
#include "game/mobile/GameCenterID.h"
#include "game/mobile/GameCenterManager.h"
#include "game/ui/FirstPlacement.h"
#include "game/utils/FirebaseManager.h"
#include "runtime/MouseEvent.h"

namespace game {

std::uint32_t& RankingButton::count() {
    return Framework::current().slot<Turns>().count;
}

void RankingButton::symbolReady() {
    gotoAndStop(Framework::isAndroid() ? 1 : 2);
    FirstPlacement::then(*this, [this] {
        setVisible(Framework::current().data &&
                   Framework::current().data->memoryLoad().isClear >= ClearStage::IDLE);
    });
    std::weak_ptr<RankingButton> weak = std::static_pointer_cast<RankingButton>(shared_from_this());
    addEventListener(rt::MouseEvent::CLICK, [weak](rt::Event&) {
        if (auto self = weak.lock())
            self->onClick();
    });
}

void RankingButton::onClick() {
    // Leaves before anything is logged, saved or counted unless the pet is in the GROW state and
    // save data exists.
    if (!Framework::current().play() || Framework::current().play()->state() != PlayState::GROW ||
        !Framework::current().data)
        return;
    FirebaseManager::logEvent("game-ranking");
    SaveRecord& record = Framework::current().data->memoryLoad();
    // Only the press that first sets the flag writes the save.
    if (!record.readyGameCenter) {
        record.readyGameCenter = true;
        Framework::current().data->memorySave();
    }
    // Android returns here, so its presses do not advance the turns.
    if (Framework::isAndroid()) {
        GameCenterManager::showLeaderboard();
        return;
    }
    // A reference, so the increment below reaches the slot.
    std::uint32_t& presses = count();
    // Count 0 opens the ball board, 1 the escape board, 2 the ball board again.
    GameCenterManager::showLeaderboard(presses % 2 == 0 ? GameCenterID::LEADERBOARD_IOS_BALL()
                                                        : GameCenterID::LEADERBOARD_IOS_ESCAPE());
    ++presses;
}

} // namespace game
