/*
 * Takes a container's numbered children once, at construction, either by looking up each expected
 * name or by scanning the children and sorting the matches by number.
 */
#include "game/utils/ContinualObject.h"

#include "runtime/DisplayObjectContainer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

namespace game {

ContinualObject::ContinualObject(const rt::DisplayObjectContainer& container, std::string prefix,
                                 std::size_t count)
    : prefixLength_(prefix.size()) {
    if (count > 0) {
        items_.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            items_.push_back(container.getChildByName(prefix + std::to_string(i)));
        return;
    }
    std::vector<std::pair<std::uint64_t, std::shared_ptr<rt::DisplayObject>>> numbered;
    for (const auto& child : container.children()) {
        const std::string& name = child->name();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        std::uint64_t n = 0;
        const auto [end, ec] = std::from_chars(first, last, n);
        // The whole remainder must be a number: with prefix "img", "img12" gives 12, while "img1b"
        // stops at the b and is skipped, as is a number too big for 64 bits.
        if (ec == std::errc{} && end == last)
            numbered.emplace_back(n, child);
    }
    // Compares values, not text, so 2 precedes 10; "img1" and "img01" tie and keep their child
    // order.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    items_.reserve(numbered.size());
    for (auto& entry : numbered)
        items_.push_back(std::move(entry.second));
}

} // namespace game
