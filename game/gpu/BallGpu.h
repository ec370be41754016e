#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/Rectangle.h"
#include "runtime/gpu/GpuSprite.h"

#include <memory>

namespace rt::gpu {
class GpuImage;
class Texture;
} // namespace rt::gpu

namespace game {

/// The ball of the ball game: moves itself on every GPU frame, bounces off the walls and the
/// ceiling, and reports the right wall and the floor on the static dispatcher.
///
/// Ownership: the two textures are shared by every ball for the whole run; each ball owns its
/// two images until it leaves the stage, when it disposes them and stops moving.
class BallGpu final : public rt::gpu::GpuSprite {
public:
    /// What the class keeps for the run, in a slot of the current run: the next run starts
    /// afresh.
    struct State {
        double gravity = 0;
    };
    static State& current();

    static constexpr const char* BOUND_RIGHT = "bound_right";
    static constexpr const char* BOUND_BOTTOM = "bound_bottom";
    static constexpr const char* NORMAL_PICTURE = "Res_img_ball1";
    static constexpr const char* FEVER_PICTURE = "Res_img_ball2";
    /// How far the ball's edge lies from its origin, for the wall tests.
    static constexpr double MARGIN = 104;

    /// Sends BOUND_RIGHT and BOUND_BOTTOM.
    static const std::shared_ptr<rt::EventDispatcher>& dispatcher();

    /// Makes the textures from the library pictures on first use; returns a new ball.
    static std::shared_ptr<BallGpu> create();

    BallGpu();
    ~BallGpu() override;

    /// Shows the fever look (on) or the normal one (off).
    void setFever(bool on = true);
    bool isFever() const { return fever_; }
    /// The walls become `image`'s bounds in this ball's parent's coordinates at the call (in
    /// GPU stage coordinates while the ball has no parent).
    void initRect(const rt::gpu::GpuDisplayObject& image);
    void setWalls(const rt::Rectangle& walls) { walls_ = walls; }
    const rt::Rectangle& walls() const { return walls_; }

    /// One frame of movement and the wall tests; the ball's frame listener runs it.
    void step();

    double dx = 0;
    double dy = 0;
    bool pause = false;

    /// The shared textures (null before the first `create()`).
    static const std::shared_ptr<rt::gpu::Texture>& normalTexture();
    static const std::shared_ptr<rt::gpu::Texture>& feverTexture();

private:
    void onEnterFrame(rt::Event& event);
    void onRemovedFromStage(rt::Event& event);

    std::shared_ptr<rt::gpu::GpuImage> normal_;
    std::shared_ptr<rt::gpu::GpuImage> feverImage_;
    bool fever_ = false;
    rt::Rectangle walls_;
    rt::ListenerHandle enterFrame_;
    rt::ListenerHandle removed_;
};

} // namespace game
