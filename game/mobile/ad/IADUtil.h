#pragma once

#include "runtime/EventDispatcher.h"

namespace game {

/// What an ad-network wrapper offers the game: a banner, full-screen interstitials and the
/// state of its set-up. Implemented by ADMobUtil; ADUtil reaches the network through it.
class IADUtil : public rt::EventDispatcher {
public:
    ~IADUtil() override = default;

    virtual void init() = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void showInterstitial() = 0;
    /// The network has reported its set-up; nothing shows before.
    virtual bool isEnable() const = 0;
    virtual void dispose() = 0;
};

} // namespace game
