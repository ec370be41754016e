#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace game {

/// The one-time questions that reward the player as the lemons held pass 10, 100 … ten
/// million, and the spacing of at least SPACING_MS of server time between two of them.
/// Only the table and the two tests live here; the play logic opens the dialogs and pays.
class MilestonePrompts final {
public:
    MilestonePrompts() = delete;

    enum class Reward { LemonBonus, FallingLemons, OneKey };

    struct Row {
        int mark;
        double need;
        const char* textKey;
        Reward reward;
    };

    static constexpr double SPACING_MS = 10000;
    static constexpr int FALLING_LEMONS = 5;
    static constexpr double HELP_DESK_NEED = 1234;
    static constexpr const char* HELP_DESK_TEXT = "helpdesk";
    /// The row whose "no" leads to the help-desk question and whose "yes" asks for a rating.
    static constexpr std::size_t RATING_ROW = 1;

    static const std::array<Row, 7>& rows();

    /// The first row, in table order, whose need the lemons meet and whose mark is still open
    /// (`isEnable(mark)` true); none when every such row is done or out of reach.
    static std::optional<std::size_t> candidate(double gold, const std::function<bool(int)>& isEnable);

    /// The spacing test on the stored time of the last prompt `stored` (0: none yet) and the
    /// server time `now`. `store` is the value to store and save, when one changes.
    struct Spacing {
        bool passes = false;
        std::optional<double> store;
    };
    static Spacing checkSpacing(double stored, double now);
};

} // namespace game
