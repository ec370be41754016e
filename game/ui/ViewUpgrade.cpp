/*
 * Runs a gauge at two rates: a timer tick picks the upgrade type to follow, and every frame
 * compares the lemons shown with that type's price and redraws. Setup runs each step once, the
 * poll before the frame, because frame() reads current_step. Segments are touched only when the
 * count changes, and the last count is shared with other gauges through ViewUpgradeState. Leaving
 * the stage ends the timer and the listeners and empties the gauge; only symbolReady() sets them
 * up.
 */
#include "game/ui/ViewUpgrade.h"

#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameScene.h"
#include "game/framework/GameSound.h"
#include "game/framework/HudControl.h"
#include "game/shop/PopShop.h"
#include "game/transitions/FlashingBtn.h"
#include "game/ui/GaugeSegments.h"
#include "game/ui/GoldCounter.h"
#include "game/ui/ViewUpgradeState.h"
#include "game/upgrade/UpgradeManager.h"
#include "runtime/Clock.h"
#include "runtime/DisplayPath.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/TextField.h"

#include <string>

namespace game {

namespace {
using UM = UpgradeManager;

std::chrono::milliseconds now() {
    return rt::Runtime::current().clock().runTime();
}
} // namespace

bool ViewUpgrade::isEnable() {
    auto* run = Framework::tryCurrent();
    if (!run || !run->data)
        return false;
    if (run->root) {
        if (auto counter = run->root->getChildByName("tf_gold"); counter && counter->x() == PARKED_X)
            return false;
    }
    const int stage = run->data->memoryLoad().isClear;
    // At stage 1 with the shop open, no sec1 level and no lemons left, the gauge stays hidden even
    // when ball1 has a level, which the last test would accept.
    if (stage == 1 && UM::getLevel(UM::TYPE_SEC1) == 0 && PopShop::pop() &&
        GoldManager::getInstance()->gold() == 0)
        return false;
    return stage >= 1 && UM::getLevel(UM::TYPE_BALL1) >= 1;
}

void ViewUpgrade::symbolReady() {
    stop();
    initTime_ = now();
    if (auto gauge = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(getChildByName("gauge"))) {
        for (int k = 0; k < static_cast<int>(GaugeSegments::COUNT); ++k) {
            auto segment =
                std::dynamic_pointer_cast<rt::MovieClip>(gauge->getChildByName("mc" + std::to_string(k)));
            if (!segment)
                continue;
            // A segment's lighting plays once and stays lit.
            rt::MovieClip* raw = segment.get();
            segment->addFrameScript(segment->totalFrames(), [raw] { raw->stop(); });
        }
    }
    // Art made outside a game (tests of the art alone) has no economy to follow.
    if (!Framework::tryCurrent())
        return;
    timer_ = std::make_unique<rt::Timer>(STEP);
    tick_ = timer_->subscribe(rt::Timer::TIMER, this, &ViewUpgrade::onTick);
    timer_->start();
    // The scene listener starts only after SCENE_DELAY, so a CHANGE dispatched sooner does not
    // take the gauge off.
    sceneLater_ = rt::Runtime::current().scheduler().schedule(SCENE_DELAY, [this] {
        if (auto* run = Framework::tryCurrent(); run && run->scene)
            scene_ = run->scene->subscribe(rt::Event::CHANGE, this, &ViewUpgrade::onScene);
    });
    frame_ = subscribe(rt::Event::ENTER_FRAME, this, &ViewUpgrade::onFrame);
    removed_ = subscribe(rt::Event::REMOVED_FROM_STAGE, this, &ViewUpgrade::onRemoved);
    stepPoll();
    frame();
}

std::shared_ptr<rt::DisplayObject> ViewUpgrade::hud(const char* path) const {
    auto* run = Framework::tryCurrent();
    return run && run->root ? rt::findByPath(*run->root, path) : nullptr;
}

// With levels on ball1 and sec1 only, the scan stops at quality1 (i = 2) and picks sec1. The
// default stands while the very first type is still locked.
void ViewUpgrade::stepPoll() {
    const auto order = UM::getArrayTutori();
    current_step = UM::TYPE_QUALITY1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (UM::getLevel(order[i]) == 0) {
            if (i > 0)
                current_step = order[i - 1];
            break;
        }
    }
}

