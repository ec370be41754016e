#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/ScheduledCall.h"

#include <cstdint>
#include <memory>

namespace rt {
class Event;
class MovieClip;
namespace gpu {
class GpuClip;
}
} // namespace rt

namespace game {

class KeyGpu;

/// The key ending of an escape, as the play logic's `ending2` runs it: a key drops into the
/// field, the pet fetches it, opens the door and walks out; the night falls (the dark clip),
/// the escape pays at the clip's end, and the player's next tap on it enters the second-ending
/// scene. A first escape pays its ten keys; a key-shop escape (`isUserEscape`) runs the
/// escape reset. The payment clears the save's pending escape in the same write.
///
/// Owned by the play logic for one sequence; every step is a handle of this object, so a
/// sequence that is dropped (the run ends) leaves nothing behind.
class KeyEnding final {
public:
    static constexpr const char* DARK = "Res_mc_ending2_dark";
    static constexpr double KEY_WALK_TO_DOOR = 710;
    static constexpr double KEY_WALK_OUT = 800;
    static constexpr std::int64_t FIRST_ESCAPE_KEYS = 10;

    KeyEnding() = default;
    KeyEnding(const KeyEnding&) = delete;
    KeyEnding& operator=(const KeyEnding&) = delete;

    /// Starts the sequence on the running game's field and pet.
    void start();

    /// What the escape pays at the end of the sequence, and the clearing of the pending escape,
    /// in one write. Also how a pending escape is paid at the next start.
    static void pay(bool userEscape);
    /// At start-up: pays an escape that was paid for or confirmed but not rewarded when the app
    /// last ended (the save's pending escape), exactly once.
    static void settlePending();

private:
    void showKey();
    void onKeyLanded();
    void onAtKey(rt::Event& e);
    void onAtDoor(rt::Event& e);
    void onHappyEnd(rt::Event& e);
    void onOut(rt::Event& e);
    void onDarkComplete(rt::Event& e);
    void onDarkClick(rt::Event& e);
    std::shared_ptr<rt::gpu::GpuClip> area() const;
    std::shared_ptr<rt::gpu::GpuClip> keyClip() const;
    std::shared_ptr<rt::gpu::GpuClip> doorAnimation() const;
    void setPetHolding(bool holding);

    std::shared_ptr<KeyGpu> key_;
    std::shared_ptr<rt::MovieClip> dark_;
    bool paid_ = false;
    rt::ListenerHandle pet_;
    rt::ListenerHandle darkComplete_;
    rt::ListenerHandle darkClick_;
    rt::ScheduledCall step_;
};

} // namespace game
