/*
 * Picks the next milestone question from a fixed table and tests whether enough time has passed to
 * ask it. Neither test changes anything itself: marks are read through the callback, and a new
 * prompt time is returned in `store` for the caller to keep.
 */
#include "game/framework/MilestonePrompts.h"

#include "game/MarkFlag.h"

namespace game {

const std::array<MilestonePrompts::Row, 7>& MilestonePrompts::rows() {
    static const std::array<Row, 7> table{{
        {MarkFlag::ASK_10, 10, "PopAsk-msg1", Reward::LemonBonus},
        {MarkFlag::ASK_100, 100, "PopAsk-msg2", Reward::LemonBonus},
        {MarkFlag::ASK_1000, 1000, "PopAsk-msg3", Reward::FallingLemons},
        {MarkFlag::ASK_10000, 10000, "PopAsk-msg4", Reward::FallingLemons},
        {MarkFlag::ASK_100000, 100000, "PopAsk-msg5", Reward::LemonBonus},
        {MarkFlag::ASK_1000000, 1000000, "PopAsk-msg7", Reward::LemonBonus},
        {MarkFlag::ASK_10000000, 10000000, "PopAsk-msg8", Reward::OneKey},
    }};
    return table;
}

std::optional<std::size_t> MilestonePrompts::candidate(double gold,
                                                       const std::function<bool(int)>& isEnable) {
    const auto& table = rows();
    // Needs ascend, so the lowest open milestone wins: 1500 lemons with marks 10 and 100 closed
    // give index 2.
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (gold >= table[i].need && isEnable(table[i].mark))
            return i;
    }
    return std::nullopt;
}

MilestonePrompts::Spacing MilestonePrompts::checkSpacing(double stored, double now) {
    // A clock set back would hold every prompt until it caught up: start the wait again from now.
    if (stored > now + SPACING_MS)
        return {false, now - SPACING_MS};
    // The gap must exceed the spacing: stored 5000 fails at 15000 and passes at 15001.
    if (stored == 0 || now - stored > SPACING_MS)
        return {true, now};
    return {false, std::nullopt};
}

} // namespace game
