#include "game/gpu/BallGpu.h"

#include "game/framework/Framework.h"
#include "game/gpu/LibraryTexture.h"
#include "runtime/Event.h"
#include "runtime/gpu/GpuImage.h"
#include "runtime/gpu/Texture.h"

namespace game {

BallGpu::State& BallGpu::current() {
    return Framework::current().slot<State>();
}

namespace {

// Kept by the run, so the next run starts without it.
namespace {
struct TextureOfRun {
    std::shared_ptr<rt::gpu::Texture> texture;
};
} // namespace

std::shared_ptr<rt::gpu::Texture>& normalRef() {
    return Framework::current().slot<TextureOfRun>().texture;
}

// Kept by the run, so the next run starts without it.
namespace {
struct TextureOfRunX {
    std::shared_ptr<rt::gpu::Texture> texture;
};
} // namespace

std::shared_ptr<rt::gpu::Texture>& feverRef() {
    return Framework::current().slot<TextureOfRunX>().texture;
}

// The ball turns around its middle, so each picture is centred on the ball's origin.
std::shared_ptr<rt::gpu::GpuImage> centredImage(const std::shared_ptr<rt::gpu::Texture>& texture) {
    auto image = std::make_shared<rt::gpu::GpuImage>(texture);
    if (texture) {
        image->setPivotX(texture->width() / 2);
        image->setPivotY(texture->height() / 2);
    }
    image->setTouchable(false);
    return image;
}

} // namespace

// Kept by the run, so the next run starts without it.
namespace {
struct InstanceOfRun {
    const std::shared_ptr<rt::EventDispatcher> instance = std::make_shared<rt::EventDispatcher>();
};
} // namespace

const std::shared_ptr<rt::EventDispatcher>& BallGpu::dispatcher() {
    return Framework::current().slot<InstanceOfRun>().instance;
}

const std::shared_ptr<rt::gpu::Texture>& BallGpu::normalTexture() {
    return normalRef();
}
const std::shared_ptr<rt::gpu::Texture>& BallGpu::feverTexture() {
    return feverRef();
}

std::shared_ptr<BallGpu> BallGpu::create() {
    if (!normalRef() && !feverRef()) {
        normalRef() = LibraryTexture::picture(NORMAL_PICTURE);
        feverRef() = LibraryTexture::picture(FEVER_PICTURE);
    }
    auto ball = std::make_shared<BallGpu>();
    ball->enterFrame_ = ball->subscribe(rt::Event::ENTER_FRAME, ball.get(), &BallGpu::onEnterFrame);
    ball->removed_ = ball->subscribe(rt::Event::REMOVED_FROM_STAGE, ball.get(), &BallGpu::onRemovedFromStage);
    return ball;
}

BallGpu::BallGpu() : normal_(centredImage(normalRef())), feverImage_(centredImage(feverRef())) {
    addChild(normal_);
    addChild(feverImage_);
    feverImage_->setVisible(false);
}

BallGpu::~BallGpu() = default;

void BallGpu::setFever(bool on) {
    fever_ = on;
    if (normal_)
        normal_->setVisible(!on);
    if (feverImage_)
        feverImage_->setVisible(on);
}

void BallGpu::initRect(const rt::gpu::GpuDisplayObject& image) {
    walls_ = image.getBounds(parent());
}

void BallGpu::step() {
    if (pause)
        return;
    setX(x() + dx);
    setY(y() + dy);
    dy += current().gravity;
    if (x() + MARGIN > walls_.right() && dx > 0) {
        dx = -dx;
        dispatcher()->dispatchEvent(rt::Event(BOUND_RIGHT));
    }
    if (x() - MARGIN < walls_.left() && dx < 0)
        dx = -dx;
    if (y() + MARGIN > walls_.bottom())
        dispatcher()->dispatchEvent(rt::Event(BOUND_BOTTOM));
    if (y() - MARGIN < walls_.top() && dy < 0)
        dy = -dy;
}

void BallGpu::onEnterFrame(rt::Event&) {
    step();
}

void BallGpu::onRemovedFromStage(rt::Event&) {
    enterFrame_.reset();
    // The textures stay for the next ball; only this ball's images go.
    for (auto* image : {&normal_, &feverImage_}) {
        if (*image) {
            (*image)->removeFromParent(true);
            image->reset();
        }
    }
}

} // namespace game
