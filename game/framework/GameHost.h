#pragma once

#include "runtime/FrameHookHandle.h"

#include <memory>
#include <vector>

namespace rt {
class InputRouter;
class Stage;
class SymbolLibrary;
namespace render {
class Renderer;
}
} // namespace rt

namespace game {

class Framework;
class MainStage;

/// Puts the game on a runtime: the run (`Framework`, which owns everything the run makes), the
/// platform stage, the symbol library with the game's classes bound to their symbols, and the
/// main stage on top of the stage, whose frame 1 starts everything at the first frame.
/// Destroying the host ends the run: nothing it made stays registered on the runtime. The executable and the
/// end-to-end tests make one each, after the rt::Runtime they run on, and drive frames through the runtime's
/// frame loop.
///
/// Within a frame's display-list phase, ENTER_FRAME goes out first and then every playing
/// timeline moves on and runs its frame script.
class GameHost final {
public:
    /// `width` x `height`: the platform stage in pixels.
    GameHost(int width, int height);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    static GameHost& current();
    static GameHost* tryCurrent();

    const std::shared_ptr<rt::Stage>& stage() const { return stage_; }
    const std::shared_ptr<rt::SymbolLibrary>& library() const { return library_; }
    const std::shared_ptr<MainStage>& mainStage() const { return mainStage_; }
    /// Presses go through here: the display list first, the GPU layer beneath what it leaves.
    rt::InputRouter& input() { return *input_; }
    /// Draws the GPU layer, then the display list (screenshots and the window).
    rt::render::Renderer& renderer() { return *renderer_; }

    /// Writes what is pending in the stores (the app is ending).
    void shutdown();

    /// The run this host plays.
    Framework& run() { return *run_; }

private:
    std::unique_ptr<Framework> run_;
    std::shared_ptr<rt::Stage> stage_;
    std::shared_ptr<rt::SymbolLibrary> library_;
    std::shared_ptr<MainStage> mainStage_;
    std::unique_ptr<rt::InputRouter> input_;
    std::unique_ptr<rt::render::Renderer> renderer_;
    rt::FrameHookHandle displayListPhase_;
    GameHost* previous_ = nullptr;
};

} // namespace game
