#pragma once

#include "runtime/MovieClip.h"

namespace game {

/// The customisation window, the main stage's `custom_mc`: its frames are the tabs, so it holds
/// still on the one shown. The HUD opens it from the custom button and closes it from its close
/// picture or a touch on the field. Only showing and hiding are here; the slide, the tabs and
/// the choices arrive with the window's own work.
class CustomWindow final : public rt::MovieClip {
public:
    void open();
    void close();

protected:
    void symbolReady() override { stop(); }
};

} // namespace game
