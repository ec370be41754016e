/*
 * Gives a drop a random place, look and speed when it comes on the stage, then moves it each frame
 * until it is below the bottom. The frame subscription lasts from arrival to removal, and a drop
 * put back starts afresh.
 */
#include "game/Rain.h"

#include "runtime/DisplayObjectContainer.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

#include <algorithm>

namespace game {

Rain::Rain() {
    listen(rt::Event::ADDED_TO_STAGE, this, &Rain::onAddedToStage);
    listen(rt::Event::REMOVED_FROM_STAGE, this, &Rain::onRemovedFromStage);
}

void Rain::onAddedToStage(rt::Event& event) {
    if (event.target() != this)
        return;
    auto& random = rt::Runtime::current().random();
    setX(random.next() * STAGE_WIDTH);
    setY(START_Y);
    gotoAndStop(1 + static_cast<int>(random.below(static_cast<std::uint64_t>(totalFrames()))));
    // One number sets speed, size and opacity: a back drop drawing 0.25 gets 0.4, doubled to a
    // step, scale and alpha of 0.8.
    dy_ = front ? 1.5 + random.next() * 0.5 : 0.2 + random.next() * 0.8;
    dy_ *= 2;
    setScaleX(random.below(2) == 0 ? dy_ : -dy_);
    setScaleY(random.below(2) == 0 ? dy_ : -dy_);
    setAlpha(std::min(dy_, 1.0));
    enterFrame_ = subscribe(rt::Event::ENTER_FRAME, this, &Rain::onEnterFrame);
}

void Rain::onRemovedFromStage(rt::Event& event) {
    if (event.target() == this)
        enterFrame_.reset();
}

void Rain::onEnterFrame(rt::Event&) {
    fall();
}

void Rain::fall() {
    setY(y() + dy_);
    auto* platform = stage();
    if (!platform || y() <= platform->stageHeight() + BELOW_STAGE)
        return;
    // Keeps the drop alive while its parent lets go of it.
    auto self = shared_from_this();
    if (auto* holder = parent())
        holder->removeChild(this);
}

} // namespace game
