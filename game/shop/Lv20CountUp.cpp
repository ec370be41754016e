/*
 * Counts a number up in a text field, first after a scheduled delay and then through a tween, and
 * decides on an interstitial at the end. Control passes from start to count to finish. The list
 * countUps holds the strong reference meanwhile, while the scheduler and the tween's target hold
 * weak ones, so erasing the entry in finish ends the object's life.
 */
#include "game/shop/Lv20CountUp.h"

#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameSound.h"
#include "game/mobile/ad/ADMobUtil.h"
#include "game/mobile/ad/ADTimer.h"
#include "game/shop/SlotShop2.h"
#include "game/shop/UpgradeShopState.h"
#include "game/utils/TextFit.h"
#include "runtime/Easing.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/TextField.h"
#include "runtime/Tween.h"

#include <algorithm>

namespace game {

void Lv20CountUp::start(const std::shared_ptr<rt::TextField>& field, std::uint32_t type, double from,
                        double to) {
    auto counting = std::make_shared<Lv20CountUp>(field, type, from, to);
    UpgradeShopState::current().countUps.push_back(counting);
    counting->show(from);
    std::weak_ptr<Lv20CountUp> weak = counting;
    // The handle is kept in delay_, so the pending call belongs to the count-up.
    counting->delay_ = rt::Runtime::current().scheduler().schedule(DELAY, [weak] {
        if (auto c = weak.lock())
            c->count();
    });
}

Lv20CountUp::Lv20CountUp(std::weak_ptr<rt::TextField> field, std::uint32_t type, double from, double to)
    : field_(std::move(field)), type_(type), from_(from), to_(to), shown_(from) {}

void Lv20CountUp::show(double amount) {
    shown_ = amount;
    // If the field is gone, only the text is skipped; shown_ still advances, and the tween reads
    // it through target.get.
    if (auto field = field_.lock())
        TextFit::setText(*field, SlotShop2::familyText(type_, amount));
}

void Lv20CountUp::count() {
    Framework::current().sound->lv20();
    std::weak_ptr<Lv20CountUp> weak = weak_from_this();
    rt::TweenTarget target;
    target.get = [weak] {
        auto c = weak.lock();
        return c ? c->shown_ : 0.0;
    };
    target.set = [weak](double v) {
        if (auto c = weak.lock())
            c->show(v);
    };
    target.alive = [weak] { return !weak.expired(); };
    tween_ = rt::Tween::create(std::move(target), &rt::Easing::linear, from_, to_, SECONDS);
    finished_ = tween_->subscribe(rt::Tween::FINISH, [this](rt::Event&) { finish(); });
}

void Lv20CountUp::finish() {
    // Sets the exact end value, whatever the tween's last step showed.
    show(to_);
    auto& run = Framework::current();
    auto ads = ADMobUtil::getInstance();
    if (run.data && run.data->memoryLoad().isClear >= 2 && ADTimer::isReady() && ads && ads->isEnable() &&
        ads->isInterstitialReady())
        ads->showPendingInterstitial(&ADTimer::updateTime);
    // Done: the run lets go of this count-up once the finish dispatch is over.
    auto self = shared_from_this();
    // The local self keeps the object alive after its list entry is erased. The handle moved into
    // done is destroyed before self, because locals go in reverse order, so the subscription ends
    // while the object still exists.
    auto& all = UpgradeShopState::current().countUps;
    all.erase(std::remove(all.begin(), all.end(), self), all.end());
    auto done = std::move(finished_);
}

} // namespace game
