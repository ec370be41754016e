#include "game/TutoriHand.h"

namespace game {

const std::shared_ptr<TutoriHand>& TutoriHand::getInstance() {
    static const auto instance = std::make_shared<TutoriHand>();
    return instance;
}

void TutoriHand::init() {}

void TutoriHand::tutoriBall() {}

void TutoriHand::removeTutoriBall() {}

} // namespace game
