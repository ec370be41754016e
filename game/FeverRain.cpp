/*
 * Makes a lemon from the linkage asset, shows it after a delay and then lets events drive it:
 * arrival on the stage sets its place and mirroring, each frame moves it, a press collects it. The
 * creation count and the pause flag sit in one slot of the current Framework, so all lemons share
 * them. A lemon has two ways out, past the bottom edge or through collect(), and only the second
 * pays.
 */
#include "game/FeverRain.h"

#include "game/FXGold.h"
#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameSound.h"
#include "game/gpu/GpuMain.h"
#include "game/gpu/StageData.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/LinkageManager.h"
#include "runtime/Event.h"
#include "runtime/MouseEvent.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"

#include <algorithm>

namespace game {

namespace {

struct RainRun {
    std::size_t created = 0;
    bool pause = false;
};

RainRun& run() {
    return Framework::current().slot<RainRun>();
}

constexpr double DESIGN_WIDTH = 640;
constexpr double DESIGN_HEIGHT = 960;

} // namespace

FeverRain::FeverRain() {
    listen(rt::Event::ADDED_TO_STAGE, this, &FeverRain::onAddedToStage);
    listen(rt::Event::ENTER_FRAME, this, &FeverRain::onEnterFrame);
    listen(rt::MouseEvent::MOUSE_DOWN, this, &FeverRain::onPress);
}

std::shared_ptr<FeverRain> FeverRain::create() {
    ++run().created;
    auto lemon = std::dynamic_pointer_cast<FeverRain>(LinkageManager::getDisplayObject(LINKAGE));
    if (!lemon)
        return nullptr;
    if (Framework::current().sound)
        Framework::current().sound->key();
    // The captured pointer keeps the lemon alive while it has no parent. The GPU layer is looked
    // up when the delay ends, not now; if there is none by then, the lemon is simply not shown.
    rt::Runtime::current().scheduler().delay(SHOW_DELAY, [lemon] {
        auto gpu = GpuMain::getInst();
        if (gpu && gpu->nativeStage)
            gpu->nativeStage->addChild(lemon);
    });
    return lemon;
}

std::size_t FeverRain::createdCount() {
    return run().created;
}

bool FeverRain::pause() {
    return run().pause;
}

void FeverRain::setPause(bool on) {
    run().pause = on;
}

double FeverRain::value() {
    return std::max(UpgradeManager::getTotalValue(UpgradeManager::TYPE_QUALITY1), MIN_VALUE);
}

void FeverRain::onAddedToStage(rt::Event&) {
    auto& random = rt::Runtime::current().random();
    const double width = this->width();
    const double stageWidth =
        StageData::current().stageWidth > 0 ? StageData::current().stageWidth : DESIGN_WIDTH;
    // Half a width is kept free at both sides. With a stage of 640 and a lemon 40 wide, a draw of
    // 0 gives x = 20 and a draw of 0.5 gives 320.
    setX(random.next() * (stageWidth - width) + width * 0.5);
    setY(START_Y);
    setScaleX(random.below(2) == 0 ? -1 : 1);
    setScaleY(random.below(2) == 0 ? -1 : 1);
}

void FeverRain::onEnterFrame(rt::Event&) {
    if (stage() && !pause())
        fall();
}

void FeverRain::fall() {
    // The speed grows before the move, so the first frame falls 8.5 units, from -80 to -71.5, and
    // the second 9.
    dy_ += GRAVITY;
    setY(y() + dy_);
    // The overlay has the main stage's scale, so the lemon's y is in design units: compared
    // with the design height, a lemon leaves at the bottom on every screen size.
    const double stageHeight =
        StageData::current().stageHeight > 0 ? StageData::current().stageHeight : DESIGN_HEIGHT;
    if (y() > stageHeight + BELOW_STAGE) {
        if (auto* p = parent())
            p->removeChild(this);
    }
}

void FeverRain::onPress(rt::Event&) {
    collect();
}

void FeverRain::collect() {
    // Pays once at most: a second press, or a press on a lemon without a parent, ends here.
    if (collected_ || !parent())
        return;
    collected_ = true;
    // Taking the lemon off its parent may drop the last other owner; this reference keeps the
    // object alive to the end of the method.
    auto self = std::static_pointer_cast<FeverRain>(shared_from_this());
    const double amount = value();
    const double px = x();
    const double py = y();
    parent()->removeChild(this);
    if (auto fx = FXGold::create(px, py)) {
        fx->setValue(amount);
        fx->setScaleX(2);
        fx->setScaleY(2);
    }
    if (auto gold = GoldManager::getInstance())
        gold->addGold(amount);
    if (Framework::current().sound)
        Framework::current().sound->chick();
}

} // namespace game
