/*
 * Runs a pooled shop row from init(), which wires it and binds it to a type, to onRemoved(), which
 * unwires it and hands it back to the pool. update() recomputes the texts, bar, badge and claim
 * button from the upgrade levels, while poll() sets the buy button's dimming from the gold held;
 * it runs on a timer, once shortly after init(), and on the shared dispatcher's COMPLETE. A buy
 * click counts while the point stored by onPress() has not been dropped by onMove(). Purchases and
 * claims are dispatched on the row first and then on the shared dispatcher; a refusal stays on the
 * row.
 */
#include "game/shop/SlotShop2.h"

#include "game/GoldManager.h"
#include "game/MarkFlag.h"
#include "game/TutoriHand.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameFont.h"
#include "game/framework/GameSound.h"
#include "game/shop/ADUpButton.h"
#include "game/shop/PopLv20.h"
#include "game/shop/UpgradeShopState.h"
#include "game/transitions/Normal.h"
#include "game/transitions/Shock.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/LinkageManager.h"
#include "game/utils/Localizing.h"
#include "game/utils/StringUtil.h"
#include "game/utils/TextFit.h"
#include "runtime/MouseEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/TextField.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
using UM = UpgradeManager;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte "é" counts as
// one and does not shrink the price text.
std::size_t codePoints(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
} // namespace

std::shared_ptr<SlotShop2> SlotShop2::create_object() {
    auto& pool = UpgradeShopState::current().rows;
    // The factory is installed on first use, once per pool. If the linkage yields no SlotShop2, a
    // plain row is made, so the factory does not return null.
    if (!pool.onCreate) {
        pool.onCreate = [] {
            auto row = std::dynamic_pointer_cast<SlotShop2>(LinkageManager::getDisplayObject(LINKAGE));
            return row ? row : std::make_shared<SlotShop2>();
        };
    }
    return pool.getInstance();
}

const std::shared_ptr<rt::EventDispatcher>& SlotShop2::dispatcher() {
    return UpgradeShopState::current().dispatcher;
}

int SlotShop2::paySize(std::size_t characters) {
    if (characters <= 4)
        return 35;
    if (characters == 5)
        return 30;
    if (characters == 6)
        return 25;
    return 20;
}

// The family comes from the type's position in AR_TYPE, not from its number: positions 0, 3 and 6
// are "ball", 1 and 4 "sec", 2 and 5 "q". A type absent from the list counts as position 0.
const char* SlotShop2::familyKey(std::uint32_t type) {
    const auto& order = UM::AR_TYPE;
    const auto it = std::find(order.begin(), order.end(), type);
    const auto position = it == order.end() ? 0 : static_cast<std::size_t>(it - order.begin());
    switch (position % 3) {
    case 0:
        return "SlotShop-ball";
    case 1:
        return "SlotShop-sec";
    default:
        return "SlotShop-q";
    }
}

std::string SlotShop2::familyText(std::uint32_t type, double amount) {
    return Localizing::get(familyKey(type), StringUtil::numberShotString(amount));
}

void SlotShop2::symbolReady() {
    stop();
    for (const char* name : {"tf_level", "tf_pay", "tf_value", "tf_value_up"}) {
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(child(name))) {
            field->setMouseEnabled(false);
            if (std::string(name) != "tf_pay")
                GameFont::setTextField(field.get());
        }
    }
    // Read once here, so pictureScale() and claimScale() keep reporting the initial scale whatever
    // is done to the clips later.
    if (auto img = child("img"))
        pictureScale_ = img->scaleX();
    if (auto up = child("mc_lv20_up"))
        claimScale_ = up->scaleX();
    for (const char* name : {"icon", "mc_lv20"}) {
        if (auto object = child(name))
            object->setMouseEnabled(false);
    }
}

std::shared_ptr<rt::DisplayObject> SlotShop2::child(const char* name) const {
    return getChildByName(name);
}

std::shared_ptr<rt::MovieClip> SlotShop2::clip(const char* name) const {
    return std::dynamic_pointer_cast<rt::MovieClip>(getChildByName(name));
}

