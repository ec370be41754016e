#pragma once

// One headless run of the whole game on the virtual clock, torn down with its statics: the
// start-up, frame, save and render benchmarks and the cairo peer benchmark all drive this one.

#include "game/framework/Framework.h"
#include "game/framework/GameHost.h"
#include "game/framework/GameLogic.h"
#include "game/framework/GameScene.h"
#include "game/framework/MainStage.h"
#include "game/framework/PlayState.h"
#include "runtime/FrameLoop.h"
#include "tests/runtime/TestRuntime.h"

#include <chrono>
#include <memory>

namespace bench {

class HeadlessGame {
public:
    HeadlessGame() : host_(std::make_unique<game::GameHost>(640, 960)) {}
    void toTitle() {
        while (host_->mainStage()->currentFrame() != 22)
            loop().advanceFrames(1);
    }
    rt::FrameLoop& loop() { return test_.runtime().frameLoop(); }
    rt::Runtime& runtime() { return test_.runtime(); }
    /// From the title straight into the game scene, with the pet on its field.
    void toGame() {
        toTitle();
        game::Framework::current().scene->goGame();
        loop().advance(std::chrono::seconds(3));
    }
    /// One ball game from its start until the play logic is back to growing; false when it
    /// did not end within a minute of play.
    bool playBallGame() {
        auto logic = game::Framework::current().logic;
        if (!logic)
            return false;
        logic->switchState(game::PlayState::MINIGAME);
        for (int frame = 0; frame < 45 * 60; ++frame) {
            loop().advanceFrames(1);
            if (logic->state() != game::PlayState::MINIGAME)
                return true;
        }
        return false;
    }
    game::GameHost& host() { return *host_; }

private:
    rt::testing::TestRuntime test_;
    std::unique_ptr<game::GameHost> host_;
};

} // namespace bench
