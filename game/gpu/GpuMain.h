#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/gpu/GpuSprite.h"

#include <cstdint>
#include <memory>

namespace rt {
class MovieClip;
class Sprite;
} // namespace rt

namespace rt::gpu {
class GpuQuad;
}

namespace game {

/// The GPU layer's root object: the play field is added to it, popups raise its counted touch
/// cover, and it owns `nativeStage`, the classic overlay on which the fever lemons fall.
///
/// Life: `init` stores the main stage before the GPU layer is made; the layer then constructs
/// the one root (std::make_shared), which becomes `getInst()` until it dies. The root starts
/// and stops the main stage's GPU layer with the app's activation and deactivation.
///
/// While the cover is shown it stays the root's top child: a field added under an open popup
/// goes beneath it, so the new field cannot take touches until the popup closes.
///
/// Ownership: the GPU layer owns the root; the root holds the main stage weakly and owns the
/// cover and `nativeStage` (which the runtime stage shows as well, above the main stage).
class GpuMain final : public rt::gpu::GpuSprite {
public:
    /// Stores the main stage whose GPU layer the root will drive; called before the layer is made.
    static void init(const std::shared_ptr<rt::MovieClip>& mainStage);
    /// The root, or null before the GPU layer has made it (or after it died).
    static std::shared_ptr<GpuMain> getInst();

    GpuMain();
    ~GpuMain() override;

    /// Raises the cover over everything on the root (made on first use). A cover that is
    /// already a child keeps its place; the count goes up by one either way.
    void clickLock();
    /// Lowers the count by one; once it is at 0 or below while the cover is shown, the cover
    /// goes and the count is reset to 0.
    void clickUnlock();

    /// The number of locks not yet matched by an unlock (below 0 after unmatched unlocks while
    /// no cover was shown).
    std::int32_t lockCount() const { return lockCount_; }
    /// Whether the cover is currently a child of the root.
    bool isCovered() const;

    /// Classic overlay sprite above the main stage, scaled like the main stage was when the
    /// root was made (the fever lemons are added to it).
    std::shared_ptr<rt::Sprite> nativeStage;

    /// The cover's size and look: the whole design stage, black, fully transparent.
    static constexpr double COVER_WIDTH = 640;
    static constexpr double COVER_HEIGHT = 960;

private:
    void setLayerRunning(bool on);
    void onChildAdded(rt::Event& event);

    std::shared_ptr<rt::gpu::GpuQuad> cover_;
    std::int32_t lockCount_ = 0;
    rt::ListenerHandle activate_;
    rt::ListenerHandle deactivate_;
};

} // namespace game
