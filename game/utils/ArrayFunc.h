#pragma once

#include "runtime/Random.h"
#include "runtime/Runtime.h"

#include <cstddef>
#include <vector>

namespace game {

/// Array helpers.
class ArrayFunc final {
public:
    ArrayFunc() = delete;

    /// A new array with the elements of `a` in random order; `a` is unchanged. Each step takes
    /// a uniformly chosen element out of what is left (floor of a draw in [0, 1) × count left).
    template <class T> static std::vector<T> shuffle(const std::vector<T>& a, rt::Random& random) {
        std::vector<T> left = a;
        std::vector<T> result;
        result.reserve(a.size());
        while (!left.empty()) {
            const auto i = static_cast<std::size_t>(random.below(left.size()));
            result.push_back(std::move(left[i]));
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return result;
    }

    /// As above, drawing from the installed runtime's random source.
    template <class T> static std::vector<T> shuffle(const std::vector<T>& a) {
        return shuffle(a, rt::Runtime::current().random());
    }
};

} // namespace game
