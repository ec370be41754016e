/*
 * Offers a daily gem gift and pays it at most once per window. checkResumed hands check to
 * TimeSync, and check opens a window unless today's day is already recorded or one is open. The
 * press on done records the claim, pays, and schedules the removal; onRemoved then frees the slot
 * and announces the close on a dispatcher that outlives the window.
 */
#include "game/popup/PopRetention.h"

#include "game/FXGem.h"
#include "game/GoldManager.h"
#include "game/SaveRecord.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameSound.h"
#include "game/popup/OpenWindow.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/TimeSync.h"
#include "runtime/Clock.h"
#include "runtime/MouseEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/TextField.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace game {

PopRetention::Run& PopRetention::run() {
    return Framework::current().slot<Run>();
}

const std::shared_ptr<rt::EventDispatcher>& PopRetention::dispatcher() {
    return run().dispatcher;
}

// Reads the synchronised time as milliseconds and takes the day from the local calendar, so the
// day turns at local midnight.
int PopRetention::serverDay() {
    const auto now = std::chrono::milliseconds(static_cast<std::int64_t>(TimeSync::getTime()));
    return rt::Runtime::current().clock().localCalendar(now).day;
}

void PopRetention::checkResumed() {
    TimeSync::initEvent(&PopRetention::check);
}

void PopRetention::check() {
    if (!Framework::current().isSystemEnable() || !Framework::current().data || !Framework::current().root)
        return;
    const SaveRecord& record = Framework::current().data->memoryLoad();
    // A record with no date has never been claimed and goes on to the window.
    if (record.time_retention_date && *record.time_retention_date == serverDay())
        return;
    if (!run().window.expired())
        return;
    auto window = openWindow<PopRetention>(LINKAGE, LINKAGE);
    if (!window)
        return;
    run().window = window;
    FirebaseManager::logEvent("game-PopRetention");
}

void PopRetention::symbolReady() {
    if (auto gem = std::dynamic_pointer_cast<rt::TextField>(getChildByName(TF_GEM)))
        gem->setText("10");
    if (auto day = std::dynamic_pointer_cast<rt::TextField>(getChildByName(TF_DAY))) {
        const double claimed =
            Framework::current().data ? Framework::current().data->memoryLoad().time_retention_count : 0;
        // Shows the day about to be claimed: a count of 4 reads "5 Day", and without game data it
        // reads "1 Day". The count is a double, so the cast keeps decimals out of the text.
        day->setText(std::to_string(static_cast<std::int64_t>(claimed) + 1) + " Day");
    }
    std::weak_ptr<PopRetention> weak = std::static_pointer_cast<PopRetention>(shared_from_this());
    if (auto done = getChildByName(BTN_DONE)) {
        done->addEventListener(rt::MouseEvent::CLICK, [weak](rt::Event&) {
            if (auto self = weak.lock())
                self->onDone();
        });
    }
    listen(rt::Event::REMOVED_FROM_STAGE, this, &PopRetention::onRemoved);
}

void PopRetention::onDone() {
    // reward_ doubles as the claimed flag. It drops to 0 at the first press, so further presses
    // during the closing delay do nothing.
    if (reward_ == 0 || !Framework::current().data)
        return;
    for (const char* name : {BTN_DONE, TF_GEM, ICON_GEM}) {
        if (auto part = getChildByName(name))
            part->setVisible(false);
    }
    SaveRecord& record = Framework::current().data->memoryLoad();
    // Taken at the press, not at opening: a window opened on the 4th and claimed after midnight is
    // recorded for the 5th. One reading serves both the comparison and the stored date, so they
    // cannot differ.
    const int day = serverDay();
    // Only a claim that pays shows the gems: a second window of the same day pays nothing.
    if (!record.time_retention_date || *record.time_retention_date != day) {
        record.time_retention_date = day;
        record.time_retention_count += 1;
        Framework::current().data->memorySave();
        if (auto gold = GoldManager::getInstance())
            gold->addGem(static_cast<std::int64_t>(REWARD));
        if (Framework::current().sound)
            Framework::current().sound->cashreg();
        if (auto fx = FXGem::create()) {
            fx->setValue(REWARD);
            fx->setScaleX(2);
            fx->setScaleY(2);
        }
    }
    // Also reached when nothing was paid, so the window closes in that case too.
    reward_ = 0;
    std::weak_ptr<PopRetention> weak = std::static_pointer_cast<PopRetention>(shared_from_this());
    // Held weakly, so a window removed before the delay ends is not kept alive by the timer.
    rt::Runtime::current().scheduler().delay(CLOSE_DELAY, [weak] {
        if (auto self = weak.lock())
            self->remove();
    });
}

void PopRetention::onRemoved(rt::Event& event) {
    if (event.target() != this)
        return;
    FirebaseManager::logEvent("game-PopRetention-close");
    // The slot is freed before the announcement, so a listener that calls pop or check no longer
    // finds this window.
    if (run().window.lock().get() == this)
        run().window.reset();
    rt::Event close(EVENT_CLOSE);
    dispatcher()->dispatchEvent(close);
}

} // namespace game
