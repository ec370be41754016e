#pragma once

#include "game/utils/TweenManager.h"
#include "runtime/ListenerHandle.h"
#include "runtime/ScheduledCall.h"

#include <chrono>
#include <memory>
#include <vector>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
} // namespace rt

namespace game {

/// How a shop answers a purchase, the same in every window. A refusal shakes the currency
/// display that fell short 10 ms later and raises a "not enough" label; a success raises the
/// "upgrade complete" label. A label is a library symbol that takes no touches; it rises
/// 100 units from its start (x 320, y 480 unless told otherwise) in 0.5 s with quadratic
/// ease-in on top of the container and leaves it at the end.
///
/// Ownership: the window that shows the feedback owns it; its destruction (or `stop`) stops
/// the labels where they are and calls off a shake not yet started. Containers and displays
/// are held weakly.
class PurchaseFeedback final {
public:
    static constexpr const char* COMPLETE = "Res_fx_upgrade_complete";
    static constexpr const char* NOT_ENOUGH = "Res_fx_not_enough";
    static constexpr const char* NOT_ENOUGH_GEM = "Res_fx_not_enough_gem";
    static constexpr const char* NOT_ENOUGH_KEYS = "Res_fx_not_enough_keys";
    static constexpr double LABEL_X = 320;
    static constexpr double LABEL_Y = 480;
    static constexpr double RISE = 100;
    static constexpr double RISE_SECONDS = 0.5;
    static constexpr std::chrono::milliseconds SHAKE_DELAY{10};
    static constexpr double SHAKE_POWER = 10;

    PurchaseFeedback() = default;
    PurchaseFeedback(const PurchaseFeedback&) = delete;
    PurchaseFeedback& operator=(const PurchaseFeedback&) = delete;

    /// The refusal: `display` (a currency display, or null) shakes on x after SHAKE_DELAY and the
    /// label `linkage` rises on `container`.
    void refuse(const std::shared_ptr<rt::DisplayObjectContainer>& container,
                const std::shared_ptr<rt::DisplayObject>& display, const char* linkage = NOT_ENOUGH,
                double fromY = LABEL_Y);
    /// The success label.
    void complete(const std::shared_ptr<rt::DisplayObjectContainer>& container, double fromY = LABEL_Y);
    /// A rising label of any linkage; nothing when the library has no such symbol.
    void rise(const std::shared_ptr<rt::DisplayObjectContainer>& container, const char* linkage,
              double fromY);
    /// Stops the labels where they are and calls off the pending shakes.
    void stop();

    /// Labels still rising.
    std::size_t rising() const { return labels_.size(); }

private:
    struct Label {
        std::weak_ptr<rt::DisplayObject> object;
        rt::ListenerHandle finish;
    };
    void finished(const rt::DisplayObject* object);

    TweenManager tm_;
    std::vector<Label> labels_;
    std::vector<rt::ScheduledCall> shakes_;
};

} // namespace game
