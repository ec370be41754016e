#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/Scheduler.h"
#include "runtime/gpu/GpuSprite.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace rt::gpu {
class Bundle;
class GpuClip;
} // namespace rt::gpu

namespace game {

/// The pet on the play field: one clip of the pet bundle's timeline "pet", a small state
/// machine of named sequences (PetEvent), a random walk along the ground and the pet's looks
/// (CustomData of GameData) applied on every frame.
///
/// Use: make it (std::make_shared), set `district`, add it to the field's pet container, arm a
/// one-shot "open" listener, then call `initActor()`. The actor sends (not bubbling):
/// "open" once after `initActor()`; "init" at every sequence end and on arrival at a walk
/// target; "complete" after the reaction to the end of a sequence other than stay, walk and
/// washing, and on arrival.
///
/// Life: when its clip leaves the stage (the field is taken off the GPU root) the actor
/// unwires itself, cancels its pending idle pick and disposes its clip and itself; it is never
/// reused. `removeEvent()` does the unwiring too; running the teardown twice is harmless.
///
/// Ownership: the actor owns `mc` as its child. Its listeners and its idle timer capture it
/// weakly.
class PetGpu final : public rt::gpu::GpuSprite {
public:
    static constexpr const char* TIMELINE = "pet";
    static constexpr const char* CAN_LINKAGE = "Res_customCan";
    /// Events of the actor.
    static constexpr const char* OPEN = "open";
    static constexpr const char* INIT = "init";
    static constexpr const char* COMPLETE = "complete";
    /// Names of the pet clip's children.
    static constexpr const char* HEAD = "head";
    static constexpr const char* EYE = "eye";
    static constexpr const char* EYE_ITEM = "item";
    static constexpr const char* BODY = "body";
    static constexpr const char* ETC = "etc";
    static constexpr const char* AREA = "area";

    /// Where the clip sits inside the actor.
    static constexpr double CLIP_X = 320;
    static constexpr double CLIP_Y = 450;
    static constexpr double WALK_SPEED = 1.7;
    static constexpr double WASHING_SPEED = 3;
    /// The run on entering "washing" and the nearest the pet comes to the left end.
    static constexpr double WASHING_RUN = 100;
    static constexpr double LEFT_END = 10;
    static constexpr std::chrono::milliseconds IDLE_DELAY{4000};

    /// The converted pet bundle, null until `init()` has finished; kept for the whole run.
    static std::shared_ptr<rt::gpu::Bundle>& bundle();
    /// Sends rt::Event::COMPLETE once the bundle is converted.
    static const std::shared_ptr<rt::EventDispatcher>& dispatcher();
    /// Converts the pet archive once (nothing happens when the bundle exists already).
    static void init();
    static std::filesystem::path archivePath();

    /// Whether fever time runs (the fever window installs it; unset means never): during fever
    /// time the pet stands and plans its idle pick anew on every frame.
    static std::function<bool()>& isFeverNow();

    PetGpu();
    ~PetGpu() override;

    /// Builds `mc` from "pet", starts "stay", places the clip, wires the actor and sends "open".
    /// (The actor's own start; the static `init()` converts the bundle.)
    void initActor();

    const std::string& state() const { return state_; }
    /// See PetEvent; "hit" starts one of the three hit sequences even when already hit.
    void setState(const std::string& value);
    /// "stay", while the actor is wired.
    void stop();
    /// Sets the walk target and faces the pet toward it.
    void setTarget(double x);
    double target() const { return target_; }
    /// Unwires the actor and cancels the pending idle pick.
    void removeEvent();
    /// Whether the actor is wired (between `initActor()` and its teardown).
    bool isEnabled() const { return enabled_; }
    /// Whether an idle pick is planned.
    bool hasIdlePick() const { return idleTimer_.pending(); }

    /// The pet clip (null before `initActor()` and after the teardown).
    std::shared_ptr<rt::gpu::GpuClip> mc;
    /// Design units per frame.
    double speed = WALK_SPEED;
    /// The right end of the walking range.
    double district = 100;

private:
    void onFrame(rt::Event& event);
    void onSequenceEnd(rt::Event& event);
    void onRemovedFromStage(rt::Event& event);
    void walk();
    void arrive();
    void idlePick();
    void planIdlePick(std::chrono::milliseconds delay);
    void cancelIdlePick();
    void applyLooks();
    void startSequence(const std::string& name);
    void pickWashingTarget();
    /// Whether a washing clip lies on the field's area, beside the pet's container.
    bool fieldHasWashing() const;
    void send(const char* type);
    void teardown();

    std::string state_ = "stay";
    double target_ = 0;
    bool enabled_ = false;
    rt::ScheduledCall idleTimer_;
    rt::ListenerHandle frame_;
    rt::ListenerHandle sequenceEnd_;
    rt::ListenerHandle removed_;
};

} // namespace game
