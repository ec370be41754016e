/*
 * Drives the pet as a state machine fed by three clip events. A frame moves it during a walk or a
 * washing run and refreshes the looks; a sequence end or an arrival chooses what follows; leaving
 * the stage tears it down. After the start, state changes go through setState, which cancels the
 * idle timer each time, so a delay has to be planned after it. The bundle, its dispatcher and the
 * fever test are shared through the run's slots.
 */
#include "game/gpu/PetGpu.h"

#include "game/PetEvent.h"
#include "game/customParts/CustomData.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameSound.h"
#include "game/gpu/BundleConversion.h"
#include "game/gpu/WashingGpu.h"
#include "game/utils/GameAssets.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"
#include "runtime/gpu/Bundle.h"
#include "runtime/gpu/GpuClip.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// The converted bundle is the run's: the next run converts its own.
struct PetGpuOfRun {
    std::shared_ptr<rt::gpu::Bundle> bundle;
    std::weak_ptr<rt::gpu::BundleLoader> pending;
    rt::ListenerHandle done;
    rt::ListenerHandle failed;
    std::function<bool()> isFeverNow;
};
} // namespace

std::shared_ptr<rt::gpu::Bundle>& PetGpu::bundle() {
    return Framework::current().slot<PetGpuOfRun>().bundle;
}

std::function<bool()>& PetGpu::isFeverNow() {
    return Framework::current().slot<PetGpuOfRun>().isFeverNow;
}

namespace {

// setState picks one with below(3), so that number has to match the entries here.
const char* const HIT_SEQUENCES[] = {"hit_right", "hit_left", "hit_jump"};

// Shows frame (choice + 1) of a look clip, leaving it alone when it is there already so the
// per-frame pass costs nothing while the looks do not change.
void showLook(const std::shared_ptr<rt::gpu::GpuClip>& clip, std::uint32_t choice) {
    if (!clip)
        return;
    const int frame = static_cast<int>(choice) + 1;
    if (clip->currentFrame() != frame || clip->isPlaying())
        clip->gotoAndStop(frame);
}

} // namespace

// Kept by the run, so the next run starts without it.
namespace {
struct InstanceOfRun {
    const std::shared_ptr<rt::EventDispatcher> instance = std::make_shared<rt::EventDispatcher>();
};
} // namespace

const std::shared_ptr<rt::EventDispatcher>& PetGpu::dispatcher() {
    return Framework::current().slot<InstanceOfRun>().instance;
}

std::filesystem::path PetGpu::archivePath() {
    return GameAssets::generated() / "bundles" / "pet.zip";
}

void PetGpu::init() {
    auto& conversion = Framework::current().slot<PetGpuOfRun>();
    BundleConversion::start("pet", archivePath(), conversion.bundle, dispatcher(), conversion.pending,
                            conversion.done, conversion.failed);
}

PetGpu::PetGpu() = default;

PetGpu::~PetGpu() = default;

void PetGpu::initActor() {
    if (mc || isDisposed())
        return;
    // Without a converted bundle() the actor still works, as an empty clip with no sequences.
    mc = bundle() ? bundle()->createTimeline(TIMELINE) : nullptr;
    if (!mc)
        mc = std::make_shared<rt::gpu::GpuClip>(nullptr);
    // Set directly: state_ already begins as "stay", and setState would not start a sequence for
    // an unchanged value.
    state_ = PetEvent::STAY;
    mc->setSequence(PetEvent::STAY);
    mc->setX(CLIP_X);
    mc->setY(CLIP_Y);
    target_ = CLIP_X;
    addChild(mc);

    frame_ = mc->subscribe(rt::Event::ENTER_FRAME, this, &PetGpu::onFrame);
    sequenceEnd_ = mc->subscribe(rt::gpu::GpuClip::SEQUENCE_END, this, &PetGpu::onSequenceEnd);
    removed_ = mc->subscribe(rt::Event::REMOVED_FROM_STAGE, this, &PetGpu::onRemovedFromStage);
    // Set before "open" goes out, so a listener can already call stop(), which does nothing on an
    // unwired actor.
    enabled_ = true;
    send(OPEN);
}

// A hit starts a sequence even during a hit; other values do so only on a change, so repeating
// "stay" on every fever frame does not rewind it.
void PetGpu::setState(const std::string& value) {
    if (value == PetEvent::HIT) {
        startSequence(HIT_SEQUENCES[rt::Runtime::current().random().below(3)]);
    } else if (value != state_) {
        startSequence(value);
        if (mc) {
            for (const auto& child : mc->children()) {
                if (child->name().empty())
                    if (auto clip = std::dynamic_pointer_cast<rt::gpu::GpuClip>(child))
                        clip->play();
            }
        }
        if (value == PetEvent::WASHING)
            pickWashingTarget();
        else if (value == PetEvent::JUMP || value == PetEvent::HAPPY)
            GameSound::getInstance()->chick();
    }
    state_ = value;
    cancelIdlePick();
}

void PetGpu::stop() {
    if (enabled_)
        setState(PetEvent::STAY);
}

void PetGpu::setTarget(double x) {
    target_ = x;
    // The facing also decides the direction of walk(), so a target set without it could send the
    // pet the wrong way.
    if (mc)
        mc->setScaleX(x < mc->x() ? -1 : 1);
}

