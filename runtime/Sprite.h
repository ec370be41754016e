#pragma once

#include "runtime/DisplayObjectContainer.h"
#include "runtime/Graphics.h"

namespace rt {

/// A container with its own vector drawing beneath its children. Base of the timeline clips.
class Sprite : public DisplayObjectContainer {
public:
    Sprite() = default;

    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    /// Stored for front ends that show a hand cursor; it changes nothing here.
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }

protected:
    std::optional<Rectangle> contentBounds() const override { return graphics_.bounds(); }
    bool hitTestContent(const Point& local, bool shapeFlag) const override;

private:
    Graphics graphics_;
    bool buttonMode_ = false;
};

} // namespace rt
