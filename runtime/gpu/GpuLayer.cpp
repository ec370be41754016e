/*
 * Drives a GPU stage from the runtime's frame loop and turns pointer input into touch events. The
 * first start schedules the making of the root, and frames and presses are ignored until the layer
 * is started and that root exists. A frame first sends ENTER_FRAME, then advances the clips. A
 * press picks a target that receives the moves and the release of that touch. Listeners may change
 * the tree, stop the layer or drop it, so the code holds strong references and checks its state
 * again between calls.
 */
#include "runtime/gpu/GpuLayer.h"

#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/gpu/GpuClip.h"
#include "runtime/gpu/GpuStage.h"
#include "runtime/gpu/TouchEvent.h"

#include <algorithm>

namespace rt::gpu {

namespace {

/// Every living layer, oldest first. The layers add and remove themselves.
std::vector<GpuLayer*>& registry() {
    static std::vector<GpuLayer*> layers;
    return layers;
}

} // namespace

GpuLayer::GpuLayer(std::shared_ptr<rt::Stage> stage, RootFactory rootFactory, rt::Rectangle viewPort)
    : platformStage_(stage), rootFactory_(std::move(rootFactory)), viewPort_(viewPort),
      gpuStage_(std::make_shared<GpuStage>(viewPort.width, viewPort.height)),
      runtime_(&rt::Runtime::current()) {
    gpuStage_->layer_ = this;
    // The hook and the root's timer hold `this`; the destructor takes both away.
    hook_ = runtime_->frameLoop().addHook(rt::FramePhase::Gpu, [this] { runFrame(); });
    registry().push_back(this);
}

GpuLayer::~GpuLayer() {
    // The pointers are compared before runtime_ is used, because that runtime may already be gone
    // or replaced.
    if (rt::Runtime::tryCurrent() == runtime_) {
        runtime_->frameLoop().removeHook(hook_);
        if (rootTimer_)
            runtime_->scheduler().cancel(rootTimer_);
    }
    // The stage is shared and can outlive the layer, so its back pointer must be cleared.
    gpuStage_->layer_ = nullptr;
    std::erase(registry(), this);
}

void GpuLayer::setStageSize(double width, double height) {
    gpuStage_->setStageSize(width, height);
}
double GpuLayer::stageWidth() const {
    return gpuStage_->stageWidth();
}
double GpuLayer::stageHeight() const {
    return gpuStage_->stageHeight();
}

void GpuLayer::start() {
    started_ = true;
    // The root is requested once; starting again after a stop goes on with the same root. A stop
    // before the timer fires does not prevent its creation.
    if (rootRequested_)
        return;
    rootRequested_ = true;
    rootTimer_ = runtime_->scheduler().delay(std::chrono::milliseconds(0), [this] {
        // Marks the timer as spent so the destructor does not cancel it. This relies on the
        // callback running after delay has returned its id.
        rootTimer_ = 0;
        createRoot();
    });
}

void GpuLayer::stop() {
    started_ = false;
}

void GpuLayer::createRoot() {
    // A ROOT_CREATED listener may drop the last outside reference to the layer.
    auto self = weak_from_this().lock();
    root_ = rootFactory_ ? rootFactory_() : nullptr;
    if (!root_) {
        rt::Log::warning("GPU layer: the root factory made no root; an empty sprite stands in");
        root_ = std::make_shared<GpuSprite>();
    }
    // Added before the event goes out, so ROOT_CREATED listeners find the root on the stage.
    gpuStage_->addChild(root_);
    dispatchEvent(rt::Event(ROOT_CREATED));
}

void GpuLayer::runFrame() {
    if (!started_ || !root_)
        return;
    auto self = weak_from_this().lock();

    // Collected first: listeners may change the tree. Parents come before their children. The
    // list reuses the last frame's buffer.
    std::vector<std::shared_ptr<GpuDisplayObject>> objects = std::move(frameObjects_);
    objects.clear();
    auto collect = [&objects](auto& collectRef, const std::shared_ptr<GpuDisplayObject>& object) -> void {
        // Returning here skips the whole subtree, including children still attached to a disposed
        // container.
        if (!object->onFrame_ || object->isDisposed())
            return;
        if (object->asClip_ || object->hasEventListener(rt::Event::ENTER_FRAME))
            objects.push_back(object);
        if (object->asSprite_) {
            for (const auto& child : object->asSprite_->children())
                collectRef(collectRef, child);
        }
    };
    collect(collect, gpuStage_);

    auto stillHere = [this](const GpuDisplayObject& object) {
        // Asked again just before each object's turn: an earlier listener may have removed it, or
        // its parent clip may have just taken it off the frame.
        return object.stage_ == gpuStage_.get() && object.onFrame_;
    };
    for (const auto& object : objects) {
        if (stillHere(*object) && object->hasEventListener(rt::Event::ENTER_FRAME)) {
            rt::Event event(rt::Event::ENTER_FRAME);
            object->dispatchToSelf(event);
        }
        if (!started_)
            break;
    }
    // A separate pass, so ENTER_FRAME listeners run before the clips move on. If one stops the
    // layer, no clip moves this frame. A nested clip that enters its span during this pass was not
    // collected and first advances next frame.
    for (const auto& object : objects) {
        if (!started_)
            break;
        if (object->asClip_ && stillHere(*object))
            object->asClip_->advance();
    }
    // Drops the references now, so the kept buffer does not hold objects alive until the next
    // frame.
    objects.clear();
    frameObjects_ = std::move(objects);
}

Point GpuLayer::toStageUnits(const Point& stagePixels) const {
    // With a view port 320 wide at x 10 and a stage 640 wide, pixel 170 becomes (170 - 10) * 2 =
    // 320. An empty view port side uses factor 1.
    const double sx = viewPort_.width > 0.0 ? stageWidth() / viewPort_.width : 1.0;
    const double sy = viewPort_.height > 0.0 ? stageHeight() / viewPort_.height : 1.0;
    return {(stagePixels.x - viewPort_.x) * sx, (stagePixels.y - viewPort_.y) * sy};
}

bool GpuLayer::pointerDown(double x, double y) {
    if (!started_ || !root_ || !viewPort_.contains(x, y))
        return false;
    auto self = weak_from_this().lock();
    // One touch at a time: a press while one is held ends that one (its up was lost).
    if (touching_)
        pointerUp(x, y);
    const Point global = toStageUnits({x, y});
    GpuDisplayObject* hit = gpuStage_->hitTest(gpuStage_->globalToLocal(global));
    std::shared_ptr<GpuDisplayObject> target;
    if (hit)
        target = std::static_pointer_cast<GpuDisplayObject>(hit->weak_from_this().lock());
    // A press that hits nothing goes to the stage itself and still counts as taken.
    if (!target)
        target = gpuStage_;
    touching_ = true;
    ++touchId_;
    touchPosition_ = global;
    touchTarget_ = target;
    sendTouch(TouchPhase::Began, global);
    return true;
}

void GpuLayer::pointerMove(double x, double y) {
    if (!touching_)
        return;
    const Point global = toStageUnits({x, y});
    if (global == touchPosition_)
        return;
    // No new hit test and no view port check: a drag stays with the object it began on, even
    // outside the view port.
    sendTouch(TouchPhase::Moved, global);
}

void GpuLayer::pointerUp(double x, double y) {
    if (!touching_)
        return;
    // Cleared before sending, so a listener that calls pointerUp again does not end the touch
    // twice.
    touching_ = false;
    sendTouch(TouchPhase::Ended, toStageUnits({x, y}));
}

void GpuLayer::sendTouch(TouchPhase phase, const Point& global) {
    const Point previous = phase == TouchPhase::Began ? global : touchPosition_;
    touchPosition_ = global;
    // The target is held weakly between events, so a touch does not keep it alive; once it is
    // gone, events are dropped while the position is still tracked.
    auto target = touchTarget_.lock();
    if (!target)
        return;
    TouchEvent event({Touch(touchId_, phase, global, previous, touchTarget_)});
    target->dispatchEvent(event);
}

std::vector<std::shared_ptr<GpuLayer>> GpuLayer::layers() {
    std::vector<std::shared_ptr<GpuLayer>> out;
    for (GpuLayer* layer : registry()) {
        // The lock fails for a layer still being constructed or already being destroyed, which is
        // then left out.
        if (auto strong = std::static_pointer_cast<GpuLayer>(layer->weak_from_this().lock()))
            out.push_back(std::move(strong));
    }
    return out;
}

} // namespace rt::gpu
