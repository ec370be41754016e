#pragma once

#include "runtime/DisplayObject.h"
#include "runtime/Graphics.h"

namespace rt {

/// A display object showing vector drawing. It never takes presses itself: a press on it goes
/// to its nearest mouse-enabled ancestor.
class Shape final : public DisplayObject {
public:
    Shape() = default;

    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

protected:
    std::optional<Rectangle> contentBounds() const override { return graphics_.bounds(); }
    bool hitTestContent(const Point& local, bool shapeFlag) const override;

private:
    Graphics graphics_;
};

} // namespace rt