void ViewUpgrade::frame() {
    auto* run = Framework::tryCurrent();
    if (!run)
        return;
    if (isEnable()) {
        setVisible(true);
        const auto type = current_step;
        // The price at the current level is what the next level costs: sec1 at level 1 gives
        // ceil(4 × 1.1) = 5 without a sale.
        const double price = UM::getPay(type, static_cast<std::uint32_t>(UM::getLevel(type)));
        const double have = run->slot<GoldCounter>().goldDetail();
        const auto reading = GaugeSegments::read(have, price);
        if (auto bar = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(getChildByName("bar"))) {
            if (auto fill = bar->getChildByName("mc"))
                fill->setScaleX(reading.fill);
        }
        showCount(reading.count);
        if (reading.count == static_cast<int>(GaugeSegments::COUNT)) {
            // The pop fires once per filling: isEffect holds it back on later frames until the
            // count drops below full. A gauge made with the price already in hand waits for
            // EFFECT_AFTER first.
            if (now() - initTime_ > EFFECT_AFTER && hud("btns") && !isEffect) {
                isEffect = true;
                const bool escape = run->data->memoryLoad().isClear == 2;
                if (auto target = hud(escape ? "btns.btn_escape" : "btns.btn_shop"); target && run->hud())
                    run->hud()->effect(target);
            }
        } else {
            isEffect = false;
        }
        // Frames count from 1 and types from 0, so ball1 (type 1) shows frame 2.
        if (auto img = std::dynamic_pointer_cast<rt::MovieClip>(getChildByName("img"));
            img && img->currentFrame() != static_cast<int>(type) + 1)
            img->gotoAndStop(static_cast<int>(type) + 1);
    } else {
        setVisible(false);
    }

    // The badge belongs to the HUD, so it is kept up to date even while the gauge itself is
    // hidden.
    auto badge = hud("btns.btn_shop.mc_new");
    if (hud("btns") && badge && now() - initTime_ > BADGE_AFTER && UM::getLevel(UM::TYPE_BALL1) >= 1) {
        const bool able = UM::upgradeAble();
        if (able && !badge->visible() && run->hud()) {
            flashing_mc_new_ = run->hud()->effect(badge);
        } else if (!able && badge->visible()) {
            badge->setVisible(false);
            // The flashing ends together with the badge, and the pointer is cleared so that a
            // later hide does not remove it again.
            if (flashing_mc_new_) {
                flashing_mc_new_->remove();
                flashing_mc_new_.reset();
            }
        }
    }
}

void ViewUpgrade::showCount(int i) {
    // prev_i starts at -1, so a first count of 0 is still drawn.
    if (i == prev_i)
        return;
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName("tf")))
        field->setText(std::to_string(i) + "/10");
    auto& shared = Framework::current().slot<ViewUpgradeState>();
    // Zero means unset. The first count sets it to the present, so the elapsed time falls short of
    // LIGHT_AFTER and the opening segments appear without animation or sound.
    if (shared.time_start.count() == 0)
        shared.time_start = now();
    const bool light = now() - shared.time_start > LIGHT_AFTER && i > shared.prev_i_static;
    auto gauge = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(getChildByName("gauge"));
    for (int k = 0; gauge && k < static_cast<int>(GaugeSegments::COUNT); ++k) {
        auto segment =
            std::dynamic_pointer_cast<rt::MovieClip>(gauge->getChildByName("mc" + std::to_string(k)));
        if (!segment)
            continue;
        segment->setVisible(k < i);
        if (k >= i)
            continue;
        // When the count goes from 3 to 5, mc3 and mc4 play from frame 2, while mc0 to mc2 jump to
        // their last frame unless they are still playing.
        if (light && k >= shared.prev_i_static)
            segment->gotoAndPlay(2);
        else if (segment->isPlaying() == false)
            segment->gotoAndStop(segment->totalFrames());
    }
    prev_i = i;
    if (light)
        Framework::current().sound->zip2();
    // Updated last, because the loop above compares against the previous count.
    shared.prev_i_static = i;
}

void ViewUpgrade::onTick(rt::Event&) {
    stepPoll();
}

void ViewUpgrade::onFrame(rt::Event&) {
    frame();
}

void ViewUpgrade::onScene(rt::Event&) {
    // Removal is enough here: REMOVED_FROM_STAGE then runs the cleanup in onRemoved().
    if (auto p = parent())
        p->removeChild(this);
}

void ViewUpgrade::onRemoved(rt::Event& event) {
    if (event.target() != this)
        return;
    // The tick handle goes before the timer it listens to is destroyed.
    tick_.reset();
    if (timer_)
        timer_->stop();
    timer_.reset();
    sceneLater_.cancel();
    scene_.reset();
    frame_.reset();
    if (auto gauge = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(getChildByName("gauge")))
        gauge->removeChildren();
    // The subscription running this handler is ended last, as the local goes out of scope.
    auto done = std::move(removed_);
}

} // namespace game
