/*
 * Child list calls are forwarded to the shared ChildList member, while bounds, hit and press
 * queries recurse through the children. The queries skip different things: bounds take in hidden
 * children and masks, shape hits leave both out, and picking also weighs hit areas and mouse
 * flags. All read the same bottom-to-top list, which picking walks backwards so that the top-most
 * child answers first.
 */
#include "runtime/DisplayObjectContainer.h"

#include <algorithm>

namespace rt {

// Null marks an object that cannot hold children. Otherwise the pointer refers to a member of the
// container and lasts only as long as it does.
ChildList<DisplayObject, DisplayObjectContainer>* DisplayObjectContainer::childListOf(DisplayObject& object) {
    auto* container = dynamic_cast<DisplayObjectContainer*>(&object);
    return container ? &container->children_ : nullptr;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    return children_.add(std::move(child));
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child,
                                                                  int index) {
    return children_.addAt(std::move(child), index);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child) {
    return children_.remove(child);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    return children_.removeAt(index);
}

void DisplayObjectContainer::removeChildren(int begin, int end) {
    children_.removeRange(begin, end);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    return children_.at(index);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const {
    return children_.byName(name);
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    return children_.indexOf(child);
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    children_.setIndex(child, index);
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    children_.swap(a, b);
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    return children_.contains(object);
}

std::optional<Rectangle> DisplayObjectContainer::subtreeBounds(const Matrix& toTarget) const {
    std::optional<Rectangle> bounds = DisplayObject::subtreeBounds(toTarget);
    for (const auto& child : children_.items()) {
        // The child's matrix applies before `toTarget`: a child at x 10 in a container that
        // `toTarget` moves by 100 lands at 110. Children without content give nullopt and are left
        // out, so they don't stretch the union to their origin.
        if (auto childBounds = child->subtreeBounds(child->matrix().concatenated(toTarget)))
            bounds = bounds ? bounds->enclose(*childBounds) : *childBounds;
    }
    return bounds;
}

// The container's own visibility is not tested, so a hidden container serving as a hit area still
// answers.
bool DisplayObjectContainer::hitTestSubtree(const Point& global) const {
    // A point outside the mask rules out the children too, so this comes before any content test.
    if (!passesMask(global))
        return false;
    if (hitTestContent(globalToLocal(global), true))
        return true;
    const auto& items = children_.items();
    return std::any_of(items.begin(), items.end(), [&](const auto& child) {
        return child->visible() && !child->isMask() && child->hitTestSubtree(global);
    });
}

// Top-most child first. A drawn, non-interactive child (shape, bitmap) blocks what lies beneath
// and makes this container the candidate; an interactive child that is hit but not
// mouse-enabled lets presses through to lower siblings, and only when nothing beneath takes
// them does this container become the candidate. With a hit area, only interactive children
// that take the press themselves count beside the hit area.
PickResult DisplayObjectContainer::pick(const Point& global) {
    if (!visible() || isMask() || !passesMask(global))
        return {};
    // With the mouse disabled, a hit here is still reported, but with no target, which leaves the
    // press to an ancestor.
    const PickResult self = mouseEnabled() ? PickResult{PickResult::Kind::Hit, this}
                                           : PickResult{PickResult::Kind::Propagate, nullptr};
    const DisplayObject* area = hitArea().get();
    bool deferred = false;
    const auto& items = children_.items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        DisplayObject& child = **it;
        // The hit area is judged once, after the loop, so as a child it must not also take or
        // block the press.
        if (&child == area)
            continue;
        const PickResult result = child.pick(global);
        if (result.kind == PickResult::Kind::Miss)
            continue;
        if (area) {
            if (mouseChildren_ && result.kind == PickResult::Kind::Hit)
                return result;
            continue;
        }
        // A child that was hit ends the search here even when this container is disabled; `self`
        // is then Propagate.
        if (!mouseChildren_ || !child.isInteractive())
            return self;
        if (result.kind == PickResult::Kind::Hit)
            return result;
        // Only an interactive child's Propagate gets here. A disabled panel above a button thus
        // lets the button win, and the press falls to this container if there is no such button.
        deferred = true;
    }
    // The hit area is tested with the global point because it has its own place on the tree; own
    // content needs local coordinates.
    const bool ownHit = area ? area->hitTestSubtree(global) : hitTestContent(globalToLocal(global), true);
    if (ownHit || deferred)
        return self;
    return {};
}

} // namespace rt
