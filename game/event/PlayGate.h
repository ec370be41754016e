#pragma once

#include "game/framework/Framework.h"

#include <functional>

namespace game {

/// Whether the game screen's own buttons may act now (play state "grow"). The play logic
/// installs the question for its run; the buttons, which must not reach the play logic, ask
/// it here. Without a play logic nothing acts.
class PlayGate final {
public:
    PlayGate() = delete;

    static std::function<bool()>& isGrow() { return Framework::current().slot<Question>().isGrow; }
    static bool open() { return isGrow() && isGrow()(); }

private:
    struct Question {
        std::function<bool()> isGrow;
    };
};

} // namespace game
