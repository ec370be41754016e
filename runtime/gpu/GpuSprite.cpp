#include "runtime/gpu/GpuSprite.h"

#include "runtime/Event.h"
#include "runtime/gpu/GpuStage.h"

#include <algorithm>
#include <stdexcept>

namespace rt::gpu {

GpuSprite::~GpuSprite() {
    // Children may outlive us through other owners; they must not keep pointing here.
    for (auto& child : children_) {
        child->parent_ = nullptr;
        if (child->stage_)
            setStageOfSubtree(*child, nullptr);
    }
}

void GpuSprite::collect(const std::shared_ptr<GpuDisplayObject>& object, Snapshot& out) {
    out.emplace_back(object, object->stageGeneration_);
    if (auto* sprite = object->asSprite_) {
        for (const auto& child : sprite->children_)
            collect(child, out);
    }
}

void GpuSprite::deliver(const Snapshot& snapshot, const char* type) {
    for (const auto& [object, generation] : snapshot) {
        if (object->stageGeneration_ == generation)
            object->dispatchEvent(rt::Event(type));
    }
}

void GpuSprite::setStageOfSubtree(GpuDisplayObject& object, GpuStage* stage) {
    if (object.stage_ != stage) {
        object.stage_ = stage;
        ++object.stageGeneration_;
    }
    if (auto* sprite = object.asSprite_) {
        for (const auto& child : sprite->children_)
            setStageOfSubtree(*child, stage);
    }
}

std::shared_ptr<GpuDisplayObject> GpuSprite::addChild(std::shared_ptr<GpuDisplayObject> child) {
    const int top = child && child->parent_ == this ? numChildren() - 1 : numChildren();
    return addChildAt(std::move(child), top);
}

std::shared_ptr<GpuDisplayObject> GpuSprite::addChildAt(std::shared_ptr<GpuDisplayObject> child, int index) {
    if (!child)
        throw std::invalid_argument("addChild: null child");
    if (child.get() == this)
        throw std::invalid_argument("addChild: a sprite cannot hold itself");
    if (auto* sprite = child->asSprite_; sprite && sprite->contains(this))
        throw std::invalid_argument("addChild: a sprite cannot hold its own ancestor");
    if (index < 0 || index > numChildren())
        throw std::out_of_range("addChildAt: index out of range");

    if (child->parent_ == this) {
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return child;
    }
    if (child->parent_)
        child->parent_->removeChild(child.get());
    // A removal listener may have parked the child elsewhere, or the child was mid-removal there.
    if (child->parent_)
        child->parent_->detachChild(child.get());

    // Listeners of the removal may have changed our own list.
    index = std::min(index, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;

    Snapshot snapshot;
    if (stage_) {
        setStageOfSubtree(*child, stage_);
        collect(child, snapshot);
    }
    child->dispatchEvent(rt::Event(rt::Event::ADDED, true));
    deliver(snapshot, rt::Event::ADDED_TO_STAGE);
    return child;
}

std::shared_ptr<GpuDisplayObject> GpuSprite::removeChild(const GpuDisplayObject* child, bool dispose) {
    const int index = getChildIndex(child);
    if (index < 0)
        return nullptr;
    return removeChildAt(index, dispose);
}

std::shared_ptr<GpuDisplayObject> GpuSprite::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren())
        throw std::out_of_range("removeChildAt: index out of range");
    std::shared_ptr<GpuDisplayObject> child = children_[std::size_t(index)];
    // A listener of the removal events removing the child again: the outer removal finishes it.
    if (child->detaching_)
        return child;

    child->detaching_ = true;
    Snapshot snapshot;
    if (stage_)
        collect(child, snapshot);
    child->dispatchEvent(rt::Event(rt::Event::REMOVED, true));
    deliver(snapshot, rt::Event::REMOVED_FROM_STAGE);
    child->detaching_ = false;

