#pragma once

#include "runtime/Event.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

/// The ordered child list of a display container, bottom (index 0) to top, with the rules that
/// the classic display list and the GPU layer share: adding, removing and reordering, the
/// ADDED / ADDED_TO_STAGE / REMOVED / REMOVED_FROM_STAGE events in their order, and the errors.
/// Each container holds one as a member and documents the rules on its own public methods.
///
/// Ownership: the list owns the children (shared_ptr); a child that leaves it, or outlives it
/// through another owner, has its parent and its subtree's stage cleared.
///
/// `Node` is the tree's base object, `Container` the node type holding a list. Both declare the
/// list a friend: a node keeps `parent_` (Container*), `stage_`, `stageGeneration_` (bumped on
/// every change of stage) and `detaching_` (set while its removal events go out), and
/// `Container::childListOf(Node&)` gives a node's own list, or null when it holds none.
template <class Node, class Container> class ChildList {
public:
    using Child = std::shared_ptr<Node>;
    /// What a removal does with the child once it has left the list: by default nothing.
    struct KeepChild {
        void operator()(Node&) const {}
    };

    /// `owner` holds this list as a member; `kind` names it in error messages ("container").
    ChildList(Container& owner, const char* kind) : owner_(owner), kind_(kind) {}
    ~ChildList() {
        // Children may outlive the owner through other owners; they must not keep pointing here.
        for (auto& child : items_) {
            child->parent_ = nullptr;
            if (child->stage_)
                setStageOfSubtree(*child, nullptr);
        }
    }
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    const std::vector<Child>& items() const { return items_; }
    int size() const { return static_cast<int>(items_.size()); }

    /// On top; a child of this list already moves to the top.
    Child add(Child child) {
        const int top = child && child->parent_ == &owner_ ? size() - 1 : size();
        return addAt(std::move(child), top);
    }

    Child addAt(Child child, int index) {
        if (!child)
            throw std::invalid_argument("addChild: null child");
        if (child.get() == &self())
            throw std::invalid_argument(std::string("addChild: a ") + kind_ + " cannot hold itself");
        if (auto* list = Container::childListOf(*child); list && list->contains(&self()))
            throw std::invalid_argument(std::string("addChild: a ") + kind_ +
                                        " cannot hold its own ancestor");
        if (index < 0 || index > size())
            throw std::out_of_range("addChildAt: index out of range");

        if (child->parent_ == &owner_) {
            setIndex(child.get(), std::min(index, size() - 1));
            return child;
        }
        if (child->parent_)
            child->parent_->removeChild(child.get());
        // A removal listener may have parked the child elsewhere, or the child was mid-removal there.
        if (child->parent_)
            Container::childListOf(*child->parent_)->detach(child.get());

        // Listeners of the removal may have changed our own list.
        index = std::min(index, size());
        items_.insert(items_.begin() + index, child);
        child->parent_ = &owner_;

        Snapshot snapshot;
        if (self().stage_) {
            setStageOfSubtree(*child, self().stage_);
            collect(child, snapshot);
        }
        child->dispatchEvent(Event(Event::ADDED, true));
        deliver(snapshot, Event::ADDED_TO_STAGE);
        return child;
    }

    /// Sends the removal events, then takes the child out and runs `detached(child)`; a listener
    /// removing the same child again meanwhile gets it back at once, and `detached` runs only
    /// for the outer removal.
    template <class Detached = KeepChild> Child removeAt(int index, Detached detached = {}) {
        if (index < 0 || index >= size())
            throw std::out_of_range("removeChildAt: index out of range");
        Child child = items_[std::size_t(index)];
        if (child->detaching_)
            return child;

        child->detaching_ = true;
        Snapshot snapshot;
        if (self().stage_)
            collect(child, snapshot);
        child->dispatchEvent(Event(Event::REMOVED, true));
        deliver(snapshot, Event::REMOVED_FROM_STAGE);
        child->detaching_ = false;

        detach(child.get());
        detached(*child);
        return child;
    }

    /// Null when `child` is not in the list.
    template <class Detached = KeepChild> Child remove(const Node* child, Detached detached = {}) {
        const int index = indexOf(child);
        if (index < 0)
            return nullptr;
        return removeAt(index, detached);
    }

    /// From `end` down to `begin` inclusive (end < 0: the top); removal listeners may shorten
    /// the list meanwhile.
    template <class Detached = KeepChild> void removeRange(int begin, int end, Detached detached = {}) {
        if (items_.empty() && begin == 0 && end < 0)
            return;
        if (end < 0)
            end = size() - 1;
        if (begin < 0 || end >= size() || begin > end)
            throw std::out_of_range("removeChildren: range out of bounds");
        for (int i = end; i >= begin; --i) {
            if (i < size())
                removeAt(i, detached);
        }
    }

    /// Null when out of range.
    Child at(int index) const {
        if (index < 0 || index >= size())
            return nullptr;
        return items_[std::size_t(index)];
    }

    /// The lowest child with that name, or null.
    Child byName(std::string_view name) const {
        for (const auto& child : items_) {
            if (child->name() == name)
                return child;
        }
        return nullptr;
    }

    /// -1 when not a child.
    int indexOf(const Node* child) const {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].get() == child)
                return int(i);
        }
        return -1;
    }

    void setIndex(const Node* child, int index) {
        const int current = indexOf(child);
        if (current < 0)
            throw std::invalid_argument("setChildIndex: not a child");
        if (index < 0 || index >= size())
            throw std::out_of_range("setChildIndex: index out of range");
        auto first = items_.begin();
        if (index > current)
            std::rotate(first + current, first + current + 1, first + index + 1);
        else if (index < current)
            std::rotate(first + index, first + current, first + current + 1);
    }

    void swap(const Node* a, const Node* b) {
        const int ia = indexOf(a);
        const int ib = indexOf(b);
        if (ia < 0 || ib < 0)
            throw std::invalid_argument("swapChildren: not a child");
        std::swap(items_[std::size_t(ia)], items_[std::size_t(ib)]);
    }

    /// True for the owner itself and for any descendant.
    bool contains(const Node* object) const {
        for (const Node* o = object; o; o = o->parent_) {
            if (o == &owner_)
                return true;
        }
        return false;
    }

