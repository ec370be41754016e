/*
 * Measures run time as a steady_clock difference, so a change of the system date cannot move it,
 * while device time follows such changes.
 */
#include "runtime/SystemClock.h"

namespace rt {

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

std::chrono::milliseconds SystemClock::runTime() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
}

std::chrono::milliseconds SystemClock::deviceTime() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
}

} // namespace rt
