/*
 * Gives a display object an ordered list of children. List changes are handed to children_, which
 * can get at another sprite's list through childListOf. Touch tests, bounds and coverage recurse
 * through the children, converting between parent and child coordinates at each level: points go
 * down through inverted matrices, bounds come up through concatenated ones.
 */
#include "runtime/gpu/GpuSprite.h"

#include <algorithm>

namespace rt::gpu {

namespace {

auto disposedWhen(bool dispose) {
    return [dispose](GpuDisplayObject& child) {
        if (dispose)
            child.dispose();
    };
}

} // namespace

// Null for an object that is not a sprite; asSprite_ is set by the sprite constructor, which
// spares a dynamic_cast.
rt::ChildList<GpuDisplayObject, GpuSprite>* GpuSprite::childListOf(GpuDisplayObject& object) {
    return object.asSprite_ ? &object.asSprite_->children_ : nullptr;
}

std::shared_ptr<GpuDisplayObject> GpuSprite::addChild(std::shared_ptr<GpuDisplayObject> child) {
    return children_.add(std::move(child));
}

std::shared_ptr<GpuDisplayObject> GpuSprite::addChildAt(std::shared_ptr<GpuDisplayObject> child, int index) {
    return children_.addAt(std::move(child), index);
}

std::shared_ptr<GpuDisplayObject> GpuSprite::removeChild(const GpuDisplayObject* child, bool dispose) {
    return children_.remove(child, disposedWhen(dispose));
}

std::shared_ptr<GpuDisplayObject> GpuSprite::removeChildAt(int index, bool dispose) {
    return children_.removeAt(index, disposedWhen(dispose));
}

void GpuSprite::removeChildren(int begin, int end, bool dispose) {
    children_.removeRange(begin, end, disposedWhen(dispose));
}

std::shared_ptr<GpuDisplayObject> GpuSprite::getChildAt(int index) const {
    return children_.at(index);
}

std::shared_ptr<GpuDisplayObject> GpuSprite::getChildByName(std::string_view name) const {
    return children_.byName(name);
}

int GpuSprite::getChildIndex(const GpuDisplayObject* child) const {
    return children_.indexOf(child);
}

void GpuSprite::setChildIndex(const GpuDisplayObject* child, int index) {
    children_.setIndex(child, index);
}

void GpuSprite::swapChildren(const GpuDisplayObject* a, const GpuDisplayObject* b) {
    children_.swap(a, b);
}

bool GpuSprite::contains(const GpuDisplayObject* object) const {
    return children_.contains(object);
}

// Returns a hit found in a child, never the sprite itself: a point over empty space between
// children gives null. For a child moved to x 30, x 50 here is tested as 20.
GpuDisplayObject* GpuSprite::hitTest(const Point& local) {
    if (!visible() || !touchable() || !onFrame() || !passesMask(local))
        return nullptr;
    // Top-most first; a listener never runs here, so the list cannot change under us.
    const auto& items = children_.items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        GpuDisplayObject& child = **it;
        // A mask only shapes another object, so the point passes through to what lies beneath.
        if (child.isMask())
            continue;
        if (auto* hit = child.hitTest(child.transformationMatrix().inverted().transformPoint(local)))
            return hit;
    }
    return nullptr;
}

void GpuSprite::dispose() {
    if (isDisposed())
        return;
    GpuDisplayObject::dispose();
    // A child's dispose may run code that changes the list.
    const auto children = children_.items();
    // The copied pointers keep each child alive until the loop ends, even if it is removed
    // meanwhile.
    for (const auto& child : children)
        child->dispose();
}

// Hidden children and masks still count; children off their frame do not. The result stays empty
// when nothing has bounds, so no false rectangle at the origin is merged in.
std::optional<Rectangle> GpuSprite::subtreeBounds(const Matrix& toTarget) const {
    std::optional<Rectangle> bounds = GpuDisplayObject::subtreeBounds(toTarget);
    for (const auto& child : children_.items()) {
        if (!child->onFrame())
            continue;
        if (auto childBounds = child->subtreeBounds(child->transformationMatrix().concatenated(toTarget)))
            bounds = bounds ? bounds->enclose(*childBounds) : *childBounds;
    }
    return bounds;
}

// Tests geometry alone: visibility, touchability and masks are not asked here, unlike in hitTest.
bool GpuSprite::coversPoint(const Point& local) const {
    if (GpuDisplayObject::coversPoint(local))
        return true;
    const auto& items = children_.items();
    return std::any_of(items.begin(), items.end(), [&](const auto& child) {
        return child->onFrame() &&
               child->coversPoint(child->transformationMatrix().inverted().transformPoint(local));
    });
}

} // namespace rt::gpu
