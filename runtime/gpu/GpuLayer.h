#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/FrameLoop.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"
#include "runtime/Scheduler.h"
#include "runtime/gpu/TouchPhase.h"

#include <functional>
#include <memory>
#include <vector>

namespace rt {
class Runtime;
class Stage;
} // namespace rt

namespace rt::gpu {

class GpuDisplayObject;
class GpuSprite;
class GpuStage;

/// The GPU play-field layer: a second display tree drawn beneath the classic display list of
/// a platform stage, inside a view port of that stage.
///
/// Life: the layer is made with a root factory; its first `start()` makes the root on a later
/// turn of the loop (a scheduler delay of 0), puts it on the layer's GPU stage and sends
/// ROOT_CREATED. While started, each frame's GPU phase sends ENTER_FRAME to every object on the
/// GPU stage that listens for it (tree order, parents first) and then moves every playing clip
/// on by one frame. `stop()` suspends both: no GPU frames, no animation and no new touches
/// until the next `start()` (a touch in progress still gets its moves and its end). The tree
/// stays as it is and is still drawn.
///
/// Touches come from rt::InputRouter in stage pixels; the layer maps them through the view port
/// into GPU stage units (stageWidth x stageHeight) and sends a TouchEvent to the top-most
/// touchable object under the point (the GPU stage itself when nothing else is there). A
/// touch that began on the layer goes on to the same object until it ends.
///
/// Ownership: made with std::make_shared; the layer owns its GPU stage and, through it, the
/// root and the tree. It holds the platform stage weakly. It registers its frame hook on the
/// installed Runtime's frame loop when made and takes it off when it dies (while that runtime
/// is still installed). `layers()` lists the living layers weakly.
class GpuLayer final : public rt::EventDispatcher {
public:
    static constexpr const char* ROOT_CREATED = "rootCreated";
    using RootFactory = std::function<std::shared_ptr<GpuSprite>()>;

    /// Made on the platform stage with a root class and a view port (stage pixels). The GPU
    /// stage starts with the view port's size.
    GpuLayer(std::shared_ptr<rt::Stage> stage, RootFactory rootFactory, rt::Rectangle viewPort);
    ~GpuLayer() override;

    /// The GPU stage in its own units (640 x 960 for the game).
    void setStageSize(double width, double height);
    double stageWidth() const;
    double stageHeight() const;
    /// Where the GPU stage is drawn, in stage pixels.
    void setViewPort(const rt::Rectangle& viewPort) { viewPort_ = viewPort; }
    const rt::Rectangle& viewPort() const { return viewPort_; }
    /// Stored; no graphics context is ever lost here.
    void setHandleLostContext(bool on) { handleLostContext_ = on; }
    bool handleLostContext() const { return handleLostContext_; }
    /// Stored; the software renderer has no errors to check.
    void setErrorChecking(bool on) { errorChecking_ = on; }
    bool errorChecking() const { return errorChecking_; }

    /// First start: the root is made on a later turn, then ROOT_CREATED. Later starts resume.
    void start();
    void stop();
    bool isStarted() const { return started_; }

    /// Null until ROOT_CREATED.
    std::shared_ptr<GpuSprite> root() const { return root_; }
    const std::shared_ptr<GpuStage>& gpuStage() const { return gpuStage_; }
    /// The platform stage the layer lies on (null once it is gone).
    std::shared_ptr<rt::Stage> platformStage() const { return platformStage_.lock(); }

    /// Stage pixels to GPU stage units through the view port.
    Point toStageUnits(const Point& stagePixels) const;

    /// Touch input in stage pixels (rt::InputRouter calls these). `pointerDown` returns whether
    /// the layer took the press: it is started, has its root and the point lies in the view
    /// port. Moves and ups reach the layer only for a touch it took; the up ends it. A press
    /// while a touch is held ends that touch first.
    bool pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);
    bool hasTouch() const { return touching_; }

    /// Every layer made in this run and still alive, oldest first (the renderer draws them in
    /// this order beneath the display list).
    static std::vector<std::shared_ptr<GpuLayer>> layers();

private:
    void createRoot();
    void runFrame();
    void sendTouch(TouchPhase phase, const Point& stagePixels);

    std::weak_ptr<rt::Stage> platformStage_;
    RootFactory rootFactory_;
    rt::Rectangle viewPort_;
    bool handleLostContext_ = false;
    bool errorChecking_ = false;

    std::shared_ptr<GpuStage> gpuStage_;
    std::shared_ptr<GpuSprite> root_;
    bool started_ = false;
    bool rootRequested_ = false;

    rt::Runtime* runtime_ = nullptr;
    rt::FrameHookId hook_ = 0;
    rt::TimerHandle rootTimer_ = 0;

    bool touching_ = false;
    int touchId_ = 0;
    Point touchPosition_;
    std::weak_ptr<GpuDisplayObject> touchTarget_;

    /// Scratch list of the objects a frame reaches, kept to avoid allocating every frame.
    std::vector<std::shared_ptr<GpuDisplayObject>> frameObjects_;
};

} // namespace rt::gpu