// Binds a new or reused row. Wiring comes before the type is set, and update() comes last because
// it reads the type.
void SlotShop2::init(std::uint32_t newType) {
    // Subscribing a member that is still subscribed is ignored: the old registrations go first.
    unwire();
    const bool late = Framework::current().data->memoryLoad().isClear >= 4;
    timer_ = std::make_unique<rt::Timer>(late ? POLL_LATE : POLL);
    tick_ = timer_->subscribe(rt::Timer::TIMER, this, &SlotShop2::onTick);
    timer_->start();

    completeAny_ = dispatcher()->subscribe(rt::Event::COMPLETE, this, &SlotShop2::onDispatcherComplete);
    if (auto button = child("btn"))
        buy_ = button->subscribe(rt::MouseEvent::CLICK, this, &SlotShop2::onBuy);
    if (auto button = child("mc_lv20_up"))
        claim_ = button->subscribe(rt::MouseEvent::CLICK, this, &SlotShop2::onClaim);
    press_ = subscribe(rt::MouseEvent::MOUSE_DOWN, this, &SlotShop2::onPress);
    move_ = subscribe(rt::MouseEvent::MOUSE_MOVE, this, &SlotShop2::onMove);
    removed_ = subscribe(rt::Event::REMOVED_FROM_STAGE, this, &SlotShop2::onRemoved);
    // Sets the button's dimming soon after opening; otherwise it would wait for the first timer
    // tick, a full second with POLL_LATE.
    firstPoll_ = rt::Runtime::current().scheduler().schedule(FIRST_POLL, [this] { poll(); });

    for (const char* name : {"img", "star", "btn"}) {
        if (auto c = clip(name))
            c->stop();
    }
    if (auto bar = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child("bar"))) {
        if (auto fill = bar->getChildByName("mc"))
            fill->setScaleX(0);
    }
    if (auto up = clip("mc_lv20_up")) {
        up->setVisible(false);
        up->stop();
    }

    type = static_cast<std::int32_t>(newType);
    // Frames are numbered from 1 and types from 0, so type 0 shows frame 1.
    if (auto img = clip("img"))
        img->gotoAndStop(static_cast<int>(newType) + 1);
    if (auto ad = std::dynamic_pointer_cast<ADUpButton>(child("btn_ad")))
        ad->init(newType);
    update();
}

// Redraws the row from the current level and claimed doublings. If SETTING_LV20 is 20, level 45
// with one claim gives due = 45 / 20 = 2, so the claim button shows, the badge goes to frame 2 and
// the bar fills to 5 / 20 = 0.25. Does nothing before the first init().
void SlotShop2::update() {
    if (type < 0)
        return;
    const auto t = static_cast<std::uint32_t>(type);
    const auto lv = static_cast<std::uint32_t>(UM::getLevel(t));
    const double pay = UM::getPay(t, lv);
    // Clamped before the cast: a negative count would become a huge unsigned number and claimable
    // would stay false.
    const auto claimed = static_cast<std::uint32_t>(std::max(0, UM::getLv20(t)));
    const auto due = lv / UM::SETTING_LV20;

    if (auto field = std::dynamic_pointer_cast<rt::TextField>(child("tf_level")))
        field->setText("Lv." + std::to_string(lv));

    const bool claimable = claimed < due;
    auto up = clip("mc_lv20_up");
    if (up) {
        up->setVisible(claimable);
        if (claimable) {
            up->play();
            if (Framework::current().data->isEnable(MarkFlag::FIRST_LV20_DOUBLING)) {
                // The hint starts from the scheduler, not inside update(). The lambda holds a bare
                // pointer to the row, so unwire() has to cancel the call when the row leaves the
                // stage.
                lv20Hint_ = rt::Runtime::current().scheduler().schedule(std::chrono::milliseconds{0}, [this] {
                    auto self = std::static_pointer_cast<SlotShop2>(shared_from_this());
                    TutoriHand::getInstance()->slotTutoriLv20(self);
                });
            }
        } else {
            up->stop();
        }
    }
    // The claim button takes the picture's place while a doubling is due. A row without that clip
    // keeps its picture.
    if (auto img = child("img"))
        img->setVisible(!(up && claimable));
    // Frame 1 stands for no claims; the minimum keeps a high count on the last frame.
    if (auto badge = clip("mc_lv20"))
        badge->gotoAndStop(static_cast<int>(std::min<std::uint32_t>(claimed + 1, badge->totalFrames())));

    if (auto field = std::dynamic_pointer_cast<rt::TextField>(child("tf_pay"))) {
        field->setText(StringUtil::numberShotString(pay));
        rt::TextFormat format;
        // The size depends on the finished text, so this must follow setText(): a price of five
        // characters gets 30, one of seven gets 20.
        format.size = paySize(codePoints(field->text()));
        field->setTextFormat(format);
    }
    const double value = UM::getValue(t, lv);
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(child("tf_value")))
        TextFit::setText(*field, familyText(t, value));
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(child("tf_value_up")))
        TextFit::setText(*field, "+" + StringUtil::numberShotString(UM::getValue(t, lv + 1) - value));

    if (auto bar = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child("bar"))) {
        // The cast to double makes the division fractional; the bar empties again at each multiple
        // of SETTING_LV20.
        if (auto fill = bar->getChildByName("mc"))
            fill->setScaleX(std::max(0.0, static_cast<double>(lv % UM::SETTING_LV20) / UM::SETTING_LV20));
    }
    if (auto star = clip("star"))
        star->gotoAndStop(lv >= 1 ? "on" : "off");
}

