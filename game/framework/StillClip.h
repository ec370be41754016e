#pragma once

#include "runtime/MovieClip.h"

namespace game {

/// A library clip whose frames are alternative pictures (a button's pressed look, a counter
/// background's two sizes, a segment lit or dim): it holds still on its first frame until code
/// shows another, where a plain clip would cycle through its pictures.
class StillClip final : public rt::MovieClip {
protected:
    void symbolReady() override { stop(); }
};

} // namespace game
