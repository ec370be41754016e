#pragma once

#include "runtime/ColorMatrixFilter.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Matrix.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {

class DisplayObject;
class DisplayObjectContainer;
class Stage;
template <class Node, class Container> class ChildList;

/// Outcome of picking the object under the pointer (see `DisplayObject::pick`).
struct PickResult {
    enum class Kind {
        Miss,      ///< nothing here; keep looking beneath
        Propagate, ///< something here was hit but cannot take the press; the nearest
                   ///< mouse-enabled ancestor takes it
        Hit,       ///< `target` takes the press
    };
    Kind kind = Kind::Miss;
    DisplayObject* target = nullptr;
};

/// Base of everything on the display list.
///
/// Ownership: containers own their children through std::shared_ptr; `parent()` is a plain back
/// pointer that the container clears when the child leaves it, so it is never dangling. A mask
/// and a hit area are held by shared_ptr from the object they serve (they are usually also
/// children somewhere). Keep display objects in shared_ptr (std::make_shared) so events can
/// keep them alive during dispatch and listeners can capture them weakly.
///
/// Coordinates: x/y/scale/rotation place the object in its parent; "global" means the
/// coordinate space of the top of the tree (the stage's pixels when the object is on stage).
///
/// Events: the tree is the event path (`eventParent()` is the parent). ENTER_FRAME, ACTIVATE and
/// DEACTIVATE are broadcasts: they reach every display object that listens for them, on the
/// stage or off it, with no capture or bubble phase.
class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    /// Display objects alive in the process, for checks that a run left nothing behind.
    static std::size_t liveCount();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    /// The container holding this object, or null.
    DisplayObjectContainer* parent() const { return parent_; }
    /// The stage when the object is on the display list of one, else null.
    Stage* stage() const { return stage_; }
    /// The top-most ancestor below the stage (the main timeline for objects on stage), or the
    /// top of the tree off stage. Never null: an object with no parent is its own root.
    DisplayObject* root();

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v) { x_ = v; }
    void setY(double v) { y_ = v; }
    /// Negative scales mirror.
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v) { scaleX_ = v; }
    void setScaleY(double v) { scaleY_ = v; }
    /// Degrees, clockwise, normalised to -180..180 as the phone runtime reports it.
    double rotation() const { return rotation_; }
    void setRotation(double degrees);
    double alpha() const { return alpha_; }
    void setAlpha(double v) { alpha_ = v; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }

    /// Size of the object's bounds in its parent's space.
    virtual double width() const;
    virtual double height() const;
    /// Changes the scale so that `width()` reads back `value`; a mirrored object stays mirrored.
    /// An object with no content (zero width) does not change. Text fields resize their box
    /// instead.
    virtual void setWidth(double value);
    virtual void setHeight(double value);

    /// Local-to-parent transform made of x, y, scale, rotation (and any skew of a matrix set
    /// through setMatrix).
    Matrix matrix() const;
    /// Replaces x, y, scale and rotation by the decomposition of `m` (timelines place their
    /// instances this way). Skew is kept.
    void setMatrix(const Matrix& m);
    /// Local-to-global transform.
    Matrix concatenatedMatrix() const;

    Point localToGlobal(const Point& local) const;
    Point globalToLocal(const Point& global) const;

    /// Bounds of this object and its children (visible or not) in `targetSpace`'s coordinates;
    /// null means global space. An object with no content has an empty rectangle at its
    /// origin.
    Rectangle getBounds(const DisplayObject* targetSpace) const;

    /// Whether the global point (stage pixels) hits: with `shapeFlag` false, anywhere in the
    /// global bounds; with it true, only on drawn content (fills, strokes, bitmaps, text boxes)
    /// of this object and its visible children, clipped by masks.
    bool hitTestPoint(double x, double y, bool shapeFlag = false) const;

    /// The pointer's last position in local coordinates (from the stage's last pointer event;
    /// off stage, from the last pointer event any stage saw).
    double mouseX() const;
    double mouseY() const;

    /// Colour filters applied in order when drawn. Copies in and out, as on the phone runtime.
    const std::vector<ColorMatrixFilter>& filters() const { return filters_; }
    void setFilters(std::vector<ColorMatrixFilter> filters) { filters_ = std::move(filters); }
    /// Drops the first filter if there is one.
    void removeFirstFilter();

    /// Only the parts of this object covered by the mask's drawn content are shown and hit.
    /// The mask itself is not drawn nor hit while it serves as a mask.
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    /// True while this object is the mask of another one.
    bool isMask() const { return maskOwner_ != nullptr; }

    /// When set, presses on this object are judged by the hit area's drawn content (in the hit
    /// area's own place on the tree, visible or not) instead of this object's content.
    const std::shared_ptr<DisplayObject>& hitArea() const { return hitArea_; }
    void setHitArea(std::shared_ptr<DisplayObject> area) { hitArea_ = std::move(area); }

    /// Whether this object itself may take presses. Children of a disabled container may
    /// still take them.
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    /// Objects that never take presses themselves (shapes, bitmaps): a press on them goes to
    /// the nearest mouse-enabled ancestor.
    virtual bool isInteractive() const { return false; }

    /// Numeric properties by name, for tweens and scripts: "x", "y", "scaleX", "scaleY",
    /// "rotation", "alpha", "width", "height" (subclasses may add more). Unknown names give
    /// nullopt / false.
    virtual std::optional<double> getProperty(std::string_view name) const;
    virtual bool setProperty(std::string_view name, double value);

    /// Free-form named values that code attaches to an object (what a dynamic class would hold
    /// as extra fields). Null when unset.
    const std::any* dynamicProperty(const std::string& name) const;
    std::any* dynamicProperty(const std::string& name);
    void setDynamicProperty(const std::string& name, std::any value);
    void removeDynamicProperty(const std::string& name);
    /// The value cast to T, or null when unset or of another type.
    template <class T> T* dynamicAs(const std::string& name) {
        auto* v = dynamicProperty(name);
        return v ? std::any_cast<T>(v) : nullptr;
    }
    template <class T> const T* dynamicAs(const std::string& name) const {
        const auto* v = dynamicProperty(name);
        return v ? std::any_cast<T>(v) : nullptr;
    }

    /// Stored for the renderer: the vanishing point of 3D children, in local coordinates.
    std::optional<Point> projectionCenter() const;
    void setProjectionCenter(const Point& center);

    /// Finds what takes a press at `global` (stage pixels) in this subtree, honouring
    /// visibility, masks, hit areas, mouseEnabled and mouseChildren. The stage calls it.
    virtual PickResult pick(const Point& global);

    /// Sends ENTER_FRAME (or ACTIVATE / DEACTIVATE) to every live display object listening for
    /// it, in the order they first registered. Objects that start listening during the
    /// broadcast wait for the next one; objects that die or stop listening are skipped.
    static void broadcast(const std::string& type);

