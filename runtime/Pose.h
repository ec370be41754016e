#pragma once

namespace rt {

/// Where and how an instance that a timeline places sits in its parent. Plain value type, in
/// the units of its display tree: rotation in degrees on the classic display list, in radians
/// on the GPU layer.
struct Pose {
    double x = 0.0;
    double y = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double rotation = 0.0;
    double alpha = 1.0;
    bool visible = true;

    /// Puts `object` (a classic or a GPU display object) where the pose says.
    template <class Object> void applyTo(Object& object) const {
        object.setX(x);
        object.setY(y);
        object.setScaleX(scaleX);
        object.setScaleY(scaleY);
        object.setRotation(rotation);
        object.setAlpha(alpha);
        object.setVisible(visible);
    }
};

} // namespace rt
