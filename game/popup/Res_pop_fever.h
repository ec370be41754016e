#pragma once

#include "game/popup/PopFever.h"

namespace game {

/// The fever window's art class: its two frame scripts wait for the tap at "wait" and start
/// the lemons at the end of the opening.
class Res_pop_fever final : public PopFever {
protected:
    void symbolReady() override;
};

} // namespace game
