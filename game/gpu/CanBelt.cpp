/*
 * Keeps a row of cans on a conveyor in step with the saved collection. Each frame, step() copies
 * the run's enable flag to the rollers, lets sync() add or rebuild cans, then moves those still
 * falling. cans_ holds the row in record order, while drops_ refers weakly to its falling members.
 */
#include "game/gpu/CanBelt.h"

#include "game/customParts/CustomData.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/gpu/CustomCanGpu.h"
#include "game/gpu/FieldGpu.h"
#include "runtime/Event.h"
#include "runtime/gpu/Bundle.h"
#include "runtime/gpu/GpuClip.h"

#include <algorithm>

namespace game {

CanBelt::CanBelt() {
    setTouchable(false);
    if (FieldGpu::bundle())
        belt_ = FieldGpu::bundle()->createSymbol(BELT_LINKAGE);
    if (belt_)
        addChild(belt_);
    addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event& e) { onEnterFrame(e); });
}

CanBelt::~CanBelt() = default;

// Also adds the can as a child, so callers only store it. Slot 2 stands at x = 68 + 2 * 56 = 180.
std::shared_ptr<CustomCanGpu> CanBelt::makeCan(const SaveRecord::Can& can, std::size_t slot) {
    auto view = CustomCanGpu::create();
    view->load(CustomData(can.name, can.head, 0, 0, 0, can.good ? 1 : 0));
    view->setX(FIRST_X + SPACING * static_cast<double>(slot));
    view->setY(SHELF_Y);
    addChild(view);
    return view;
}

void CanBelt::load(const std::vector<SaveRecord::Can>& cans) {
    for (const auto& can : cans_)
        removeChild(can.get(), true);
    cans_.clear();
    drops_.clear();
    for (const auto& can : cans)
        cans_.push_back(makeCan(can, cans_.size()));
}

// Only the counts are compared: entries below cans_.size() are taken as already shown.
void CanBelt::sync(const std::vector<SaveRecord::Can>& cans) {
    // An escape empties the collection: the shelf follows.
    if (cans.size() < cans_.size()) {
        load(cans);
        return;
    }
    while (cans_.size() < cans.size()) {
        auto view = makeCan(cans[cans_.size()], cans_.size());
        if (running_) {
            // The resting height must be recorded before the can is lifted.
            drops_.push_back({view, view->y(), 0});
            view->setY(view->y() - DROP_HEIGHT);
        }
        cans_.push_back(std::move(view));
    }
}

bool CanBelt::isDropping() const {
    return !drops_.empty();
}

void CanBelt::setRunning(bool on) {
    if (running_ == on)
        return;
    // Recorded even without a conveyor, because sync() reads it to choose between dropping and
    // placing.
    running_ = on;
    if (!belt_)
        return;
    // The rollers are the conveyor's clips; the band itself does not move.
    for (const auto& child : belt_->children()) {
        if (auto roller = std::dynamic_pointer_cast<rt::gpu::GpuClip>(child))
            on ? roller->play() : roller->stop();
    }
}

void CanBelt::step() {
    setRunning(CustomCanGpu::current().enable);
    if (Framework::current().data)
        sync(Framework::current().data->memoryLoad().ar);
    for (auto& drop : drops_) {
        auto can = drop.can.lock();
        if (!can)
            continue;
        // Speed grows before the move, so the fall after n frames is 0.6 * n * (n + 1): 252 after
        // 20, and the 21st reaches the 260 limit.
        drop.speed += DROP_GRAVITY;
        can->setY(std::min(drop.restY, can->y() + drop.speed));
    }
    std::erase_if(drops_, [](const Drop& d) {
        auto can = d.can.lock();
        return !can || can->y() >= d.restY;
    });
}

void CanBelt::onEnterFrame(rt::Event&) {
    step();
}

} // namespace game
