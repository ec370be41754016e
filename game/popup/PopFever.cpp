/*
 * Runs one fever from the window's opening to its removal, on the run-wide state in FeverRun. The
 * constructor already marks the fever as running, locks clicks and starts the spawn timer; onWait
 * holds the window for a tap, onClick starts the cooldown and plays on, and onRain opens the gate
 * for onSpawn. Each lemon reports through lemonLeft, the thirtieth closes the window, and
 * onRemovedFromStage clears the mark, releases the clicks and sends EVENT_COMPLETE.
 */
#include "game/popup/PopFever.h"

#include "game/FeverCooldown.h"
#include "game/FeverRain.h"
#include "game/MarkFlag.h"
#include "game/SaveRecord.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameScene.h"
#include "game/framework/GameSound.h"
#include "game/framework/SceneName.h"
#include "game/gpu/GpuMain.h"
#include "game/gpu/PetGpu.h"
#include "game/mobile/LocalNotificationManager.h"
#include "game/mobile/RateManager.h"
#include "game/transitions/FlashingBtn.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/LinkageManager.h"
#include "game/utils/TimeSync.h"
#include "runtime/Clock.h"
#include "runtime/Event.h"
#include "runtime/MouseEvent.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/Timer.h"

#include <chrono>

namespace game {

namespace {

// The window is held weakly, so this record does not keep it alive; dispatch belongs to the run,
// so a listener added to it can serve later windows too.
struct FeverRun {
    FeverCooldown cooldown;
    std::weak_ptr<PopFever> pop;
    bool isFeverNow = false;
    std::shared_ptr<rt::EventDispatcher> dispatch = std::make_shared<rt::EventDispatcher>();
};

FeverRun& run() {
    return Framework::current().slot<FeverRun>();
}

int serverDay() {
    const auto now = std::chrono::milliseconds(static_cast<std::int64_t>(TimeSync::getTime()));
    return rt::Runtime::current().clock().localCalendar(now).day;
}

} // namespace

std::shared_ptr<PopFever> PopFever::create() {
    if (!Framework::current().data || !Framework::current().root || getNeedTime() > 0)
        return nullptr;
    SaveRecord& record = Framework::current().data->memoryLoad();
    if (!record.time_fever || *record.time_fever == 0) {
        record.time_fever = TimeSync::getTime();
        Framework::current().data->memorySave();
    }
    // The cooldown was checked first, so an open window is returned only while getNeedTime is 0 or
    // less; otherwise create gives null even with the window still up.
    auto& state = run();
    if (auto open = state.pop.lock())
        return open;
    auto window = std::dynamic_pointer_cast<PopFever>(LinkageManager::getDisplayObject(LINKAGE));
    if (!window)
        return nullptr;
    state.pop = window;
    // Named by its asset, so that scripts and tools find it.
    window->setName(LINKAGE);
    Framework::current().root->addChild(window);
    if (Framework::current().data->isEnable(MarkFlag::FIRST_FEVER)) {
        FirebaseManager::logEvent("firstFever");
        Framework::current().data->saveEnable(MarkFlag::FIRST_FEVER);
    }
    return window;
}

double PopFever::getNeedTime() {
    if (!Framework::current().data)
        return 0;
    SaveRecord& record = Framework::current().data->memoryLoad();
    const auto check = run().cooldown.check(record, TimeSync::getTime(), TimeSync::isEnable(), serverDay());
    if (check.save)
        Framework::current().data->memorySave();
    if (check.event)
        FirebaseManager::logEvent(check.event);
    return check.needMs;
}

double PopFever::getTodayTime() {
    if (!Framework::current().data)
        return FeverCooldown::cooldownMs(FeverCooldown::COUNT_WITHOUT_SERVER);
    bool save = false;
    const double count = FeverCooldown::todayCount(Framework::current().data->memoryLoad(),
                                                   TimeSync::isEnable(), serverDay(), save);
    if (save)
        Framework::current().data->memorySave();
    return FeverCooldown::cooldownMs(count);
}

std::shared_ptr<PopFever> PopFever::pop() {
    return run().pop.lock();
}

bool PopFever::isFeverNow() {
    return run().isFeverNow;
}

const std::shared_ptr<rt::EventDispatcher>& PopFever::dispatch() {
    return run().dispatch;
}

PopFever::PopFever() {
    // This runs while getDisplayObject builds the window, before create has it, so isFeverNow is
    // true from the opening and not from the tap.
    run().isFeverNow = true;
    // The pet stands still while lemons fall.
    PetGpu::isFeverNow() = &PopFever::isFeverNow;
    timer_ = std::make_shared<rt::Timer>(SPAWN_PERIOD);
    timer_->listen(rt::Timer::TIMER, this, &PopFever::onSpawn);
    timer_->start();
    // Paired with the clickUnlock in onRemovedFromStage, which closed_ limits to one call.
    if (auto gpu = GpuMain::getInst())
        gpu->clickLock();
    listen(rt::MouseEvent::CLICK, this, &PopFever::onClick);
    listen(rt::Event::REMOVED_FROM_STAGE, this, &PopFever::onRemovedFromStage);
}

PopFever::~PopFever() {
    if (timer_)
        timer_->stop();
}

void PopFever::onWait() {
    stop();
    flashing_ =
        std::make_shared<FlashingBtn>(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
}

void PopFever::onRain() {
    stop();
    rain_ = true;
}

void PopFever::onClick(rt::Event&) {
    // Taps while the clip is at another label are ignored; play then runs the clip on from the
    // wait frame to frame 74, where onRain stops it.
    if (currentLabel() != LABEL_WAIT || !Framework::current().data)
        return;
    play();
    if (auto& sound = Framework::current().sound) {
        sound->endingStop();
        sound->bgmStop();
        sound->fever_bgm();
    }
    SaveRecord& record = Framework::current().data->memoryLoad();
    FeverCooldown::start(record, TimeSync::getTime(), TimeSync::isEnable(), serverDay());
    Framework::current().data->memorySave();
    if (record.option_notifi)
        LocalNotificationManager::alwaysFever();
    FirebaseManager::logEvent("fever");
    // Sent last, after the cooldown has been saved, so a listener that reads the record sees the
    // started fever.
    rt::Event init(EVENT_INIT);
    dispatch()->dispatchEvent(init);
}

void PopFever::onSpawn(rt::Event&) {
    // The timer ticks from construction on, so rain_ keeps the lemons back until frame 74.
    if (!rain_ || created_ >= COUNT_TOTAL || !Framework::current().data)
        return;
    // While the tutorial mark is on, one lemon falls and the rest wait until endTutorial saves the
    // mark.
    if (Framework::current().data->isEnable(MarkFlag::FEVER_TUTORIAL)) {
        if (created_ == 0)
            spawn(true);
        return;
    }
    // One tick in three on average makes a lemon: at 100 ms a tick that is one per 300 ms, so 30
    // take about 9 seconds.
    if (rt::Runtime::current().random().below(3) == 0)
        spawn(false);
}

void PopFever::spawn(bool tutorial) {
    ++created_;
    auto lemon = FeverRain::create();
    if (!lemon) {
        // A lemon that could not be made counts as gone at once; otherwise left_ would stop short
        // of 30 and the window would stay open.
        lemonLeft();
        return;
    }
    std::weak_ptr<PopFever> weak = std::static_pointer_cast<PopFever>(shared_from_this());
    lemonListeners_.push_back(lemon->subscribe(rt::Event::REMOVED_FROM_STAGE, [weak](rt::Event&) {
        if (auto window = weak.lock())
            window->lemonLeft();
    }));
    if (tutorial) {
        watched_ = lemon;
        tutorialRunning_ = true;
        lemonListeners_.push_back(lemon->subscribe(rt::Event::ENTER_FRAME, this, &PopFever::onWatchFrame));
        lemonListeners_.push_back(lemon->subscribe(rt::MouseEvent::MOUSE_DOWN, [weak](rt::Event&) {
            if (auto window = weak.lock())
                window->endTutorial();
        }));
    }
}

void PopFever::onWatchFrame(rt::Event&) {
    auto lemon = watched_.lock();
    // Waits until the lemon has fallen past y 300; a hand already shown means that the pause is in
    // place.
    if (!lemon || hand_ || !lemon->stage() || lemon->y() <= TUTORIAL_Y)
        return;
    FeverRain::setPause(true);
    timer_->stop();
    hand_ = LinkageManager::getDisplayObject(TUTORIAL_HAND);
    if (hand_) {
        // The hand lies right on the lemon, so it must let the tap through to it.
        hand_->setMouseEnabled(false);
        hand_->setScaleX(0.5);
        hand_->setScaleY(0.5);
        hand_->setX(lemon->x());
        hand_->setY(lemon->y());
        if (auto* overlay = lemon->parent())
            overlay->addChild(hand_);
    }
    tutorialEnd_ = rt::Runtime::current().scheduler().schedule(TUTORIAL_TIME, [this] { endTutorial(); });
}

void PopFever::endTutorial() {
    // A tap, the scheduled call and the window's removal can all lead here; the flag lets the
    // first one through.
    if (!tutorialRunning_)
        return;
    tutorialRunning_ = false;
    watched_.reset();
    tutorialEnd_.cancel();
    if (Framework::current().data)
        Framework::current().data->saveEnable(MarkFlag::FEVER_TUTORIAL);
    FeverRain::setPause(false);
    // Removal sets closed_ before calling this, so the timer it has just stopped is not started
    // again.
    if (!closed_)
        timer_->start();
    if (hand_) {
        if (auto* p = hand_->parent())
            p->removeChild(hand_.get());
        hand_.reset();
    }
}

void PopFever::lemonLeft() {
    ++left_;
    if (left_ >= COUNT_TOTAL)
        close();
}

void PopFever::close() {
    if (auto* p = parent())
        p->removeChild(this);
}

void PopFever::onRemovedFromStage(rt::Event& event) {
    if (event.target() != this || closed_)
        return;
    closed_ = true;
    auto& state = run();
    // Cleared before EVENT_COMPLETE goes out, so listeners find no fever running, though pop()
    // still returns this window during that dispatch.
    state.isFeverNow = false;
    timer_->stop();
    if (tutorialRunning_)
        endTutorial();
    if (auto& sound = Framework::current().sound) {
        sound->feverStop();
        if (Framework::current().scene && Framework::current().scene->scene == SceneName::GAME)
            sound->bgm();
        else
            sound->ending_bgm();
    }
    // Captures nothing of the window, which may be destroyed before the 500 ms are over.
    rt::Runtime::current().scheduler().delay(RATE_DELAY, [] {
        if (auto& rate = RateManager::getInstance())
            rate->customEvent();
    });
    if (auto gpu = GpuMain::getInst())
        gpu->clickUnlock();
    rt::Event complete(EVENT_COMPLETE);
    dispatch()->dispatchEvent(complete);
    if (state.pop.lock().get() == this)
        state.pop.reset();
}

} // namespace game