    detachChild(child.get());
    if (dispose)
        child->dispose();
    return child;
}

bool GpuSprite::detachChild(const GpuDisplayObject* child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end())
        return false;
    std::shared_ptr<GpuDisplayObject> held = std::move(*it);
    children_.erase(it);
    held->parent_ = nullptr;
    setStageOfSubtree(*held, nullptr);
    return true;
}

void GpuSprite::removeChildren(int begin, int end, bool dispose) {
    if (children_.empty() && begin == 0 && end < 0)
        return;
    if (end < 0)
        end = numChildren() - 1;
    if (begin < 0 || end >= numChildren() || begin > end)
        throw std::out_of_range("removeChildren: range out of bounds");
    for (int i = end; i >= begin; --i) {
        if (i < numChildren())
            removeChildAt(i, dispose);
    }
}

std::shared_ptr<GpuDisplayObject> GpuSprite::getChildAt(int index) const {
    if (index < 0 || index >= numChildren())
        return nullptr;
    return children_[std::size_t(index)];
}

std::shared_ptr<GpuDisplayObject> GpuSprite::getChildByName(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name() == name)
            return child;
    }
    return nullptr;
}

int GpuSprite::getChildIndex(const GpuDisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child)
            return int(i);
    }
    return -1;
}

void GpuSprite::setChildIndex(const GpuDisplayObject* child, int index) {
    const int current = getChildIndex(child);
    if (current < 0)
        throw std::invalid_argument("setChildIndex: not a child");
    if (index < 0 || index >= numChildren())
        throw std::out_of_range("setChildIndex: index out of range");
    auto first = children_.begin();
    if (index > current)
        std::rotate(first + current, first + current + 1, first + index + 1);
    else if (index < current)
        std::rotate(first + index, first + current, first + current + 1);
}

void GpuSprite::swapChildren(const GpuDisplayObject* a, const GpuDisplayObject* b) {
    const int ia = getChildIndex(a);
    const int ib = getChildIndex(b);
    if (ia < 0 || ib < 0)
        throw std::invalid_argument("swapChildren: not a child");
    std::swap(children_[std::size_t(ia)], children_[std::size_t(ib)]);
}

bool GpuSprite::contains(const GpuDisplayObject* object) const {
    for (const GpuDisplayObject* o = object; o; o = o->parent_) {
        if (o == this)
            return true;
    }
    return false;
}

GpuDisplayObject* GpuSprite::hitTest(const Point& local) {
    if (!visible() || !touchable() || !onFrame() || !passesMask(local))
        return nullptr;
    // Top-most first; a listener never runs here, so the list cannot change under us.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        GpuDisplayObject& child = **it;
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
    const auto children = children_;
    for (const auto& child : children)
        child->dispose();
}

std::optional<Rectangle> GpuSprite::subtreeBounds(const Matrix& toTarget) const {
    std::optional<Rectangle> bounds = GpuDisplayObject::subtreeBounds(toTarget);
    for (const auto& child : children_) {
        if (!child->onFrame())
            continue;
        auto childBounds = child->subtreeBounds(child->transformationMatrix().concatenated(toTarget));
        if (!childBounds)
            continue;
        if (!bounds) {
            bounds = childBounds;
            continue;
        }
        const double l = std::min(bounds->x, childBounds->x);
        const double t = std::min(bounds->y, childBounds->y);
        const double r = std::max(bounds->right(), childBounds->right());
        const double b = std::max(bounds->bottom(), childBounds->bottom());
        bounds = Rectangle{l, t, r - l, b - t};
    }
    return bounds;
}

bool GpuSprite::coversPoint(const Point& local) const {
    if (GpuDisplayObject::coversPoint(local))
        return true;
    return std::any_of(children_.begin(), children_.end(), [&](const auto& child) {
        return child->onFrame() &&
               child->coversPoint(child->transformationMatrix().inverted().transformPoint(local));
    });
}

} // namespace rt::gpu
