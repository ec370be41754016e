#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/Matrix.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rt {
template <class Node, class Container> class ChildList;
} // namespace rt

namespace rt::gpu {

class GpuClip;
class GpuSprite;
class GpuStage;

/// Base of everything on the GPU layer's display tree (the play field beneath the classic
/// display list).
///
/// Ownership: a GpuSprite owns its children through std::shared_ptr; `parent()` and `stage()`
/// are plain back pointers that the container clears when the child leaves it (or when the
/// container dies first). A mask is held by shared_ptr from the object it serves. Keep GPU
/// objects in shared_ptr (std::make_shared) so events can keep them alive during dispatch and
/// listeners can capture them weakly.
///
/// Coordinates: the GPU stage has units of its own (the layer's stage size, e.g. 640 x 960),
/// mapped onto the view port when drawn. x / y place the object's pivot point in its parent;
/// scale, then rotation (radians, clockwise on the y-down screen) turn around the pivot.
/// "Global" means the coordinates of the top of the tree: the GPU stage's units when the
/// object is on the stage.
///
/// Events: the tree is the event path, so bubbling events (touches, ADDED, REMOVED) travel up
/// to the root and the GPU stage. ENTER_FRAME is sent to every object on a started layer's
/// stage once per GPU frame (no capture or bubble), before the clips move on.
class GpuDisplayObject : public rt::EventDispatcher {
public:
    GpuDisplayObject();
    ~GpuDisplayObject() override;

    /// GPU objects alive in the process, for checks that a run left nothing behind.
    static std::size_t liveCount();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    /// The container holding this object, or null.
    GpuSprite* parent() const { return parent_; }
    /// The GPU stage when the object is on one, else null.
    GpuStage* stage() const { return stage_; }
    /// The top-most object of the tree this object is in (the stage when on one); never null.
    const GpuDisplayObject* base() const;

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v) { x_ = v; }
    void setY(double v) { y_ = v; }
    /// The local point that x / y place and that scale and rotation turn around.
    double pivotX() const { return pivotX_; }
    double pivotY() const { return pivotY_; }
    void setPivotX(double v) { pivotX_ = v; }
    void setPivotY(double v) { pivotY_ = v; }
    /// Negative scales mirror.
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v) { scaleX_ = v; }
    void setScaleY(double v) { scaleY_ = v; }
    void setScale(double v) { scaleX_ = scaleY_ = v; }
    /// Radians, normalised to -pi .. pi.
    double rotation() const { return rotation_; }
    void setRotation(double radians);
    /// Multiplies down the tree; 0 draws nothing but is still touched.
    double alpha() const { return alpha_; }
    void setAlpha(double v) { alpha_ = v; }
    /// Invisible objects are neither drawn nor touched (they still count in bounds).
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    /// False: neither this object nor anything in it takes touches.
    bool touchable() const { return touchable_; }
    void setTouchable(bool v) { touchable_ = v; }

    /// Size of the bounds in the parent's coordinates (the object's own space when it has no
    /// parent).
    double width() const;
    double height() const;
    /// Change the scale so that width() / height() read back `value`; a mirrored object stays
    /// mirrored, and an object without content does not change.
    void setWidth(double value);
    void setHeight(double value);

    /// Local-to-parent transform made of pivot, scale, rotation and position.
    Matrix transformationMatrix() const;
    /// Maps this object's local coordinates into `targetSpace`'s; null means global. Objects of
    /// different trees are related through the tops of their trees.
    Matrix getTransformationMatrix(const GpuDisplayObject* targetSpace) const;
    /// Bounds of this object and its children in `targetSpace`'s coordinates (null: global),
    /// the axis-aligned box around the transformed content, so mirroring and rotation are
    /// honoured. An object without content has an empty rectangle at its origin. Children that
    /// a clip's timeline has taken off the current frame do not count; invisible ones do.
    Rectangle getBounds(const GpuDisplayObject* targetSpace) const;

    Point localToGlobal(const Point& local) const;
    Point globalToLocal(const Point& global) const;

    /// The object that a touch at the local point lands on: the top-most visible, touchable
    /// leaf under it (this object for leaves), honouring masks; null when nothing is hit.
    virtual GpuDisplayObject* hitTest(const Point& local);

    /// Only the parts of this object covered by the mask's drawn content are drawn and touched.
    /// A mask with a parent works in its own place on the tree; one without a parent lies in
    /// this object's coordinates. An object serving as a mask is not drawn itself.
    const std::shared_ptr<GpuDisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<GpuDisplayObject> mask);
    bool isMask() const { return maskUsers_ > 0; }

    /// Takes the object off its parent (and disposes it when asked). Harmless without parent.
    void removeFromParent(bool dispose = false);
    /// Drops every listener and what the object holds (textures, children's content) for
    /// good; the object stays where it is in the tree. Disposing again does nothing.
    virtual void dispose();
    bool isDisposed() const { return disposed_; }

    /// Whether a clip's timeline has the object on the current frame (see GpuClip). Off the
    /// frame, an object is neither drawn, touched, measured nor sent frames.
    bool onFrame() const { return onFrame_; }

protected:
    rt::EventDispatcher* eventParent() const override;

    /// Bounds of this object's own drawn content in local coordinates (children excluded), or
    /// nullopt when it draws nothing.
    virtual std::optional<Rectangle> contentBounds() const { return std::nullopt; }
    /// Bounds of the whole subtree under `toTarget`; containers add their children.
    virtual std::optional<Rectangle> subtreeBounds(const Matrix& toTarget) const;
    /// Whether a local point passes this object's mask (true without one).
    bool passesMask(const Point& local) const;
    /// Whether the local point lies on content of this subtree (for masks: any drawn part).
    virtual bool coversPoint(const Point& local) const;

private:
    friend class GpuSprite;
    friend class rt::ChildList<GpuDisplayObject, GpuSprite>;
    friend class GpuClip;
    friend class GpuLayer;
    friend class GpuStage;

    /// Local-to-top-of-tree transform.
    Matrix toBase() const;

    std::string name_;
    GpuSprite* parent_ = nullptr;
    GpuStage* stage_ = nullptr;
    /// Bumped whenever the object joins or leaves a stage, so a stage event queued for an
    /// earlier membership is not delivered after a listener moved the object.
    std::uint32_t stageGeneration_ = 0;
    /// Set while a container is sending this object's removal events, so a listener removing it
    /// again does not send them twice.
    bool detaching_ = false;

    double x_ = 0.0;
    double y_ = 0.0;
    double pivotX_ = 0.0;
    double pivotY_ = 0.0;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    double rotation_ = 0.0;
    double alpha_ = 1.0;
    bool visible_ = true;
    bool touchable_ = true;
    bool onFrame_ = true;
    bool disposed_ = false;

    std::shared_ptr<GpuDisplayObject> mask_;
    int maskUsers_ = 0;

    /// Set by the subclasses' constructors, so the per-frame walk needs no casts.
    GpuSprite* asSprite_ = nullptr;
    GpuClip* asClip_ = nullptr;
};

} // namespace rt::gpu
