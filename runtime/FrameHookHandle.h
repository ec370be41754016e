#pragma once

#include <cstdint>
#include <memory>

namespace rt {

class FrameLoop;

/// Owns one hook of the frame loop: the hook is removed when the handle is destroyed, reset or
/// reassigned. Move-only; harmless when the frame loop died first. Made by `FrameLoop::hook`.
class FrameHookHandle final {
public:
    FrameHookHandle() = default;
    FrameHookHandle(FrameLoop& loop, std::uint64_t id);
    ~FrameHookHandle() { reset(); }
    FrameHookHandle(FrameHookHandle&& other) noexcept;
    FrameHookHandle& operator=(FrameHookHandle&& other) noexcept;
    FrameHookHandle(const FrameHookHandle&) = delete;
    FrameHookHandle& operator=(const FrameHookHandle&) = delete;

    void reset();
    bool active() const { return loop_ && !alive_.expired(); }

private:
    FrameLoop* loop_ = nullptr;
    std::weak_ptr<const void> alive_;
    std::uint64_t id_ = 0;
};

} // namespace rt
