#include "game/utils/PopUpdate.h"

#include "runtime/MouseEvent.h"
#include "runtime/Runtime.h"
#include "runtime/net/UrlOpener.h"

namespace game {

void PopUpdate::symbolReady() {
    auto self = std::static_pointer_cast<PopUpdate>(shared_from_this());
    if (auto update = getChildByName("btn_update"))
        hooks_.emplace_back(update, update->listen(rt::MouseEvent::CLICK, self, &PopUpdate::onUpdate));
    if (auto close = getChildByName("btn_close"))
        hooks_.emplace_back(close, close->listen(rt::MouseEvent::CLICK, self, &PopUpdate::onClose));
    hooks_.emplace_back(weak_from_this(),
                        listen(rt::Event::REMOVED_FROM_STAGE, self, &PopUpdate::onRemovedFromStage));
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
    if (!closable_)
        return;
    if (auto* container = parent())
        container->removeChild(this);
}

void PopUpdate::onRemovedFromStage(rt::Event& e) {
    if (e.target() == e.currentTarget())
        unhook();
}

void PopUpdate::unhook() {
    for (const auto& [target, id] : hooks_) {
        if (auto t = target.lock())
            t->removeEventListener(id);
    }
    hooks_.clear();
}

} // namespace game
