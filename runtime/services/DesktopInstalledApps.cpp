/*
 * The answer carries a copy of the list taken when the query is made, so a later setInstalled does
 * not alter it.
 */
#include "runtime/services/DesktopInstalledApps.h"

#include "runtime/Scheduler.h"

namespace rt {

void DesktopInstalledApps::query(Answer answer) {
    ++queries_;
    if (auto scheduler = scheduler_.lock())
        scheduler->delay(std::chrono::milliseconds(0),
                         [answer = std::move(answer), packages = installed_] { answer(packages); });
}

} // namespace rt
