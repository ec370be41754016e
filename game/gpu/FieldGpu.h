#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/gpu/GpuSprite.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace rt::gpu {
class Bundle;
class GpuClip;
} // namespace rt::gpu

namespace game {

class CanBelt;

/// The play field: the clip of the field bundle's timeline "res" with its touch targets (the
/// door and the hanging key) and the two containers the play logic fills (the pet container
/// and the can belt above it).
///
/// The field bundle is converted once per run by `init()` and kept in `bundle` (the washing
/// clip is made from it too). The play logic makes a new FieldGpu at each entry into the game
/// scene and disposes it when the pet leaves the scene.
///
/// Names in the clip: `bg`, `bottom1`, `bottom2`, `area` (the scrolling part) holding `rect`,
/// `ending_mask`, `map` (with `door.ani`), `mc_key_ani`, `mc_can_pile`, and the added `pet`
/// and `cans`.
///
/// Ownership: the field owns `mc` as its child; `mc` owns the area and its containers. The
/// touch listeners capture their targets weakly.
class FieldGpu final : public rt::gpu::GpuSprite {
public:
    /// Timeline and child names the field reads.
    static constexpr const char* TIMELINE = "res";
    static constexpr const char* WASHING_LINKAGE = "Res_washing";
    static constexpr const char* AREA = "area";
    static constexpr const char* RECT = "rect";
    static constexpr const char* ENDING_MASK = "ending_mask";
    static constexpr const char* MAP = "map";
    static constexpr const char* DOOR = "door";
    static constexpr const char* DOOR_ANI = "ani";
    static constexpr const char* KEY_ANI = "mc_key_ani";
    static constexpr const char* CAN_PILE = "mc_can_pile";
    static constexpr const char* PET = "pet";
    static constexpr const char* CANS = "cans";
    static constexpr const char* BG = "bg";
    static constexpr const char* BOTTOM1 = "bottom1";
    static constexpr const char* BOTTOM2 = "bottom2";

    /// The converted field bundle, null until `init()` has finished; kept for the whole run.
    static std::shared_ptr<rt::gpu::Bundle>& bundle();
    /// Sends rt::Event::COMPLETE once the bundle is converted.
    static const std::shared_ptr<rt::EventDispatcher>& dispatcher();
    /// Converts the field archive when no bundle exists yet; when one does, does nothing (and
    /// sends nothing). Listen on `dispatcher()` first.
    static void init();
    /// The archive `init()` converts (the packed field bundle of the asset folder).
    static std::filesystem::path archivePath();

    /// Below this progress stage a tap on the hanging key also asks the tutorial hands for the
    /// 999-lemon hint, shown this long.
    static constexpr int KEY_HINT_STAGE = 4;
    static constexpr std::chrono::milliseconds KEY_HINT_TIME{2000};

    /// With a bundle: builds `mc` from "res", adds it and wires the field. Without: an empty
    /// sprite.
    FieldGpu();

    /// The field clip (null without a bundle).
    std::shared_ptr<rt::gpu::GpuClip> mc;
    /// `mc.area`, the scrolling part (null without a bundle).
    std::shared_ptr<rt::gpu::GpuClip> area() const;
    /// `area.pet`, the empty container for the pet actor.
    std::shared_ptr<rt::gpu::GpuSprite> pet;
    /// `area.cans`, the can belt above the pet.
    std::shared_ptr<CanBelt> cans;

private:
    void wire();
};

} // namespace game
