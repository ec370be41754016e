/*
 * Connects the option buttons to the saved settings, to two further windows and to web pages. The
 * toggles flip a flag, save it and redraw through showSettings, which also sets the volume. While
 * the language or coupon window is up this one is only hidden, and two listener handles track that
 * other window: its removal brings this one back, and a close from the language window removes
 * this one.
 */
#include "game/popup/PopOption.h"

#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/geom/AdjustColorMatrix.h"
#include "game/media/SoundMaster.h"
#include "game/popup/OpenWindow.h"
#include "game/popup/PopCoupon.h"
#include "game/popup/PopLocal.h"
#include "game/ui/LikeButton.h"
#include "game/utils/FirebaseManager.h"
#include "runtime/Event.h"
#include "runtime/MouseEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"
#include "runtime/net/UrlOpener.h"

namespace game {

namespace {

// Built on first use and shared from then on; a saturation of -100 takes out all colour.
const rt::ColorMatrixFilter& greyscale() {
    static const rt::ColorMatrixFilter filter = [] {
        AdjustColorMatrix matrix;
        matrix.adjustSaturation(-100);
        return matrix.toFilter();
    }();
    return filter;
}

// An empty list takes the grey away again, along with any other filter on the button. A missing
// button is accepted.
void setGrey(const std::shared_ptr<rt::DisplayObject>& button, bool grey) {
    if (button)
        button->setFilters(grey ? std::vector<rt::ColorMatrixFilter>{greyscale()}
                                : std::vector<rt::ColorMatrixFilter>{});
}

/// The scheme and host of an address, with the slash after them: the maker's site is the root
/// of its web service.
std::string rootAddress(const std::string& url) {
    // Without a scheme separator the text comes back unchanged, so an empty setting stays empty
    // and openPage ignores it.
    const auto hostStart = url.find("://");
    if (hostStart == std::string::npos)
        return url;
    // Skipping the 3 characters of "://" makes the search find the slash that ends the host. With
    // a 5-letter scheme and a 4-letter host the search starts at 8 and finds the slash at 12, and
    // 13 characters are kept, slash included.
    const auto pathStart = url.find('/', hostStart + 3);
    return pathStart == std::string::npos ? url + "/" : url.substr(0, pathStart + 1);
}

void openPage(const std::string& url) {
    if (!url.empty())
        rt::Runtime::current().urlOpener().open(url);
}

} // namespace

std::shared_ptr<PopOption> PopOption::create() {
    FirebaseManager::logEvent("game-option");
    return openWindow<PopOption>(LINKAGE, LINKAGE);
}

void PopOption::symbolReady() {
    stop();
    std::weak_ptr<PopOption> weak = std::static_pointer_cast<PopOption>(shared_from_this());
    // The raw this serves only the lookup during setup. The stored listener uses the weak pointer,
    // and its lock keeps the window alive while the action runs, which matters for actions that
    // remove it.
    auto on = [this, weak](const char* name, auto action) {
        if (auto button = getChildByName(name))
            button->addEventListener(rt::MouseEvent::CLICK, [weak, action](rt::Event&) {
                if (auto self = weak.lock())
                    action(*self);
            });
    };
    on("btn_mute", [](PopOption& self) { self.onMute(); });
    on("btn_notifi", [](PopOption& self) { self.onNotifi(); });
    on("btn_local", [](PopOption& self) { self.onLocal(); });
    on("btn_coupon", [](PopOption& self) { self.onCoupon(); });
    on("btn_trope",
       [](PopOption&) { openPage(rt::Runtime::current().settings().getString("URL_YOUTUBE_OPTION")); });
    on("btn_facebook", [](PopOption&) {
        openPage(LikeButton::URL_FACEBOOK());
        FirebaseManager::logEvent("game-link-facebook");
    });
    on("btn_more", [](PopOption&) {
        openPage(rootAddress(rt::Runtime::current().settings().getString("SERVER_BASE_URL")));
        FirebaseManager::logEvent("game-link-more");
    });
    on("btn_close", [](PopOption& self) { self.remove(); });
    // Run at opening too, so the buttons and the volume match the saved flags before any press.
    showSettings();
}

void PopOption::showSettings() {
    if (!Framework::current().data)
        return;
    const bool muted = Framework::current().data->option_mute;
    setGrey(getChildByName("btn_mute"), muted);
    SoundMaster::setVolume(muted ? 0 : 1);
    // Grey means off for both buttons, hence the negation: one flag says muted, the other says
    // reminders are on.
    setGrey(getChildByName("btn_notifi"), !Framework::current().data->option_notifi);
}

void PopOption::onMute() {
    if (!Framework::current().data)
        return;
    Framework::current().data->option_mute = !Framework::current().data->option_mute;
    Framework::current().data->saveOption();
    showSettings();
}

void PopOption::onNotifi() {
    if (!Framework::current().data)
        return;
    Framework::current().data->option_notifi = !Framework::current().data->option_notifi;
    Framework::current().data->saveOption();
    showSettings();
}

void PopOption::onLocal() {
    auto local = PopLocal::create();
    FirebaseManager::logEvent("game-local");
    if (!local)
        return;
    // Must come before the close subscription below, because hideUntilGone resets otherClose_ and
    // would drop it.
    hideUntilGone(local);
    std::weak_ptr<PopOption> weak = std::static_pointer_cast<PopOption>(shared_from_this());
    // A language was chosen: the game goes back to the title and this window goes too.
    otherClose_ = local->subscribe(rt::Event::CLOSE, [weak](rt::Event&) {
        if (auto self = weak.lock())
            self->remove();
    });
}

void PopOption::onCoupon() {
    auto coupon = PopCoupon::create();
    FirebaseManager::logEvent("game-coupon(option)");
    if (coupon)
        hideUntilGone(coupon);
}

// Resetting otherClose_ first ends the interest in an earlier window, so its close cannot remove
// this one later.
void PopOption::hideUntilGone(const std::shared_ptr<rt::DisplayObject>& other) {
    otherClose_.reset();
    setVisible(false);
    std::weak_ptr<PopOption> weak = std::static_pointer_cast<PopOption>(shared_from_this());
    // The raw pointer is compared and never dereferenced. Capturing the shared pointer would make
    // the other window hold itself through its own listener.
    otherGone_ = other->subscribe(rt::Event::REMOVED_FROM_STAGE, [weak, raw = other.get()](rt::Event& e) {
        if (e.target() != raw)
            return;
        if (auto self = weak.lock()) {
            self->setVisible(true);
            self->otherGone_.reset();
            self->otherClose_.reset();
        }
    });
}

} // namespace game
