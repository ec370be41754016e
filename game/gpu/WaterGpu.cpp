#include "game/gpu/WaterGpu.h"

#include "game/framework/Framework.h"
#include "game/gpu/LibraryTexture.h"
#include "game/utils/ObjectPool.h"
#include "runtime/Easing.h"
#include "runtime/Event.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"
#include "runtime/Tween.h"
#include "runtime/gpu/Texture.h"

namespace game {

namespace {

// Kept by the run, so the next run starts without it.
namespace {
struct TextureOfRun {
    std::shared_ptr<rt::gpu::Texture> texture;
};
} // namespace

std::shared_ptr<rt::gpu::Texture>& textureRef() {
    return Framework::current().slot<TextureOfRun>().texture;
}

// Kept by the run, so the next run starts without it.
namespace {
struct InstanceOfRun {
    ObjectPool<WaterGpu> instance;
};
} // namespace

ObjectPool<WaterGpu>& pool() {
    return Framework::current().slot<InstanceOfRun>().instance;
}

enum class Axis { X, Y };

rt::TweenTarget axisOf(const std::shared_ptr<WaterGpu>& drop, Axis axis) {
    std::weak_ptr<WaterGpu> weak = drop;
    rt::TweenTarget target;
    target.get = [weak, axis] {
        auto d = weak.lock();
        return d ? (axis == Axis::X ? d->x() : d->y()) : 0.0;
    };
    target.set = [weak, axis](double v) {
        if (auto d = weak.lock())
            axis == Axis::X ? d->setX(v) : d->setY(v);
    };
    target.alive = [weak] { return !weak.expired(); };
    return target;
}

} // namespace

std::shared_ptr<WaterGpu> WaterGpu::create() {
    if (!textureRef())
        textureRef() = LibraryTexture::picture(PICTURE);
    auto& drops = pool();
    if (!drops.onCreate) {
        drops.onCreate = [] {
            auto drop = std::make_shared<WaterGpu>(textureRef());
            // REMOVED: taken off its parent; REMOVED_FROM_STAGE: the field it lies on went.
            drop->listen(rt::Event::REMOVED, drop, &WaterGpu::onLeave);
            drop->listen(rt::Event::REMOVED_FROM_STAGE, drop, &WaterGpu::onLeave);
            return drop;
        };
    }
    return drops.getInstance();
}

std::size_t WaterGpu::idleCount() {
    return pool().deactiveList().size();
}

WaterGpu::WaterGpu(std::shared_ptr<rt::gpu::Texture> texture) : rt::gpu::GpuImage(std::move(texture)) {
    setTouchable(false);
    if (const auto& t = this->texture()) {
        setPivotX(t->width() / 2);
        setPivotY(t->height() / 2);
    }
}

void WaterGpu::start(double x, double y) {
    auto& random = rt::Runtime::current().random();
    const double jx = random.next() * 2 * JITTER - JITTER;
    const double jy = random.next() * 2 * JITTER - JITTER;
    const double fromX = x + jx;
    const double fromY = y + jy;
    tweens_.remove();
    auto self = std::static_pointer_cast<WaterGpu>(shared_from_this());
    auto tweenX = rt::Tween::create(axisOf(self, Axis::X), rt::Easing::linear, fromX,
                                    fromX + FLIGHT_X + SPREAD * jx, FLIGHT_SECONDS);
    auto tweenY = rt::Tween::create(axisOf(self, Axis::Y), rt::Easing::linear, fromY,
                                    fromY + FLIGHT_Y + SPREAD * jy, FLIGHT_SECONDS);
    std::weak_ptr<WaterGpu> weak = self;
    tweenX->addEventListener(rt::Tween::FINISH, [weak](rt::Event&) {
        if (auto d = weak.lock())
            d->removeFromParent();
    });
    tweens_.push(tweenX);
    tweens_.push(tweenY);
}

void WaterGpu::onLeave(rt::Event&) {
    tweens_.remove();
    pool().returnInstance(std::static_pointer_cast<WaterGpu>(shared_from_this()));
    // A drop whose field went keeps that field as parent; it must leave it before the pool
    // hands it out again, or its next placement would take it off the old field and return it
    // to the pool while in use. Its own REMOVED then finds it returned already.
    if (parent())
        removeFromParent();
}

} // namespace game
