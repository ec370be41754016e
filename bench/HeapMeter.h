#pragma once

#include <cstddef>

namespace bench {

/// The benchmark program's heap as malloc hands it out: every allocation of the process goes
/// through it (the program replaces malloc and friends, forwarding to glibc), so that a
/// benchmark can report the largest amount held at once during a piece of work.
class HeapMeter final {
public:
    /// Starts a new peak from what is held now.
    static void resetPeak();
    /// Bytes held now and at most since the last reset.
    static std::size_t held();
    static std::size_t peak();
};

} // namespace bench
