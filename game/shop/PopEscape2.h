#pragma once

#include "game/popup/Popup.h"
#include "game/ui/PurchaseFeedback.h"
#include "runtime/ListenerHandle.h"

#include <memory>

namespace game {

/// The escape confirmation of the key shop: the keys the escape pays (the base reward and the
/// key bonus), and three choices: escape, escape with the keys doubled for DOUBLE_PRICE gems,
/// or cancel. Either escape sends rt::Event::COMPLETE and closes; cancel and the back key close
/// without it.
///
/// The doubling is paid at the press, long before the escape pays at the end of its sequence:
/// the gems, the doubling and the pending escape are saved in one write (GameData's pending
/// escape), so an app ended in between pays the doubled escape at the next start instead of
/// losing it. One window at a time (slot `Open`), a new one at each opening.
class PopEscape2 final : public Popup {
public:
    static constexpr const char* LINKAGE = "Res_pop_helpEscape2";
    static constexpr std::int32_t DOUBLE_PRICE = 500;
    static constexpr double CENTRE_X = 320;

    struct Open {
        std::weak_ptr<PopEscape2> window;
    };

    /// Only in the scenes "game" and "intro"; null elsewhere unless a window is already open.
    static std::shared_ptr<PopEscape2> create();
    static std::shared_ptr<PopEscape2> getInstance();

protected:
    void symbolReady() override;

private:
    void showReward();
    void onEscape(rt::Event& e);
    void onDouble(rt::Event& e);
    void onCancel(rt::Event& e);
    void onRemoved(rt::Event& e);
    void confirm();

    bool confirmed_ = false;
    PurchaseFeedback feedback_;
    rt::ListenerHandle escape_;
    rt::ListenerHandle double_;
    rt::ListenerHandle cancel_;
    rt::ListenerHandle removed_;
};

} // namespace game