private:
    using StagePointer = decltype(Node::stage_);
    /// A subtree captured before its stage events go out, with each object's stage generation,
    /// so objects that a listener moves meanwhile are skipped.
    using Snapshot = std::vector<std::pair<Child, std::uint32_t>>;

    Node& self() const { return owner_; }

    static void collect(const Child& object, Snapshot& out) {
        out.emplace_back(object, object->stageGeneration_);
        if (auto* list = Container::childListOf(*object)) {
            for (const auto& child : list->items_)
                collect(child, out);
        }
    }

    static void deliver(const Snapshot& snapshot, const char* type) {
        for (const auto& [object, generation] : snapshot) {
            if (object->stageGeneration_ == generation)
                object->dispatchEvent(Event(type));
        }
    }

    /// Sets the stage of a whole subtree (no events).
    static void setStageOfSubtree(Node& object, StagePointer stage) {
        if (object.stage_ != stage) {
            object.stage_ = stage;
            ++object.stageGeneration_;
        }
        if (auto* list = Container::childListOf(object)) {
            for (const auto& child : list->items_)
                setStageOfSubtree(*child, stage);
        }
    }

    /// Takes `child` out without events; false when it is not in the list.
    bool detach(const Node* child) {
        auto it =
            std::find_if(items_.begin(), items_.end(), [child](const auto& c) { return c.get() == child; });
        if (it == items_.end())
            return false;
        Child held = std::move(*it);
        items_.erase(it);
        held->parent_ = nullptr;
        setStageOfSubtree(*held, nullptr);
        return true;
    }

    Container& owner_;
    const char* kind_;
    std::vector<Child> items_;
};

} // namespace rt
