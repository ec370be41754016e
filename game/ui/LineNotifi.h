#pragma once

#include "runtime/MovieClip.h"

namespace game {

/// A line of an ending screen that offers the reminders: its button shows while they are off
/// and switches them on.
class LineNotifi final : public rt::MovieClip {
protected:
    void symbolReady() override;
};

} // namespace game
