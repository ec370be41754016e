#include "game/gpu/GpuMain.h"

#include "game/framework/MainStage.h"
#include "runtime/Event.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/gpu/GpuLayer.h"
#include "runtime/gpu/GpuQuad.h"

namespace game {

namespace {

std::weak_ptr<MainStage>& mainStageRef() {
    static std::weak_ptr<MainStage> stage;
    return stage;
}

// The root is made by the GPU layer's factory, so it cannot register a shared_ptr of itself
// while it is being built; the plain pointer is cleared by the destructor.
GpuMain*& instanceRef() {
    static GpuMain* instance = nullptr;
    return instance;
}

} // namespace

void GpuMain::init(const std::shared_ptr<MainStage>& mainStage) {
    mainStageRef() = mainStage;
}

std::shared_ptr<GpuMain> GpuMain::getInst() {
    GpuMain* instance = instanceRef();
    if (!instance)
        return nullptr;
    // weak_from_this, not shared_from_this: a root that is being destroyed has no owner left.
    return std::static_pointer_cast<GpuMain>(instance->weak_from_this().lock());
}

GpuMain::GpuMain() {
    instanceRef() = this;
    // ADDED bubbles up from every descendant; only direct children matter (see onChildAdded).
    addEventListener(rt::Event::ADDED, [this](rt::Event& e) { onChildAdded(e); });
    nativeStage = std::make_shared<rt::Sprite>();
    auto main = mainStageRef().lock();
    if (!main)
        return;
    nativeStage->setScaleX(main->scaleX());
    nativeStage->setScaleY(main->scaleY());
    if (auto* platform = main->stage())
        platform->addChild(nativeStage);

    std::weak_ptr<MainStage> weakMain = main;
    activateId_ = main->addEventListener(rt::Event::ACTIVATE, [weakMain](rt::Event&) {
        if (auto m = weakMain.lock(); m && m->sl)
            m->sl->start();
    });
    deactivateId_ = main->addEventListener(rt::Event::DEACTIVATE, [weakMain](rt::Event&) {
        if (auto m = weakMain.lock(); m && m->sl)
            m->sl->stop();
    });
}

GpuMain::~GpuMain() {
    if (instanceRef() == this)
        instanceRef() = nullptr;
    if (auto main = mainStageRef().lock()) {
        main->removeEventListener(activateId_);
        main->removeEventListener(deactivateId_);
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
