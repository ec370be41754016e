/*
 * Passes on the runtime, virtual clock, data folder and time stepping of one TestRuntime member,
 * so that each derived test starts with a fresh runtime of its own.
 */
#pragma once

#include "tests/runtime/TempFolder.h"
#include "tests/runtime/TestRuntime.h"

#include <gtest/gtest.h>

namespace rt::testing {

/// GoogleTest fixture around TestRuntime.
class RuntimeFixture : public ::testing::Test {
protected:
    Runtime& runtime() { return test_.runtime(); }
    VirtualClock& clock() { return test_.clock(); }
    const std::filesystem::path& dataFolder() const { return test_.dataFolder(); }
    void advance(std::chrono::milliseconds span) { test_.advance(span); }

private:
    TestRuntime test_;
};

} // namespace rt::testing
