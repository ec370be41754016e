#include "game/gpu/GpuMain.h"

#include "game/framework/Framework.h"
#include "runtime/Event.h"
#include "runtime/MovieClip.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/gpu/GpuLayer.h"
#include "runtime/gpu/GpuQuad.h"

namespace game {

namespace {

// The root is made by the GPU layer's factory, so it cannot register a shared_ptr of itself
// while it is being built; the plain pointer is cleared by the destructor.
struct RootOfRun {
    std::weak_ptr<rt::MovieClip> mainStage;
    GpuMain* instance = nullptr;
};

RootOfRun& ofRun() {
    return Framework::current().slot<RootOfRun>();
}

} // namespace

void GpuMain::init(const std::shared_ptr<rt::MovieClip>& mainStage) {
    ofRun().mainStage = mainStage;
}

std::shared_ptr<GpuMain> GpuMain::getInst() {
    auto* run = Framework::tryCurrent();
    GpuMain* instance = run ? run->slot<RootOfRun>().instance : nullptr;
    if (!instance)
        return nullptr;
    // weak_from_this, not shared_from_this: a root that is being destroyed has no owner left.
    return std::static_pointer_cast<GpuMain>(instance->weak_from_this().lock());
}

GpuMain::GpuMain() {
    ofRun().instance = this;
    // ADDED bubbles up from every descendant; only direct children matter (see onChildAdded).
    addEventListener(rt::Event::ADDED, [this](rt::Event& e) { onChildAdded(e); });
    nativeStage = std::make_shared<rt::Sprite>();
    auto main = ofRun().mainStage.lock();
    if (!main)
        return;
    nativeStage->setScaleX(main->scaleX());
    nativeStage->setScaleY(main->scaleY());
    if (auto* platform = main->stage())
        platform->addChild(nativeStage);

    activate_ = main->subscribe(rt::Event::ACTIVATE, [this](rt::Event&) { setLayerRunning(true); });
    deactivate_ = main->subscribe(rt::Event::DEACTIVATE, [this](rt::Event&) { setLayerRunning(false); });
}

void GpuMain::setLayerRunning(bool on) {
    // The layer whose root this is: the one the main stage made at frame 1.
    for (const auto& layer : rt::gpu::GpuLayer::layers()) {
        if (layer->root().get() != this)
            continue;
        if (on)
            layer->start();
        else
            layer->stop();
    }
}

GpuMain::~GpuMain() {
    if (auto* run = Framework::tryCurrent()) {
        auto& ofThisRun = run->slot<RootOfRun>();
        if (ofThisRun.instance == this)
            ofThisRun.instance = nullptr;
    }
    if (nativeStage) {
        if (auto* parent = nativeStage->parent())
            parent->removeChild(nativeStage.get());
    }
}

bool GpuMain::isCovered() const {
    return cover_ && cover_->parent() == this;
}

void GpuMain::clickLock() {
    if (!cover_) {
        cover_ = std::make_shared<rt::gpu::GpuQuad>(COVER_WIDTH, COVER_HEIGHT, 0x000000);
        cover_->setAlpha(0);
    }
    if (!isCovered())
        addChild(cover_);
    ++lockCount_;
}

void GpuMain::clickUnlock() {
    // Never below 0: an unmatched unlock must not let the next popup's lock end up uncounted,
    // which would drop the cover while that popup is still open.
    if (lockCount_ > 0)
        --lockCount_;
    if (lockCount_ == 0 && isCovered())
        removeChild(cover_.get());
}

void GpuMain::onChildAdded(rt::Event& event) {
    if (!isCovered() || event.target() == cover_.get())
        return;
    auto* child = dynamic_cast<rt::gpu::GpuDisplayObject*>(event.target());
    if (!child || child->parent() != this)
        return;
    setChildIndex(cover_.get(), numChildren() - 1);
}

} // namespace game
