#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/MovieClip.h"

namespace game {

/// A "!" mark of the game screen that calls the player to one first step of stage 2 and leaves
/// for good once that step is done: shown from stage 2 while its one-shot mark is open, taken
/// off its parent on the first frame after the mark is set (also when the layout makes it anew).
class ExclamFlag : public rt::MovieClip {
public:
    explicit ExclamFlag(int mark) : mark_(mark) {}

protected:
    void symbolReady() override;

private:
    void onFrame(rt::Event& e);

    const int mark_;
    rt::ListenerHandle frame_;
};

} // namespace game
