#pragma once

#include "runtime/ChildList.h"
#include "runtime/gpu/GpuDisplayObject.h"

#include <memory>
#include <string_view>
#include <vector>

namespace rt::gpu {

/// A GPU display object holding an ordered list of children, bottom (index 0) to top. Base of
/// the GPU root, the GPU stage and the animation clips.
///
/// Ownership: the sprite owns its children (shared_ptr); removing a child drops that reference
/// and clears the child's parent and stage.
///
/// Events, as on the classic display list:
///  - adding: the child joins the list, ADDED (bubbling) goes to the child, then, when the
///    sprite is on a stage, ADDED_TO_STAGE goes to the child and every descendant, parent
///    before children;
///  - removing: REMOVED (bubbling) goes to the child, then, when on a stage,
///    REMOVED_FROM_STAGE goes to the child and every descendant, parent first, while they are
///    still attached; only then does the child leave the list. A listener that removes the
///    child again meanwhile changes nothing; objects a listener moves elsewhere meanwhile get
///    only the events of their new place.
/// Adding a child that has another parent first removes it there; adding it again to its own
/// parent only moves it to the top (or the index given), with no events.
///
/// Errors: adding a null child, the sprite itself or one of its ancestors throws
/// std::invalid_argument; an index out of range throws std::out_of_range. Removing something
/// that is not a child returns null; the lookups return null or -1.
class GpuSprite : public GpuDisplayObject {
public:
    GpuSprite() { asSprite_ = this; }

    /// Adds on top; returns the child.
    std::shared_ptr<GpuDisplayObject> addChild(std::shared_ptr<GpuDisplayObject> child);
    /// Inserts at `index` (0 .. numChildren()).
    std::shared_ptr<GpuDisplayObject> addChildAt(std::shared_ptr<GpuDisplayObject> child, int index);
    /// The removed child (disposed when asked), or null when it is not a child.
    std::shared_ptr<GpuDisplayObject> removeChild(const GpuDisplayObject* child, bool dispose = false);
    std::shared_ptr<GpuDisplayObject> removeChildAt(int index, bool dispose = false);
    /// Removes the children from `begin` to `end` inclusive (default: all), top first.
    void removeChildren(int begin = 0, int end = -1, bool dispose = false);

    int numChildren() const { return children_.size(); }
    /// Null when out of range.
    std::shared_ptr<GpuDisplayObject> getChildAt(int index) const;
    /// The lowest child with that name, or null.
    std::shared_ptr<GpuDisplayObject> getChildByName(std::string_view name) const;
    /// The lowest child with that name when it is a T, else null.
    template <class T> std::shared_ptr<T> getChildByName(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }
    /// -1 when not a child.
    int getChildIndex(const GpuDisplayObject* child) const;
    /// Moves a child to `index` (0 .. numChildren() - 1). Not a child: std::invalid_argument.
    void setChildIndex(const GpuDisplayObject* child, int index);
    void swapChildren(const GpuDisplayObject* a, const GpuDisplayObject* b);
    /// True for the sprite itself and any descendant.
    bool contains(const GpuDisplayObject* object) const;

    /// The current children, bottom to top. Copy the vector before changing the list while
    /// walking it.
    const std::vector<std::shared_ptr<GpuDisplayObject>>& children() const { return children_.items(); }

    GpuDisplayObject* hitTest(const Point& local) override;
    /// Disposes every child too (they stay children).
    void dispose() override;

protected:
    std::optional<Rectangle> subtreeBounds(const Matrix& toTarget) const override;
    bool coversPoint(const Point& local) const override;

private:
    friend class rt::ChildList<GpuDisplayObject, GpuSprite>;

    static rt::ChildList<GpuDisplayObject, GpuSprite>* childListOf(GpuDisplayObject& object);

    rt::ChildList<GpuDisplayObject, GpuSprite> children_{*this, "sprite"};
};

} // namespace rt::gpu