protected:
    EventDispatcher* eventParent() const override;
    void listenerAdded(const std::string& type) override;

    /// Bounds of this object's own drawn content in local coordinates (children excluded), or
    /// nullopt when it draws nothing.
    virtual std::optional<Rectangle> contentBounds() const { return std::nullopt; }
    /// Whether the local point hits this object's own drawn content (children excluded).
    /// `shapeFlag` false may answer from the content bounds.
    virtual bool hitTestContent(const Point& local, bool shapeFlag) const;
    /// Bounds of the whole subtree in the space that `toTarget` maps local coordinates into;
    /// nullopt when nothing in it has content. Containers add their children.
    virtual std::optional<Rectangle> subtreeBounds(const Matrix& toTarget) const;
    /// Shape-flag hit of the whole subtree at a global point; containers add their children.
    virtual bool hitTestSubtree(const Point& global) const;
    /// Whether a global point lies inside the mask, when there is one.
    bool passesMask(const Point& global) const;

private:
    friend class DisplayObjectContainer;
    friend class ChildList<DisplayObject, DisplayObjectContainer>;
    friend class Stage;

    struct Extras {
        std::unordered_map<std::string, std::any> dynamic;
        std::optional<Point> projectionCenter;
    };
    enum BroadcastSlot { EnterFrameSlot, ActivateSlot, DeactivateSlot, BroadcastSlotCount };

    Extras& extras();

    std::string name_;
    DisplayObjectContainer* parent_ = nullptr;
    Stage* stage_ = nullptr;
    /// Bumped whenever the object joins or leaves a stage, so a stage event queued for an
    /// earlier membership is not delivered after a listener moved the object.
    std::uint32_t stageGeneration_ = 0;
    /// Set while a container is sending this object's removal events, so a listener removing
    /// it again does not send them twice.
    bool detaching_ = false;

    double x_ = 0.0;
    double y_ = 0.0;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    double rotation_ = 0.0;
    /// Extra shear from a matrix set with setMatrix (skewX - skewY, in degrees).
    double skew_ = 0.0;
    double alpha_ = 1.0;
    bool visible_ = true;
    bool mouseEnabled_ = true;

    std::vector<ColorMatrixFilter> filters_;
    std::shared_ptr<DisplayObject> mask_;
    DisplayObject* maskOwner_ = nullptr;
    std::shared_ptr<DisplayObject> hitArea_;
    std::unique_ptr<Extras> extras_;

    /// Index in each broadcast registry, or -1.
    std::int32_t broadcastIndex_[BroadcastSlotCount] = {-1, -1, -1};
};

} // namespace rt
