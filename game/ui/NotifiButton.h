#pragma once

#include "runtime/MovieClip.h"

namespace game {

/// The HUD's reminder switch: grey while reminders are off. Android, where the reminders are
/// not offered, never shows it.
class NotifiButton final : public rt::MovieClip {
public:
    /// What a click does: switches the reminders and saves the choice.
    void toggle();

protected:
    void symbolReady() override;

private:
    void showLook();
};

} // namespace game
