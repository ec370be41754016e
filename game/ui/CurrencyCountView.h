#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/MovieClip.h"

#include <cstdint>

namespace game {

/// A currency count of a window or of the HUD (text `tf_key`): shown from a progress stage on,
/// as a plain whole number, refreshed at every change of its currency; hidden before. Between
/// two changes other code may show another count (`show`), which the next change replaces.
///
/// It follows the currencies while it exists and is not taken off the stage.
class CurrencyCountView : public rt::MovieClip {
public:
    void update();
    /// Writes `count` into the text, whatever the currency holds.
    void show(std::int64_t count);

protected:
    /// `changeType`: the currency owner's change event; `fromStage`: the first progress stage
    /// that shows the count; `hiddenAtFirst`: hidden from the start, even outside a game.
    CurrencyCountView(const char* changeType, int fromStage, bool hiddenAtFirst);

    void symbolReady() override;
    /// The count the currency owner holds now.
    virtual std::int64_t count() const = 0;

private:
    void follow();
    void onChange(rt::Event& event);
    void onStage(rt::Event& event);

    const char* changeType_;
    int fromStage_;
    bool hiddenAtFirst_;
    rt::ListenerHandle added_;
    rt::ListenerHandle removed_;
    rt::ListenerHandle change_;
};

} // namespace game
