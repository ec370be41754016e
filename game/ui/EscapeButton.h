#pragma once

#include "game/ui/PurchaseFeedback.h"
#include "runtime/ListenerHandle.h"
#include "runtime/MovieClip.h"

#include <chrono>
#include <memory>

namespace game {

/// The game screen's ESCAPE button of stage 2: it buys the first escape for the price of
/// `TYPE_KEY` (999 lemons), which keeps every upgrade and opens stage 4; the HUD then starts the
/// key ending, at whose end the player gets its ten keys. Shown only at stage 2. With too few
/// lemons it refuses: the "cannot" cue, a shake and the rising not-enough label.
///
/// A click sends PRESSED on the button; the HUD, which knows the play state, answers with
/// `buy()` when the pet is free.
///
/// The lemons are paid at the press and the keys come at the end of the ending: the payment,
/// the new stage and the pending escape go into one write of the save, so an app ended during
/// the ending pays the keys at the next start.
class EscapeButton final : public rt::MovieClip {
public:
    /// The not-enough label rises from here (0.3 of the stage's height) by 100.
    static constexpr double LABEL_FROM_Y = 288;
    static constexpr const char* PRESSED = "escapePressed";

    /// Buys the first escape: true when the lemons were paid (the button hides, the stage, the
    /// mark and the pending escape are written at once); false after the refusal.
    bool buy();

protected:
    void symbolReady() override;

private:
    void onClick(rt::Event& e);
    void onRemoved(rt::Event& e);

    PurchaseFeedback feedback_;
    rt::ListenerHandle added_;
    rt::ListenerHandle click_;
    rt::ListenerHandle removed_;
};

} // namespace game