// Dimming changes just the alpha, so a click on an unaffordable row still reaches onBuy(), where
// UM::upgrade() decides. A tutori_off row stays dim whatever the gold.
void SlotShop2::poll() {
    if (!visible() || type < 0)
        return;
    auto button = clip("btn");
    if (!button)
        return;
    if (tutori_off) {
        button->setAlpha(DIM_ALPHA);
        button->stop();
        return;
    }
    const auto t = static_cast<std::uint32_t>(type);
    const double price = UM::getPay(t, static_cast<std::uint32_t>(UM::getLevel(t)));
    button->setAlpha(GoldManager::getInstance()->gold() >= price ? 1.0 : DIM_ALPHA);
}

void SlotShop2::onTick(rt::Event&) {
    poll();
}

// A purchase in one row can change what the others can afford, so they recheck at once without
// waiting for their timers.
void SlotShop2::onDispatcherComplete(rt::Event&) {
    poll();
}

void SlotShop2::onPress(rt::MouseEvent& event) {
    pressAt_ = rt::Point{event.stageX(), event.stageY()};
}

// Once dropped, the press is not restored by moving back. A move of 12 across and 16 down is a
// distance of exactly 20 and already ends the tap.
void SlotShop2::onMove(rt::MouseEvent& event) {
    if (!pressAt_)
        return;
    if (std::hypot(event.stageX() - pressAt_->x, event.stageY() - pressAt_->y) >= TAP_SLOP)
        pressAt_.reset();
}

void SlotShop2::onBuy(rt::Event&) {
    if (!pressAt_ || type < 0)
        return;
    const auto t = static_cast<std::uint32_t>(type);
    // The row's listeners may close the shop; the row must outlive its own dispatch.
    auto self = std::static_pointer_cast<SlotShop2>(shared_from_this());
    auto& run = Framework::current();
    if (UM::upgrade(t)) {
        run.sound->cashreg();
        rt::Event done(rt::Event::COMPLETE);
        dispatchEvent(done);
        // The shared announcement uses its own event and follows the row's, so the row's own
        // listeners react before the other rows poll.
        rt::Event any(rt::Event::COMPLETE);
        dispatcher()->dispatchEvent(any);
        if (UM::getLevel(t) == 1) {
            // Comes after both dispatches: a listener calling update() would put the star on its
            // still "on" frame and cut this animation short.
            if (auto star = clip("star"))
                star->gotoAndPlay(2);
        }
        return;
    }
    run.sound->cannot();
    if (auto img = child("img"))
        Shock::create(img, "x", Normal::easing(), 10);
    rt::Event refused(rt::Event::CANCEL);
    dispatchEvent(refused);
}

void SlotShop2::onClaim(rt::Event&) {
    if (type < 0)
        return;
    const auto t = static_cast<std::uint32_t>(type);
    const auto lv = static_cast<std::uint32_t>(UM::getLevel(t));
    const auto claimed = static_cast<std::uint32_t>(std::max(0, UM::getLv20(t)));
    // The counts are checked again at the click, before upgrade20() can run. With a SETTING_LV20
    // of 20, level 39 and one claim give 39 / 20 = 1, so nothing is taken.
    if (claimed >= lv / UM::SETTING_LV20 || !UM::upgrade20(t))
        return;
    auto self = std::static_pointer_cast<SlotShop2>(shared_from_this());
    auto& data = *Framework::current().data;
    // Saved before update(), which reads the same flag to decide whether to schedule the tutorial
    // hint.
    if (data.isEnable(MarkFlag::FIRST_LV20_DOUBLING))
        data.saveEnable(MarkFlag::FIRST_LV20_DOUBLING);
    update();
    PopLv20::create(t);
    rt::Event done(rt::Event::COMPLETE);
    dispatchEvent(done);
    rt::Event any(rt::Event::COMPLETE);
    dispatcher()->dispatchEvent(any);
}

void SlotShop2::onRemoved(rt::Event& event) {
    // Removal events aimed at another object, such as a child, must not send the row back to the
    // pool.
    if (event.target() != this)
        return;
    // Unwiring comes before the return, so an idle pooled row has no running timer or listeners.
    unwire();
    auto self = std::static_pointer_cast<SlotShop2>(shared_from_this());
    UpgradeShopState::current().rows.returnInstance(self);
}

// Used by both init() and onRemoved(), so it must work on a row that was never wired, where timer_
// is null. Clearing pressAt_ keeps a press from one use of the row from counting as a tap in the
// next.
void SlotShop2::unwire() {
    pressAt_.reset();
    firstPoll_.cancel();
    lv20Hint_.cancel();
    tick_.reset();
    if (timer_)
        timer_->stop();
    timer_.reset();
    completeAny_.reset();
    buy_.reset();
    claim_.reset();
    press_.reset();
    move_.reset();
    removed_.reset();
}

} // namespace game
