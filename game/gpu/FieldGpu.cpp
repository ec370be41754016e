/*
 * Converts the field archive once per run and builds the play field from the result. init() starts
 * the conversion, whose bundle lands in a slot of the current run and is announced on
 * dispatcher(). A field constructed after that makes its clip from the bundle, and wire() then
 * attaches the touch reactions and adds the pet container and can belt. A field constructed
 * earlier stays empty, since the constructor does not wait or try again.
 */
#include "game/gpu/FieldGpu.h"

#include "game/TutoriHand.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameSound.h"
#include "game/gpu/BundleConversion.h"
#include "game/gpu/CanBelt.h"
#include "game/utils/GameAssets.h"
#include "runtime/gpu/Bundle.h"
#include "runtime/gpu/GpuClip.h"
#include "runtime/gpu/TouchEvent.h"

#include <functional>

namespace game {

namespace {
// The converted bundle is the run's: the next run converts its own.
struct FieldGpuOfRun {
    std::shared_ptr<rt::gpu::Bundle> bundle;
    std::weak_ptr<rt::gpu::BundleLoader> pending;
    // Declared after bundle and so destroyed before it: the completion listener holds a reference
    // to bundle.
    rt::ListenerHandle done;
    rt::ListenerHandle failed;
};
} // namespace

std::shared_ptr<rt::gpu::Bundle>& FieldGpu::bundle() {
    return Framework::current().slot<FieldGpuOfRun>().bundle;
}

namespace {

// Runs `after` on every touch that begins on `target`.
void onTouchBegin(const std::shared_ptr<rt::gpu::GpuDisplayObject>& target, std::function<void()> after) {
    // The target keeps this listener, so a strong capture would make the target keep itself alive.
    std::weak_ptr<rt::gpu::GpuDisplayObject> weak = target;
    target->addEventListener(rt::gpu::TouchEvent::TOUCH, [weak, after = std::move(after)](rt::Event& e) {
        auto self = weak.lock();
        if (!self)
            return;
        const auto& touch = static_cast<rt::gpu::TouchEvent&>(e);
        // Moves and releases arrive as the same event type; asking for the Began phase makes one
        // press count once.
        if (touch.getTouch(self.get(), rt::gpu::TouchPhase::Began))
            after();
    });
}

} // namespace

// Kept by the run, so the next run starts without it.
namespace {
struct InstanceOfRun {
    const std::shared_ptr<rt::EventDispatcher> instance = std::make_shared<rt::EventDispatcher>();
};
} // namespace

const std::shared_ptr<rt::EventDispatcher>& FieldGpu::dispatcher() {
    return Framework::current().slot<InstanceOfRun>().instance;
}

std::filesystem::path FieldGpu::archivePath() {
    return GameAssets::generated() / "bundles" / "field.zip";
}

void FieldGpu::init() {
    auto& conversion = Framework::current().slot<FieldGpuOfRun>();
    BundleConversion::start("play field", archivePath(), conversion.bundle, dispatcher(), conversion.pending,
                            conversion.done, conversion.failed);
}

FieldGpu::FieldGpu() {
    if (!bundle())
        return;
    mc = bundle()->createTimeline(TIMELINE);
    if (!mc)
        return;
    addChild(mc);
    wire();
}

std::shared_ptr<rt::gpu::GpuClip> FieldGpu::area() const {
    return mc ? mc->getChildByName<rt::gpu::GpuClip>(AREA) : nullptr;
}

// Each named child is looked up separately, so a missing door or key only loses its own reaction.
// Without the area nothing is wired, and pet and cans stay null.
void FieldGpu::wire() {
    auto field = area();
    if (!field)
        return;
    if (auto rect = field->getChildByName(RECT))
        rect->setTouchable(false);
    if (auto mask = field->getChildByName(ENDING_MASK))
        mask->setTouchable(false);

    if (auto map = field->getChildByName<rt::gpu::GpuSprite>(MAP)) {
        if (auto door = map->getChildByName<rt::gpu::GpuSprite>(DOOR)) {
            std::weak_ptr<rt::gpu::GpuClip> ani = door->getChildByName<rt::gpu::GpuClip>(DOOR_ANI);
            onTouchBegin(door, [ani] {
                if (auto a = ani.lock())
                    a->gotoAndPlay(2);
                GameSound::getInstance()->closeDoor();
            });
        }
    }

    if (auto key = field->getChildByName<rt::gpu::GpuClip>(KEY_ANI)) {
        std::weak_ptr<rt::gpu::GpuClip> weakKey = key;
        onTouchBegin(key, [weakKey] {
            if (auto k = weakKey.lock())
                k->gotoAndPlay(2);
            // Stage 3 still gets the hint, stage 4 does not; the key sound plays in both cases.
            if (Framework::current().data && Framework::current().data->memoryLoad().isClear < KEY_HINT_STAGE)
                TutoriHand::getInstance()->initTutori999(KEY_HINT_TIME);
            GameSound::getInstance()->key();
        });
    }

    // The pet container is added before the belt, so the cans are drawn in front of the pet.
    pet = std::make_shared<rt::gpu::GpuSprite>();
    pet->setName(PET);
    field->addChild(pet);
    cans = std::make_shared<CanBelt>();
    cans->setName(CANS);
    field->addChild(cans);
    // Cans collected earlier are placed directly here. Left to the belt's first frame, they would
    // drop in as if new, because a belt starts out as running.
    if (Framework::current().data)
        cans->load(Framework::current().data->memoryLoad().ar);
}

} // namespace game
