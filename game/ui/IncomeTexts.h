#pragma once

#include "runtime/ListenerHandle.h"

namespace rt {
class Event;
}

namespace game {

/// The main stage's three income texts (`tf_ball_value`, `tf_sec_value`, `tf_quality_value`):
/// each shows its family's total once the family has its first level and is hidden before. It
/// listens to the upgrade economy's CHANGE_INCOME and leaves the texts alone while the progress
/// stage is 0. One per run, made at start-up after the upgrade levels.
class IncomeTexts final {
public:
    IncomeTexts();

    /// Writes the three texts from the current totals.
    void update();

private:
    void onIncomeChange(rt::Event& e);

    rt::ListenerHandle incomeChange_;
};

} // namespace game
