#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
} // namespace rt

namespace game {

/// A container's numbered children (named prefix + 0, 1, 2 …) as a list, such as the eight
/// choice pictures "img0" … "img7" of the customisation window.
///
/// The list shares ownership of the children it holds; it is a snapshot taken when built and
/// does not follow later changes of the container.
class ContinualObject final {
public:
    /// With `count` above 0: the children prefix + "0" … prefix + (count − 1) in that order,
    /// whatever their display order; a missing name leaves an empty entry. With `count` 0: every
    /// child named the prefix followed by a number, in ascending order of that number.
    ContinualObject(const rt::DisplayObjectContainer& container, std::string prefix, std::size_t count = 0);

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    /// Null for a missing name; out of range is a programming error (checked).
    const std::shared_ptr<rt::DisplayObject>& at(std::size_t i) const { return items_.at(i); }
    const std::shared_ptr<rt::DisplayObject>& operator[](std::size_t i) const { return items_.at(i); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    /// The length of the name prefix the list was built with.
    std::size_t prefixLength() const { return prefixLength_; }

private:
    std::vector<std::shared_ptr<rt::DisplayObject>> items_;
    std::size_t prefixLength_;
};

} // namespace game
