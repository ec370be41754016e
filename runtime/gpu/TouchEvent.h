#pragma once

#include "runtime/Event.h"
#include "runtime/gpu/Touch.h"
#include "runtime/gpu/TouchPhase.h"

#include <optional>
#include <vector>

namespace rt::gpu {

class GpuDisplayObject;

/// The GPU layer's touch report, TOUCH ("touch"): sent to the object the touch began on and
/// bubbling up through its parents to the root and the GPU stage. Listeners ask it for the
/// touches that concern them.
class TouchEvent final : public rt::Event {
public:
    static constexpr const char* TOUCH = "touch";

    explicit TouchEvent(std::vector<Touch> touches);

    const std::vector<Touch>& touches() const { return touches_; }
    /// The touches on `target` (or inside it), of `phase` when one is given.
    std::vector<Touch> getTouches(const GpuDisplayObject* target,
                                  std::optional<TouchPhase> phase = std::nullopt) const;
    /// The first of those, or nullopt.
    std::optional<Touch> getTouch(const GpuDisplayObject* target,
                                  std::optional<TouchPhase> phase = std::nullopt) const;
    bool interactsWith(const GpuDisplayObject* target) const { return getTouch(target).has_value(); }

private:
    std::vector<Touch> touches_;
};

} // namespace rt::gpu
