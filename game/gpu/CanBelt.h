#pragma once

#include "game/SaveRecord.h"
#include "runtime/EventDispatcher.h"
#include "runtime/gpu/GpuSprite.h"

#include <memory>
#include <vector>

namespace rt::gpu {
class GpuClip;
}

namespace game {

class CustomCanGpu;

/// The can belt in front of the pet: a conveyor (the field bundle's "Res_can_belt") carrying one
/// CustomCanGpu per can of the save record's collection. The rollers turn while
/// `CustomCanGpu::current().enable` is on and stand still while it is off (the ball game, the cycle run,
/// the escape). A can collected while the belt is shown joins the row on the next frame,
/// dropping in from above while the belt runs, placed at once while it stands.
///
/// Ownership: the belt owns its conveyor and its cans as children; its frame listener lives as
/// long as it does.
class CanBelt final : public rt::gpu::GpuSprite {
public:
    static constexpr const char* BELT_LINKAGE = "Res_can_belt";
    /// Where the first can stands on the conveyor and the step to the next.
    static constexpr double FIRST_X = 68;
    static constexpr double SHELF_Y = 592;
    static constexpr double SPACING = 56;
    /// A dropping can starts this far above its place and gains this much speed per frame.
    static constexpr double DROP_HEIGHT = 260;
    static constexpr double DROP_GRAVITY = 1.2;

    CanBelt();
    ~CanBelt() override;

    /// Shows exactly `cans` (in place, no drop).
    void load(const std::vector<SaveRecord::Can>& cans);
    /// Adds cans of the record that are not shown yet (dropping while enabled); the belt's
    /// frame listener calls it with the live record.
    void sync(const std::vector<SaveRecord::Can>& cans);
    /// One frame: syncs with the live record (when there is one) and moves dropping cans.
    void step();

    std::size_t count() const { return cans_.size(); }
    bool isDropping() const;
    const std::vector<std::shared_ptr<CustomCanGpu>>& cans() const { return cans_; }
    /// The conveyor (null when the field bundle is not converted).
    const std::shared_ptr<rt::gpu::GpuClip>& belt() const { return belt_; }
    /// Whether the rollers turn.
    bool isRunning() const { return running_; }

private:
    struct Drop {
        std::weak_ptr<CustomCanGpu> can;
        double restY = 0;
        double speed = 0;
    };

    std::shared_ptr<CustomCanGpu> makeCan(const SaveRecord::Can& can, std::size_t slot);
    void onEnterFrame(rt::Event& event);
    void setRunning(bool on);

    std::vector<std::shared_ptr<CustomCanGpu>> cans_;
    std::vector<Drop> drops_;
    std::shared_ptr<rt::gpu::GpuClip> belt_;
    bool running_ = true;
};

} // namespace game
