/*
 * Wires the buttons of the update window when its symbol is ready and answers their clicks from
 * the link and the closable flag that `setup` stores. Until `setup` has run, the link is empty and
 * closing is refused, so neither click does anything.
 */
#include "game/utils/PopUpdate.h"

#include "runtime/MouseEvent.h"
#include "runtime/Runtime.h"
#include "runtime/net/UrlOpener.h"

namespace game {

void PopUpdate::symbolReady() {
    if (auto update = getChildByName("btn_update"))
        hooks_.push_back(update->subscribe(rt::MouseEvent::CLICK, this, &PopUpdate::onUpdate));
    if (auto close = getChildByName("btn_close"))
        hooks_.push_back(close->subscribe(rt::MouseEvent::CLICK, this, &PopUpdate::onClose));
    hooks_.push_back(subscribe(rt::Event::REMOVED_FROM_STAGE, this, &PopUpdate::onRemovedFromStage));
}

void PopUpdate::setup(std::string link, bool closable) {
    link_ = std::move(link);
    closable_ = closable;
    if (auto close = getChildByName("btn_close"))
        close->setVisible(closable_);
}

void PopUpdate::onUpdate(rt::Event&) {
    // The link comes from the server's answer: the opener hands on web pages only.
    if (!link_.empty())
        rt::Runtime::current().urlOpener().open(link_);
}

void PopUpdate::onClose(rt::Event&) {
    // Hiding the button is not relied on alone: a click that still arrives cannot close a required
    // update.
    if (!closable_)
        return;
    if (auto* container = parent())
        container->removeChild(this);
}

void PopUpdate::onRemovedFromStage(rt::Event& e) {
    // The event of a child, should it reach the window, has another target and must not cut off
    // the buttons.
    if (e.target() == e.currentTarget())
        unhook();
}

void PopUpdate::unhook() {
    hooks_.clear();
}

} // namespace game
