/*
 * Builds a label from its library symbol, lets it rise on a parent and removes it when the tween
 * finishes. The caller's TweenManager receives the tween, so no state is kept here.
 */
#include "game/ui/RisingLabel.h"

#include "game/utils/LinkageManager.h"
#include "game/utils/TweenManager.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Easing.h"
#include "runtime/Tween.h"
#include "runtime/TweenTarget.h"

namespace game {

void RisingLabel::show(const std::shared_ptr<rt::DisplayObjectContainer>& parent, const char* linkage,
                       TweenManager& tweens, double x, double fromY, double toY) {
    auto label = LinkageManager::getDisplayObject(linkage);
    // Checked before any change, so a missing parent or symbol leaves no trace.
    if (!parent || !label)
        return;
    label->setMouseEnabled(false);
    if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(label.get()))
        container->setMouseChildren(false);
    label->setX(x);
    label->setY(fromY);
    parent->addChild(label);
    // The default call moves the label from y 480 up to 380.
    auto rise = rt::Tween::create(rt::TweenTarget::property(label, "y"), &rt::Easing::quadIn, fromY, toY,
                                  RISE_SECONDS);
    std::weak_ptr<rt::DisplayObject> weak = label;
    // The tween holds this listener and goes with it.
    rise->addEventListener(rt::Tween::FINISH, [weak](rt::Event&) {
        // The label may be gone or already off its parent by then.
        if (auto done = weak.lock(); done && done->parent())
            done->parent()->removeChild(done.get());
    });
    tweens.push(rise);
}

} // namespace game
