#include "game/TutoriHand.h"

#include "game/framework/Framework.h"
#include "game/utils/LinkageManager.h"
#include "runtime/DisplayObjectContainer.h"

namespace game {

std::shared_ptr<TutoriHand> TutoriHand::getInstance() {
    return Framework::current().shared<TutoriHand>();
}

void TutoriHand::init() {}

void TutoriHand::tutoriBall() {}

void TutoriHand::removeTutoriBall() {}

void TutoriHand::initTutori999(std::chrono::milliseconds) {}

void TutoriHand::removeTutori() {
    if (auto hint = tutori_.lock())
        if (auto* parent = hint->parent())
            parent->removeChild(hint.get());
    tutori_.reset();
}

std::shared_ptr<rt::DisplayObject>
TutoriHand::keyTutori(const std::shared_ptr<rt::DisplayObjectContainer>& container) {
    // Where the hand points at the key button of the button group.
    constexpr double KEY_X = 82;
    constexpr double KEY_Y = 75;
    constexpr double KEY_SCALE = 0.6;
    removeTutori();
    auto hand = LinkageManager::getDisplayObject("Res_mc_tutori_ball");
    if (!hand || !container)
        return nullptr;
    hand->setX(KEY_X);
    hand->setY(KEY_Y);
    hand->setScaleX(KEY_SCALE);
    hand->setScaleY(KEY_SCALE);
    hand->setMouseEnabled(false);
    if (auto* clip = dynamic_cast<rt::DisplayObjectContainer*>(hand.get()))
        clip->setMouseChildren(false);
    container->addChild(hand);
    tutori_ = hand;
    return hand;
}

} // namespace game
