/*
 * Turns a choice in the looks record into a frame of the clip. Arrival on stage runs initEvent,
 * which subscribes and draws at once; later change events redraw, and leaving the stage runs
 * removeEvent.
 */
#include "game/customParts/CustomPart.h"

#include "game/customParts/CustomData.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "runtime/Event.h"

namespace game {

namespace {

std::shared_ptr<CustomData> liveLooks() {
    auto* run = Framework::tryCurrent();
    return run && run->data ? run->data->custom : nullptr;
}

} // namespace

CustomPart::CustomPart(std::string label) : label_(std::move(label)) {}

void CustomPart::symbolReady() {
    stop();
    addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event& e) {
        if (e.target() == this)
            initEvent();
    });
    addEventListener(rt::Event::REMOVED_FROM_STAGE, [this](rt::Event& e) {
        if (e.target() == this)
            removeEvent();
    });
}

void CustomPart::initEvent() {
    // A held handle means the clip already follows, so a second call adds no second subscription.
    if (retired_ || changeListener_)
        return;
    const auto looks = liveLooks();
    if (!looks)
        return;
    followed_ = looks;
    changeListener_ = looks->subscribe(rt::Event::CHANGE, [this](rt::Event&) { update(); });
    update();
}

void CustomPart::removeEvent() {
    // Set even if the clip has not followed anything yet, so a call before the first showing also
    // keeps initEvent from starting.
    retired_ = true;
    changeListener_.reset();
    followed_.reset();
}

void CustomPart::show(std::uint32_t choice) {
    // Frames count from 1: choice 0 shows frame 1, choice 3 shows frame 4.
    gotoAndStop(static_cast<int>(choice) + 1);
}

void CustomPart::update() {
    if (const auto looks = followed_.lock())
        show(looks->part(label_));
}

} // namespace game
