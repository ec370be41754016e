#pragma once

#include "game/popup/Popup.h"

#include <memory>

namespace game {

/// The quit question of the game scene's back key. One at a time: `create` returns nothing
/// while one is open.
class PopExit final : public Popup {
public:
    static constexpr const char* LINKAGE = "Res_pop_exit";

    static std::shared_ptr<PopExit> create();

protected:
    void symbolReady() override;

private:
    /// What the class keeps for the run, in a slot of the current run: the next run starts
    /// afresh.
    struct State {
        std::weak_ptr<PopExit> pop_;
    };
    static State& state();
};

} // namespace game
