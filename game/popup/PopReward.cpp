/*
 * Runs a dice window that shows random faces on a timer, settles on one when OK is pressed, then
 * pays and closes through the run's scheduler. The field face_ links the steps: while it is 0 a
 * tick draws a new face, and onDone sets it once, which freezes the die and blocks a second
 * payment. The amount per point is read once at construction, so the sum shown and the sum paid
 * share the same base.
 */
#include "game/popup/PopReward.h"

#include "game/FXGold.h"
#include "game/GoldManager.h"
#include "game/MarkFlag.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameSound.h"
#include "game/popup/OpenWindow.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/StringUtil.h"
#include "runtime/MouseEvent.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"
#include "runtime/TextField.h"
#include "runtime/Timer.h"

#include <algorithm>

namespace game {

std::shared_ptr<PopReward> PopReward::create() {
    return openWindow<PopReward>(LINKAGE, LINKAGE);
}

PopReward::PopReward() : base_(baseAmount()), timer_(std::make_unique<rt::Timer>(SPIN)) {
    FirebaseManager::logEvent("PopReward");
    timer_->addEventListener(rt::Timer::TIMER, [this](rt::Event&) { spin(); });
    timer_->start();
    // Ticks stop when the window itself leaves the stage; a removal with another target is
    // ignored.
    addEventListener(rt::Event::REMOVED_FROM_STAGE, [this](rt::Event& e) {
        if (e.target() == this)
            timer_->stop();
    });
}

PopReward::~PopReward() = default;

// The larger of the two rates counts: a first-level value of 2 against a total of 0 gives 120,
// against a total of 5 it gives 300.
double PopReward::baseAmount() {
    return std::max(UpgradeManager::getValue(UpgradeManager::TYPE_SEC1, 1),
                    UpgradeManager::getTotalValue(UpgradeManager::TYPE_SEC1)) *
           60;
}

void PopReward::symbolReady() {
    std::weak_ptr<PopReward> weak = std::static_pointer_cast<PopReward>(shared_from_this());
    if (auto done = getChildByName(BTN_DONE)) {
        done->addEventListener(rt::MouseEvent::CLICK, [weak](rt::Event&) {
            if (auto self = weak.lock())
                self->onDone();
        });
    }
    // Shows a face at once instead of waiting for the first tick.
    spin();
}

void PopReward::spin() {
    // Once a face is settled, ticks hold the die on it and leave the tilt and the text as show set
    // them.
    if (face_ != 0) {
        if (auto dice = std::dynamic_pointer_cast<rt::MovieClip>(getChildByName(MC_DICE)))
            dice->gotoAndStop(face_);
        return;
    }
    show(static_cast<int>(rt::Runtime::current().random().below(6)) + 1);
}

void PopReward::show(int face) {
    auto& random = rt::Runtime::current().random();
    if (auto dice = std::dynamic_pointer_cast<rt::MovieClip>(getChildByName(MC_DICE))) {
        dice->gotoAndStop(face);
        // A draw of 0 tilts the die by -10 degrees and a draw of 0.5 leaves it level.
        dice->setRotation(random.next() * 20 - 10);
    }
    auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName(TF_GOLD));
    if (!field)
        return;
    field->setText(StringUtil::numberShotString(base_ * face));
    // For centred text, half the sum of field width and text width is its right edge: x 100, width
    // 200 and text 80 put the icon at 100 + 140 + 40 = 280.
    if (auto icon = getChildByName(ICON))
        icon->setX(field->x() + (field->width() + field->textWidth()) * 0.5 + 40);
}

void PopReward::onDone() {
    if (face_ != 0 || !Framework::current().data)
        return;
    FirebaseManager::logEvent("PopReward-ok");
    if (auto done = getChildByName(BTN_DONE))
        done->setVisible(false);
    if (Framework::current().data->isEnable(MarkFlag::FIRST_DICE)) {
        Framework::current().data->saveEnable(MarkFlag::FIRST_DICE);
        face_ = 6;
    } else {
        face_ = FACES[rt::Runtime::current().random().below(FACES.size())];
    }
    show(face_);
    // Once OK is pressed the payment and the close run on their own, also after a back-key
    // close in between.
    const double amount = base_ * face_;
    auto& scheduler = rt::Runtime::current().scheduler();
    scheduler.delay(PAY_DELAY, [amount] {
        if (auto gold = GoldManager::getInstance())
            gold->addGold(amount);
        if (Framework::current().sound)
            Framework::current().sound->cashreg();
        if (auto fx = FXGold::create(FXGold::CENTRE_X + 40, FXGold::CENTRE_Y)) {
            fx->setValue(amount);
            fx->setScaleX(2);
            fx->setScaleY(2);
        }
    });
    std::weak_ptr<PopReward> weak = std::static_pointer_cast<PopReward>(shared_from_this());
    scheduler.delay(CLOSE_DELAY, [weak] {
        if (auto self = weak.lock())
            self->remove();
    });
}

} // namespace game
