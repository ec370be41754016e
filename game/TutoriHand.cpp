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

std::shared_ptr<rt::DisplayObject>
TutoriHand::shopHand(const std::shared_ptr<rt::DisplayObjectContainer>& parent, double x, double y,
                     double scaleX, double scaleY) {
    removeTutoriShop();
    auto hand = LinkageManager::getDisplayObject("Res_mc_tutori_ball");
    if (!hand || !parent)
        return nullptr;
    hand->setX(x);
    hand->setY(y);
    hand->setScaleX(scaleX);
    hand->setScaleY(scaleY);
    hand->setMouseEnabled(false);
    if (auto* clip = dynamic_cast<rt::DisplayObjectContainer*>(hand.get()))
        clip->setMouseChildren(false);
    parent->addChild(hand);
    tutori_shop_ = hand;
    return hand;
}

std::shared_ptr<rt::DisplayObject> TutoriHand::rowHand(const std::shared_ptr<rt::DisplayObjectContainer>& row,
                                                       double x, double y, double scaleX, double scaleY) {
    auto hand = shopHand(row, x, y, scaleX, scaleY);
    if (hand && row) {
        std::weak_ptr<rt::DisplayObject> weak = hand;
        shopRowDone_ = row->subscribe(rt::Event::COMPLETE, [this, weak](rt::Event&) {
            if (auto h = weak.lock(); h && h->parent())
                h->parent()->removeChild(h.get());
            auto done = std::move(shopRowDone_);
        });
    }
    return hand;
}

std::shared_ptr<rt::DisplayObject>
TutoriHand::slotTutori(const std::shared_ptr<rt::DisplayObjectContainer>& row) {
    // Beside the row's buy button, mirrored to point at it from the left.
    return rowHand(row, 460, 40, -0.5, 0.5);
}

std::shared_ptr<rt::DisplayObject>
TutoriHand::slotTutoriLv20(const std::shared_ptr<rt::DisplayObjectContainer>& row) {
    // Beside the row's claim button over its picture.
    return rowHand(row, 155, 65, 0.5, 0.5);
}

void TutoriHand::shopCloseTutori(const std::shared_ptr<rt::DisplayObjectContainer>& shop) {
    shopHand(shop, 567, 60, -0.7, 0.7);
}

void TutoriHand::removeTutoriShop() {
    shopRowDone_.reset();
    if (auto hand = tutori_shop_.lock(); hand && hand->parent())
        hand->parent()->removeChild(hand.get());
    tutori_shop_.reset();
}

} // namespace game
