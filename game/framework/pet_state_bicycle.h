#pragma once

#include "runtime/MovieClip.h"

namespace game {

/// The pet on its way in the short ending. Once the third per-can upgrade is bought it rides
/// its bicycle (`img` shows) and the clip holds still; before that it walks, without the
/// bicycle, through the clip's frames.
class pet_state_bicycle final : public rt::MovieClip {
public:
    pet_state_bicycle();

private:
    void frame1();
};

} // namespace game
