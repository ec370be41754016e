#include "game/ui/LinkGemGrant.h"

#include "game/FXGem.h"
#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameSound.h"
#include "runtime/Event.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"

namespace game {

namespace {
constexpr double BONUS_SCALE = 2;
} // namespace

LinkGemGrant& LinkGemGrant::current() {
    static LinkGemGrant grant;
    return grant;
}

void LinkGemGrant::promise(double gems) {
    if (!Framework::data)
        return;
    Framework::data->memoryLoad().pending_link_gem += gems;
    Framework::data->memorySave();
    // The browser comes next, and the app may end there: the promise cannot wait for the
    // store's write rule.
    Framework::data->flushPending();
}

void LinkGemGrant::payAfterReturn(std::chrono::milliseconds delay) {
    if (returnListener_)
        returnListener_();
    returnListener_ =
        EventManager::instantEvent(Framework::root, rt::Event::ACTIVATE, [this, delay](rt::Event&) {
            returnListener_ = nullptr;
            payIn(delay);
        });
}

void LinkGemGrant::payIn(std::chrono::milliseconds delay) {
    auto& scheduler = rt::Runtime::current().scheduler();
    if (timer_ != 0)
        scheduler.cancel(timer_);
    timer_ = scheduler.delay(delay, [this] {
        timer_ = 0;
        payPending();
    });
}

void LinkGemGrant::payPending() {
    if (!Framework::data)
        return;
    SaveRecord& record = Framework::data->memoryLoad();
    const double gems = record.pending_link_gem;
    if (gems <= 0)
        return;
    record.pending_link_gem = 0;
    GoldManager::getInstance()->addGem(static_cast<std::int64_t>(gems));
    // The promise goes and the gems come in one write.
    Framework::data->memorySave();
    Framework::data->flushPending();
    if (auto label = FXGem::create()) {
        label->setValue(gems);
        label->setScaleX(BONUS_SCALE);
        label->setScaleY(BONUS_SCALE);
    }
    if (auto sound = GameSound::getInstance())
        sound->cashreg();
}

void LinkGemGrant::reset() {
    if (returnListener_)
        returnListener_();
    returnListener_ = nullptr;
    if (timer_ != 0)
        if (auto* runtime = rt::Runtime::tryCurrent())
            runtime->scheduler().cancel(timer_);
    timer_ = 0;
}

} // namespace game
