/*
 * Each frame measures the target and the ground in the coordinates of the area's parent, slides
 * the area by part of the target's excess over the dead zone, then pulls the target back over the
 * ground. step keeps this order, because look and limtScreen work on the bounds that measure
 * stored.
 */
#include "game/gpu/ScrollFieldGpu.h"

#include "runtime/Event.h"
#include "runtime/gpu/GpuSprite.h"
#include "runtime/gpu/GpuStage.h"

namespace game {

rt::Rectangle ScrollFieldGpu::defaultDeadZone() {
    return {MARGIN_X, MARGIN_Y, STAGE_WIDTH - 2 * MARGIN_X, STAGE_HEIGHT - 2 * MARGIN_Y};
}

ScrollFieldGpu::ScrollFieldGpu(const std::shared_ptr<rt::gpu::GpuSprite>& area)
    : area_(area), rect_(defaultDeadZone()) {
    // An area that is not yet on a stage leaves the design size in use.
    if (area && area->stage()) {
        stageWidth_ = area->stage()->stageWidth();
        stageHeight_ = area->stage()->stageHeight();
    }
}

ScrollFieldGpu::~ScrollFieldGpu() = default;

void ScrollFieldGpu::fix(const std::shared_ptr<rt::gpu::GpuDisplayObject>& target,
                         std::optional<rt::Rectangle> deadZone) {
    target_ = target;
    rect_ = deadZone.value_or(defaultDeadZone());
    auto area = area_.lock();
    if (!area)
        return;
    frame_ = area->subscribe(rt::Event::ENTER_FRAME, [this](rt::Event&) { step(); });
}

void ScrollFieldGpu::measure() {
    auto area = area_.lock();
    auto target = target_.lock();
    if (!area || !target)
        return;
    const rt::gpu::GpuDisplayObject* screen = area->parent();
    targetBounds_ = target->getBounds(screen);
    // Without a ground the screen's own rectangle stands in, which gives look() no room to scroll.
    if (auto map = area->getChildByName(MAP))
        mapBounds_ = map->getBounds(screen);
    else
        mapBounds_ = {0, 0, stageWidth_, stageHeight_};
}

void ScrollFieldGpu::step() {
    if (area_.expired() || target_.expired())
        return;
    measure();
    look(FACTOR);
    limtScreen();
}

void ScrollFieldGpu::look(double factor) {
    auto area = area_.lock();
    if (!area)
        return;
    const rt::Rectangle& t = targetBounds_;
    const rt::Rectangle& m = mapBounds_;
    if (t.right() > rect_.right() && m.right() > stageWidth_) {
        // Example at width 640: target right 550 against 490 gives -15, but ground right 645
        // allows only -5, so the ground's edge stops at the screen's.
        double step = (rect_.right() - t.right()) * factor;
        if (m.right() + step < stageWidth_)
            step = stageWidth_ - m.right();
        area->setX(area->x() + step);
    }
    if (t.left() < rect_.left() && m.left() < 0) {
        double step = (rect_.left() - t.left()) * factor;
        if (m.left() + step > 0)
            step = -m.left();
        area->setX(area->x() + step);
    }
}

void ScrollFieldGpu::limtScreen() {
    auto target = target_.lock();
    if (!target)
        return;
    const rt::Rectangle& t = targetBounds_;
    const rt::Rectangle& m = mapBounds_;
    // Both bounds were taken before look() moved the area; only their difference is used, which a
    // shared shift does not change.
    if (t.right() > m.right())
        target->setX(target->x() - (t.right() - m.right()));
    if (t.left() < m.left())
        target->setX(target->x() + (m.left() - t.left()));
}

} // namespace game
