#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/gpu/GpuSprite.h"

#include <functional>
#include <memory>

namespace rt::gpu {
class GpuImage;
class Texture;
} // namespace rt::gpu

namespace game {

/// The key that drops from its hook in the escape ending: a picture of the library clip
/// "Res_mc_key", turned a quarter left, that falls faster each frame after `startDrop()` and
/// stops at the floor line, calling `onKeyDrop` once.
///
/// Ownership: the texture is shared by every key for the run; each key owns its image. The
/// frame listener is registered only while falling.
class KeyGpu final : public rt::gpu::GpuSprite {
public:
    static constexpr const char* LIBRARY_CLIP = "Res_mc_key";
    static constexpr double IMAGE_X = 10.2;
    static constexpr double IMAGE_Y = 36.1;
    /// The key stops once its y passes this line.
    static constexpr double FLOOR_Y = 450;

    KeyGpu();
    ~KeyGpu() override;

    /// Starts the fall (again from rest when called twice).
    void startDrop();
    /// One frame of the fall; the key's frame listener runs it.
    void step();
    bool isFalling() const { return falling_; }

    double dy = 0;
    /// Called once when the key has landed.
    std::function<void()> onKeyDrop = [] {};

    /// The shared texture (null until the first key is made with the library clip present).
    static const std::shared_ptr<rt::gpu::Texture>& texture();

private:
    void onEnterFrame(rt::Event& event);

    std::shared_ptr<rt::gpu::GpuImage> image_;
    bool falling_ = false;
    rt::ListenerHandle frame_;
};

} // namespace game
