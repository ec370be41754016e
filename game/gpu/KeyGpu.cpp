/*
 * Draws the key from a texture kept in the current run's slot, made by the first key and reused by
 * later ones. startDrop subscribes to the frame event, each frame runs step, and landing drops the
 * subscription before calling onKeyDrop.
 */
#include "game/gpu/KeyGpu.h"

#include "game/framework/Framework.h"
#include "game/gpu/LibraryTexture.h"
#include "runtime/Event.h"
#include "runtime/gpu/GpuImage.h"
#include "runtime/gpu/Texture.h"

#include <numbers>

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

} // namespace

const std::shared_ptr<rt::gpu::Texture>& KeyGpu::texture() {
    return textureRef();
}

KeyGpu::KeyGpu() {
    if (!textureRef())
        textureRef() = LibraryTexture::shifted(LIBRARY_CLIP, IMAGE_X, IMAGE_Y);
    image_ = std::make_shared<rt::gpu::GpuImage>(textureRef());
    image_->setX(IMAGE_X);
    image_->setY(IMAGE_Y);
    image_->setTouchable(false);
    addChild(image_);
    setRotation(-std::numbers::pi / 2);
}

KeyGpu::~KeyGpu() = default;

// A second call during a fall keeps the existing subscription, so step still runs once per frame.
void KeyGpu::startDrop() {
    dy = 0;
    falling_ = true;
    if (!frame_)
        frame_ = subscribe(rt::Event::ENTER_FRAME, [this](rt::Event& e) { onEnterFrame(e); });
}

void KeyGpu::step() {
    if (!falling_)
        return;
    // The speed grows before the move: from y 0 the key goes to 1, 3, 6 and lands on frame 30 at
    // 465, where it stays; it is not pulled back to 450.
    dy += 1;
    setY(y() + dy);
    if (y() > FLOOR_Y) {
        falling_ = false;
        frame_.reset();
        // A copy: the callback may replace itself or drop the key.
        auto landed = onKeyDrop;
        if (landed)
            landed();
    }
}

void KeyGpu::onEnterFrame(rt::Event&) {
    step();
}

} // namespace game
