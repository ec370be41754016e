#include "runtime/DisplayObjectContainer.h"

#include "runtime/Stage.h"

#include <algorithm>
#include <stdexcept>

namespace rt {

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children may outlive us through other owners; they must not keep pointing here.
    for (auto& child : children_) {
        child->parent_ = nullptr;
        if (child->stage_)
            setStageOfSubtree(*child, nullptr);
    }
}

void DisplayObjectContainer::collect(const std::shared_ptr<DisplayObject>& object, StageSnapshot& out) {
    out.emplace_back(object, object->stageGeneration_);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(object.get())) {
        for (const auto& child : container->children_)
            collect(child, out);
    }
}

void DisplayObjectContainer::deliver(const StageSnapshot& snapshot, const char* type) {
    for (const auto& [object, generation] : snapshot) {
        if (object->stageGeneration_ == generation)
            object->dispatchEvent(Event(type));
    }
}

void DisplayObjectContainer::setStageOfSubtree(DisplayObject& object, Stage* stage) {
    if (object.stage_ != stage) {
        object.stage_ = stage;
        ++object.stageGeneration_;
    }
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        for (const auto& child : container->children_)
            setStageOfSubtree(*child, stage);
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    const int top = child && child->parent_ == this ? numChildren() - 1 : numChildren();
    return addChildAt(std::move(child), top);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child,
                                                                  int index) {
    if (!child)
        throw std::invalid_argument("addChild: null child");
    if (child.get() == this)
        throw std::invalid_argument("addChild: a container cannot hold itself");
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(child.get());
        container && container->contains(this))
        throw std::invalid_argument("addChild: a container cannot hold its own ancestor");

    if (child->parent_ == this) {
        if (index < 0 || index > numChildren())
            throw std::out_of_range("addChildAt: index out of range");
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return child;
    }
    if (index < 0 || index > numChildren())
        throw std::out_of_range("addChildAt: index out of range");

    if (child->parent_)
        child->parent_->removeChild(child.get());
    // A removal listener may have parked the child elsewhere, or the child was mid-removal there.
    if (child->parent_)
        child->parent_->detachChild(child.get());

    // Listeners of the removal may have changed our own list.
    index = std::min(index, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;

    StageSnapshot snapshot;
    if (stage_) {
        setStageOfSubtree(*child, stage_);
        collect(child, snapshot);
    }
    child->dispatchEvent(Event(Event::ADDED, true));
    deliver(snapshot, Event::ADDED_TO_STAGE);
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child) {
    const int index = getChildIndex(child);
    if (index < 0)
        return nullptr;
    return removeChildAt(index);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren())
        throw std::out_of_range("removeChildAt: index out of range");
    std::shared_ptr<DisplayObject> child = children_[std::size_t(index)];
    // A listener of the removal events removing the child again: the outer removal finishes it.
    if (child->detaching_)
        return child;

    child->detaching_ = true;
    StageSnapshot snapshot;
    if (stage_)
        collect(child, snapshot);
    child->dispatchEvent(Event(Event::REMOVED, true));
    deliver(snapshot, Event::REMOVED_FROM_STAGE);
    child->detaching_ = false;

    detachChild(child.get());
    return child;
}

bool DisplayObjectContainer::detachChild(const DisplayObject* child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end())
        return false;
    std::shared_ptr<DisplayObject> held = std::move(*it);
    children_.erase(it);
    held->parent_ = nullptr;
    setStageOfSubtree(*held, nullptr);
    return true;
}

void DisplayObjectContainer::removeChildren(int begin, int end) {
    if (children_.empty() && begin == 0 && end < 0)
        return;
    if (end < 0)
        end = numChildren() - 1;
    if (begin < 0 || end >= numChildren() || begin > end)
        throw std::out_of_range("removeChildren: range out of bounds");
    for (int i = end; i >= begin; --i) {
        if (i < numChildren())
            removeChildAt(i);
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren())
        return nullptr;
    return children_[std::size_t(index)];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name() == name)
            return child;
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child)
            return int(i);
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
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

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    const int ia = getChildIndex(a);
    const int ib = getChildIndex(b);
    if (ia < 0 || ib < 0)
        throw std::invalid_argument("swapChildren: not a child");
    std::swap(children_[std::size_t(ia)], children_[std::size_t(ib)]);
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o; o = o->parent_) {
        if (o == this)
            return true;
    }
    return false;
}

std::optional<Rectangle> DisplayObjectContainer::subtreeBounds(const Matrix& toTarget) const {
    std::optional<Rectangle> bounds = DisplayObject::subtreeBounds(toTarget);
    for (const auto& child : children_) {
        auto childBounds = child->subtreeBounds(child->matrix().concatenated(toTarget));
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

bool DisplayObjectContainer::hitTestSubtree(const Point& global) const {
    if (!passesMask(global))
        return false;
    if (hitTestContent(globalToLocal(global), true))
        return true;
    return std::any_of(children_.begin(), children_.end(), [&](const auto& child) {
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
    const PickResult self = mouseEnabled() ? PickResult{PickResult::Kind::Hit, this}
                                           : PickResult{PickResult::Kind::Propagate, nullptr};
    const DisplayObject* area = hitArea().get();
    bool deferred = false;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        DisplayObject& child = **it;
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
        if (!mouseChildren_ || !child.isInteractive())
            return self;
        if (result.kind == PickResult::Kind::Hit)
            return result;
        deferred = true;
    }
    const bool ownHit = area ? area->hitTestSubtree(global) : hitTestContent(globalToLocal(global), true);
    if (ownHit || deferred)
        return self;
    return {};
}

} // namespace rt