void PetGpu::removeEvent() {
    frame_.reset();
    sequenceEnd_.reset();
    removed_.reset();
    enabled_ = false;
    cancelIdlePick();
}

void PetGpu::onFrame(rt::Event&) {
    if (!Framework::current().isSystemEnable())
        return;
    if (isFeverNow() && isFeverNow()()) {
        // Repeated on each frame of fever time, this pushes the pick back, so the first one comes
        // 4 seconds after the last fever frame.
        setState(PetEvent::STAY);
        planIdlePick(IDLE_DELAY);
        return;
    }
    if (state_ == PetEvent::WASHING) {
        speed = WASHING_SPEED;
        walk();
    } else if (state_ == PetEvent::WALK) {
        walk();
    }
    applyLooks();
}

void PetGpu::walk() {
    if (!mc)
        return;
    // The last step snaps to the target instead of overshooting: at speed 1.7 and a distance of 5,
    // two steps leave 1.6, and the third call arrives.
    const double distance = target_ - mc->x();
    if (std::abs(distance) - speed > 0)
        mc->setX(mc->x() + (mc->scaleX() < 0 ? -speed : speed));
    else
        arrive();
}

void PetGpu::arrive() {
    mc->setX(target_);
    setState(PetEvent::STAY);
    speed = WALK_SPEED;
    planIdlePick(IDLE_DELAY);
    send(INIT);
    send(COMPLETE);
}

void PetGpu::onSequenceEnd(rt::Event&) {
    // A copy, because listeners of "init" and the reactions below can change state_, while the
    // tests are about the sequence that ended.
    const std::string before = state_;
    send(INIT);
    // A listener of "init" may have torn the actor down.
    if (!enabled_)
        return;
    if (before == PetEvent::HAPPY || before == PetEvent::AGG || before == PetEvent::HIT)
        idlePick();
    else if (before == PetEvent::JUMP)
        setState(PetEvent::STAY);
    // Walking and washing report completion from arrive() instead, so the end of their sequence
    // alone does not count as finished.
    if (before != PetEvent::STAY && before != PetEvent::WALK && before != PetEvent::WASHING)
        send(COMPLETE);
}

void PetGpu::idlePick() {
    if (Framework::current().data)
        Framework::current().data->timeDown();
    const std::string next = PetEvent::randomState();
    setState(next);
    if (next == PetEvent::WALK)
        setTarget(rt::Runtime::current().random().next() * district);
}

void PetGpu::planIdlePick(std::chrono::milliseconds delay) {
    idleTimer_ = rt::Runtime::current().scheduler().schedule(delay, [this] {
        if (enabled_)
            idlePick();
    });
}

void PetGpu::cancelIdlePick() {
    idleTimer_.cancel();
}

// Children are looked up on each pass, and a missing one is skipped. The eye's clip sits one level
// deeper, inside the eye sprite.
void PetGpu::applyLooks() {
    if (!mc || !Framework::current().data)
        return;
    const CustomData& looks = *Framework::current().data->custom;
    showLook(mc->getChildByName<rt::gpu::GpuClip>(HEAD), looks.head());
    if (auto eye = mc->getChildByName<rt::gpu::GpuSprite>(EYE))
        showLook(eye->getChildByName<rt::gpu::GpuClip>(EYE_ITEM), looks.eye());
    showLook(mc->getChildByName<rt::gpu::GpuClip>(BODY), looks.body());
    showLook(mc->getChildByName<rt::gpu::GpuClip>(ETC), looks.etc());
}

void PetGpu::startSequence(const std::string& name) {
    if (mc)
        mc->setSequence(name);
}

bool PetGpu::fieldHasWashing() const {
    const auto* container = parent();
    const auto* area = container ? container->parent() : nullptr;
    if (!area)
        return false;
    for (const auto& child : area->children())
        if (dynamic_cast<const WashingGpu*>(child.get()))
            return true;
    return false;
}

void PetGpu::pickWashingTarget() {
    if (!mc)
        return;
    // Runs right, or left when a washing is present, and turns round if that leaves the range.
    // With district 500 and a washing, x 50 gives -50, below 10, so the target becomes 150.
    const double d = fieldHasWashing() ? -1 : 1;
    const double x = mc->x();
    double target = x + WASHING_RUN * d;
    if (target < LEFT_END || target > district)
        target = x - WASHING_RUN * d;
    // Both directions can miss a narrow range. The max keeps the upper bound from falling below
    // LEFT_END, which std::clamp does not allow.
    setTarget(std::clamp(target, LEFT_END, std::max(LEFT_END, district)));
}

void PetGpu::send(const char* type) {
    dispatchEvent(rt::Event(type));
}

void PetGpu::onRemovedFromStage(rt::Event&) {
    teardown();
}

// The listeners go first, so taking the clip off does not call onRemovedFromStage again, and mc is
// emptied before the removal, so a repeated call finds no clip.
void PetGpu::teardown() {
    removeEvent();
    if (mc) {
        auto clip = std::move(mc);
        removeChild(clip.get(), true);
    }
    dispose();
}

} // namespace game
