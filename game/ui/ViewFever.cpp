/*
 * Turns the remaining fever time into one of two still frames.
 */
#include "game/ui/ViewFever.h"

#include "game/popup/PopFever.h"

namespace game {

ViewFever::ViewFever() : PollingClip(POLL) {}

void ViewFever::update() {
    gotoAndStop(PopFever::getNeedTime() > 0 ? 1 : 2);
}

} // namespace game
