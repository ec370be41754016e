#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/ScheduledCall.h"

#include <chrono>

namespace game {

/// The gems that the one-time social links pay once the player is back from the browser.
///
/// A promise is saved before the page opens (`pending_link_gem` of the save record), so that
/// gems promised while the app was ended in the browser are paid at the next start; paying
/// takes the amount out of the record before adding it, so nothing is paid twice.
class LinkGemGrant final {
public:
    /// The run's grant.
    static LinkGemGrant& current();

    /// Saves `gems` as promised.
    void promise(double gems);
    /// Pays what is promised `delay` after the app's next return to the foreground.
    void payAfterReturn(std::chrono::milliseconds delay);
    /// Pays what is promised `delay` from now.
    void payIn(std::chrono::milliseconds delay);
    /// Pays every promised gem now: a floating gem amount, the gems, the cash-register sound.
    /// Nothing happens when nothing is promised.
    void payPending();

private:
    rt::ListenerHandle returnListener_;
    rt::ScheduledCall payCall_;
};

} // namespace game
