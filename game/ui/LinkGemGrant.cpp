/*
 * Keeps promised gems in the save record until they are paid out. A caller first records a
 * promise, then picks a trigger: a delay from now, or a delay that starts at the next ACTIVATE
 * event. Both triggers end in `payPending()`, which reads the amount from the record, so it can
 * also be called directly.
 */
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
    return Framework::current().slot<LinkGemGrant>();
}

void LinkGemGrant::promise(double gems) {
    if (!Framework::current().data)
        return;
    // Promises add up: two of 10 gems before a payment are paid together as 20.
    Framework::current().data->memoryLoad().pending_link_gem += gems;
    Framework::current().data->memorySave();
    // The browser comes next, and the app may end there: the promise cannot wait for the
    // store's write rule.
    Framework::current().data->flushPending();
}

void LinkGemGrant::payAfterReturn(std::chrono::milliseconds delay) {
    const auto& root = Framework::current().root;
    if (!root)
        return;
    returnListener_ = root->subscribe(rt::Event::ACTIVATE, [this, delay](rt::Event&) {
        // One return starts one payment; later activations must not schedule more.
        returnListener_.reset();
        payIn(delay);
    });
}

void LinkGemGrant::payIn(std::chrono::milliseconds delay) {
    payCall_ = rt::Runtime::current().scheduler().schedule(delay, [this] { payPending(); });
}

void LinkGemGrant::payPending() {
    // This may run from a delayed call, so the run is looked up in the form that can yield null.
    auto* run = Framework::tryCurrent();
    if (!run || !run->data)
        return;
    SaveRecord& record = Framework::current().data->memoryLoad();
    const double gems = record.pending_link_gem;
    if (gems <= 0)
        return;
    // Cleared before the gems are added, so another call finds nothing left to pay.
    record.pending_link_gem = 0;
    GoldManager::getInstance()->addGem(static_cast<std::int64_t>(gems));
    // The promise goes and the gems come in one write.
    Framework::current().data->memorySave();
    Framework::current().data->flushPending();
    if (auto label = FXGem::create()) {
        label->setValue(gems);
        label->setScaleX(BONUS_SCALE);
        label->setScaleY(BONUS_SCALE);
    }
    if (auto sound = GameSound::getInstance())
        sound->cashreg();
}

} // namespace game
