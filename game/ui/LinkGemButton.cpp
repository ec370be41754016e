#include "game/ui/LinkGemButton.h"

#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/ui/FirstPlacement.h"
#include "game/ui/LinkGemGrant.h"
#include "game/utils/FirebaseManager.h"
#include "runtime/MouseEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"
#include "runtime/net/UrlOpener.h"

namespace game {

namespace {
/// On Android the gems wait for the return from the browser; elsewhere they simply follow.
constexpr std::chrono::milliseconds AFTER_RETURN{1'000};
constexpr std::chrono::milliseconds AFTER_PRESS{2'000};
} // namespace

LinkGemButton::LinkGemButton(Link link) : link_(link) {}

std::string LinkGemButton::address(const char* setting) {
    return rt::Runtime::current().settings().getString(setting);
}

void LinkGemButton::symbolReady() {
    stop();
    FirstPlacement::then(*this, [this] {
        setVisible(Framework::current().data && Framework::current().data->isEnable(link_.mark));
    });
    std::weak_ptr<LinkGemButton> weak = std::static_pointer_cast<LinkGemButton>(shared_from_this());
    addEventListener(rt::MouseEvent::CLICK, [weak](rt::Event&) {
        if (auto self = weak.lock())
            self->press();
    });
    // Gems promised before the app last ended (the browser was in front) are paid now.
    LinkGemGrant::current().payPending();
}

void LinkGemButton::press() {
    // The mark and the promise are saved before the page opens: the app may end in the browser.
    const bool first = Framework::current().data && Framework::current().data->isEnable(link_.mark);
    if (first) {
        Framework::current().data->saveEnable(link_.mark);
        setVisible(false);
        LinkGemGrant::current().promise(link_.gems);
    }
    if (const std::string url = address(link_.urlSetting); !url.empty())
        rt::Runtime::current().urlOpener().open(url);
    if (!first)
        return;
    if (Framework::isAndroid())
        LinkGemGrant::current().payAfterReturn(AFTER_RETURN);
    else
        LinkGemGrant::current().payIn(AFTER_PRESS);
    FirebaseManager::logEvent(link_.event);
}

} // namespace game
