#pragma once

#include <cstddef>
#include <memory>

namespace game {

/// One falling, tappable lemon. The falling and the payment come with fever time; until then a
/// lemon is made and counted but not shown.
class FeverRain final {
public:
    /// Makes one falling lemon.
    static std::shared_ptr<FeverRain> create();
    /// How many lemons were made in this run.
    static std::size_t createdCount();
};

} // namespace game
