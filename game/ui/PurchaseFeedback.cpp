/*
 * Plays the answer to a purchase: a delayed shake of a display and a label that rises and then
 * leaves its container. Refusal and success both go through `rise()`, which starts a tween and
 * records the label with its FINISH handle; `finished()` then takes the label off and drops the
 * record. `stop()` empties all three stores, so no later callback touches this object.
 */
#include "game/ui/PurchaseFeedback.h"

#include "game/transitions/Normal.h"
#include "game/transitions/Shock.h"
#include "game/utils/LinkageManager.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Easing.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/Tween.h"

#include <algorithm>

namespace game {

void PurchaseFeedback::refuse(const std::shared_ptr<rt::DisplayObjectContainer>& container,
                              const std::shared_ptr<rt::DisplayObject>& display, const char* linkage,
                              double fromY) {
    // Calls that already ran leave nothing to keep.
    std::erase_if(shakes_, [](const rt::ScheduledCall& c) { return !c.pending(); });
    // Without a display the refusal is the label alone.
    if (display) {
        std::weak_ptr<rt::DisplayObject> weak = display;
        shakes_.push_back(rt::Runtime::current().scheduler().schedule(SHAKE_DELAY, [weak] {
            if (auto target = weak.lock())
                Shock::create(target, "x", Normal::easing(), SHAKE_POWER);
        }));
    }
    rise(container, linkage, fromY);
}

void PurchaseFeedback::complete(const std::shared_ptr<rt::DisplayObjectContainer>& container, double fromY) {
    rise(container, COMPLETE, fromY);
}

void PurchaseFeedback::rise(const std::shared_ptr<rt::DisplayObjectContainer>& container, const char* linkage,
                            double fromY) {
    if (!container)
        return;
    auto label = LinkageManager::getDisplayObject(linkage);
    if (!label)
        return;
    // Both switches are needed for a container: the first covers the label itself, the second its
    // children.
    label->setMouseEnabled(false);
    if (auto group = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(label))
        group->setMouseChildren(false);
    label->setX(LABEL_X);
    label->setY(fromY);
    container->addChild(label);
    // With the default start the label moves from y 480 to 480 - 100 = 380.
    auto tween = rt::Tween::create(rt::TweenTarget::property(label, "y"), &rt::Easing::quadIn, fromY,
                                   fromY - RISE, RISE_SECONDS);
    tm_.push(tween);
    // Serves only as an identity to compare in `finished()`; it is not dereferenced.
    const rt::DisplayObject* raw = label.get();
    // Keeping the handle beside the label lets one erase or clear drop both.
    labels_.push_back(
        {label, tween->subscribe(rt::Tween::FINISH, [this, raw](rt::Event&) { finished(raw); })});
}

void PurchaseFeedback::finished(const rt::DisplayObject* object) {
    auto it = std::find_if(labels_.begin(), labels_.end(),
                           [object](const Label& l) { return l.object.lock().get() == object; });
    // A label that is no longer recorded needs no more work.
    if (it == labels_.end())
        return;
    if (auto label = it->object.lock()) {
        if (auto parent = label->parent())
            parent->removeChild(label.get());
    }
    // The handle of the listener now running stays alive until the dispatch is over.
    auto done = std::move(*it);
    labels_.erase(it);
}

void PurchaseFeedback::stop() {
    // The labels themselves are not removed from their containers, so they stay visible where they
    // stopped.
    tm_.remove();
    labels_.clear();
    shakes_.clear();
}

} // namespace game
