/*
 * Offers a bonus limited by a daily count and a waiting time. The first arrival on the stage arms
 * the button, which stays hidden until the time sync calls back and then appears with its count. A
 * click that passes the limits opens the reward, saves the raised count and disables the button
 * for REST, after which it arms again.
 */
#include "game/ui/ADGoldButton.h"

#include "game/ADGoldManager.h"
#include "game/SaveRecord.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/geom/AdjustColorMatrix.h"
#include "game/popup/PopReward.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/TimeSync.h"
#include "runtime/Event.h"
#include "runtime/MouseEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/TextField.h"

namespace game {

namespace {

rt::ColorMatrixFilter greyscale() {
    AdjustColorMatrix matrix;
    matrix.adjustSaturation(-100);
    return matrix.toFilter();
}

} // namespace

ADGoldButton::ADGoldButton() {
    listen(rt::Event::ADDED_TO_STAGE, this, &ADGoldButton::onAdded);
    listen(rt::MouseEvent::CLICK, this, &ADGoldButton::onClick);
}

void ADGoldButton::onAdded(rt::Event& event) {
    // `armed_` is never reset, so coming back to the stage does not arm the button a second time.
    if (event.target() != this || armed_)
        return;
    armed_ = true;
    arm();
}

void ADGoldButton::arm() {
    if (!Framework::current().data || Framework::current().data->memoryLoad().isClear < MIN_STAGE) {
        setVisible(false);
        return;
    }
    if (auto vip = getChildByName(TXT_VIP))
        vip->setVisible(true);
    setVisible(false);
    // The callback may run after the button is gone, so it holds only a weak reference and then
    // does nothing.
    std::weak_ptr<ADGoldButton> weak = std::static_pointer_cast<ADGoldButton>(shared_from_this());
    TimeSync::initEvent([weak] {
        if (auto self = weak.lock()) {
            self->setVisible(true);
            self->showCount();
        }
    });
}

void ADGoldButton::showCount() {
    if (!Framework::current().data)
        return;
    SaveRecord& record = Framework::current().data->memoryLoad();
    bool save = false;
    // `n` is the number of the next bonus, one above the day's count. It first exceeds MAX_COUNT
    // when the count reaches MAX_COUNT, which is also where `onClick` starts to refuse.
    const double n = ADGoldManager::dayCount(record, ADGoldManager::todayKey(), save) + 1;
    if (save)
        Framework::current().data->memorySave();
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName(TF_COUNT)))
        field->setText(ADGoldManager::countText(n));
    if (n <= ADGoldManager::MAX_COUNT)
        setFilters({});
    else
        setFilters({greyscale()});
}

void ADGoldButton::onClick(rt::Event&) {
    if (!Framework::current().data || !visible())
        return;
    SaveRecord& record = Framework::current().data->memoryLoad();
    if (ADGoldManager::needTime() > 0 || record.ad_count_daily >= ADGoldManager::MAX_COUNT)
        return;
    FirebaseManager::logEvent("game-AdGold-free");
    ADGoldManager::saveTime();
    if (!enable_)
        return;
    FirebaseManager::logEvent("AdColony-Gold-free");
    PopReward::create();
    record.ad_count_daily += 1;
    Framework::current().data->memorySave();
    // Follows the increment, so the text already names the bonus after this one.
    showCount();
    enable_ = false;
    rest_ = rt::Runtime::current().scheduler().schedule(REST, [this] {
        enable_ = true;
        arm();
    });
}

} // namespace game
