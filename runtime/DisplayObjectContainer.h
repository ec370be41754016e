#pragma once

#include "runtime/ChildList.h"
#include "runtime/DisplayObject.h"

#include <memory>
#include <string_view>
#include <vector>

namespace rt {

/// A display object holding an ordered list of children, bottom (index 0) to top.
///
/// Ownership: the container owns its children (shared_ptr); removing a child drops that
/// reference and clears the child's parent.
///
/// Events, in this order:
///  - adding: the child joins the list, ADDED (bubbling) goes to the child, then, when the
///    container is on a stage, ADDED_TO_STAGE goes to the child and every descendant, parent
///    before children;
///  - removing: REMOVED (bubbling) goes to the child, then, when on a stage, REMOVED_FROM_STAGE
///    goes to the child and every descendant, parent first, while they are still attached;
///    only then does the child leave the list.
/// Adding a child that has another parent first removes it there (with its removal events);
/// adding a child again to its own parent only moves it to the new place, with no events.
///
/// Errors: adding a null child, the container itself or one of its ancestors throws
/// std::invalid_argument; an index out of range for addChildAt / removeChildAt / setChildIndex
/// throws std::out_of_range. Removing something that is not a child changes nothing and
/// returns null, and the lookups return null or -1 instead of throwing.
class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() = default;

    /// Adds on top. Returns the child.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    /// Inserts at `index` (0 .. numChildren()); the children from there move up one.
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    /// Returns the removed child, or null when `child` is not a child of this container.
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    /// Removes the children from `begin` to `end` inclusive (default: all), top first.
    void removeChildren(int begin = 0, int end = -1);

    int numChildren() const { return children_.size(); }
    /// Null when out of range.
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    /// The lowest child with that name, or null.
    std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    /// -1 when not a child.
    int getChildIndex(const DisplayObject* child) const;
    /// Moves a child to `index` (0 .. numChildren() - 1); setChildIndex(c, numChildren() - 1)
    /// raises it to the top. Not a child: std::invalid_argument.
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    /// True for the container itself and for any descendant.
    bool contains(const DisplayObject* object) const;

    /// The current children, bottom to top (for renderers and traversals). Copy the vector
    /// before changing the list while walking it.
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_.items(); }

    /// When false, presses on any descendant go to this container instead.
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    bool isInteractive() const override { return true; }
    PickResult pick(const Point& global) override;

protected:
    std::optional<Rectangle> subtreeBounds(const Matrix& toTarget) const override;
    bool hitTestSubtree(const Point& global) const override;

private:
    friend class Stage;
    friend class ChildList<DisplayObject, DisplayObjectContainer>;

    static ChildList<DisplayObject, DisplayObjectContainer>* childListOf(DisplayObject& object);

    ChildList<DisplayObject, DisplayObjectContainer> children_{*this, "container"};
    bool mouseChildren_ = true;
};

} // namespace rt
