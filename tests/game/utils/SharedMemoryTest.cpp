/*
 * Checks that named stores keep JSON data between runs. A run is modelled by a Runtime object on a
 * temporary folder: destroying it and building another on the same folder is a restart. Changes
 * made through load() live in memory, and save() merges its keys into them and writes the result.
 */
#include "game/utils/SharedMemory.h"

#include "runtime/Runtime.h"
#include "tests/runtime/TestRuntime.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using game::SharedMemory;

TEST(SharedMemoryTest, SaveMergesKeysAndReachesTheNextRun) {
    rt::testing::TempFolder folder;
    {
        rt::Runtime runtime(rt::testing::TestRuntime::defaults(folder.path()));
        SharedMemory memory("velloran.utils.FirebaseManager");
        // load() returns the live object, so this assignment reaches the disk with the next save,
        // although that call names only "other".
        memory.load()["list"] = nlohmann::json::array({nullptr, nullptr, nullptr, true});
        EXPECT_TRUE(memory.save({{"other", 5}}));
        EXPECT_TRUE(memory.save({{"other", 6}}));
        EXPECT_TRUE(memory.save(nlohmann::json::array({1, 2}))) << "nothing to copy, still written";
    }
    rt::Runtime runtime(rt::testing::TestRuntime::defaults(folder.path()));
    SharedMemory memory("velloran.utils.FirebaseManager");
    EXPECT_EQ(memory.load()["list"][3], true);
    EXPECT_EQ(memory.load()["other"], 6);
}

TEST(SharedMemoryTest, LiveChangesWaitForTheNextSaveAndStoresAreSeparate) {
    rt::testing::TempFolder folder;
    {
        rt::Runtime runtime(rt::testing::TestRuntime::defaults(folder.path()));
        SharedMemory boost("AD2xManager");
        SharedMemory other("other");
        boost.load()["endtime_ad2x"] = 1234.0;
        // A second SharedMemory of the same name sees the unsaved value, so the live data belongs
        // to the name and not to the instance.
        EXPECT_EQ(SharedMemory("AD2xManager").load()["endtime_ad2x"], 1234.0) << "the same live object";
        EXPECT_FALSE(other.load().contains("endtime_ad2x"));
    }
    rt::Runtime runtime(rt::testing::TestRuntime::defaults(folder.path()));
    EXPECT_FALSE(SharedMemory("AD2xManager").load().contains("endtime_ad2x")) << "never saved";
}

TEST(SharedMemoryTest, AKeptObjectFollowsTheRuntimeInstalledNow) {
    rt::testing::TempFolder first, second;
    auto runtime = std::make_unique<rt::Runtime>(rt::testing::TestRuntime::defaults(first.path()));
    SharedMemory memory("kept");
    memory.save({{"run", 1}});
    // The old runtime is destroyed before its successor is built. The kept object must then read
    // the second folder, where "run" was never stored.
    runtime.reset();
    runtime = std::make_unique<rt::Runtime>(rt::testing::TestRuntime::defaults(second.path()));
    EXPECT_FALSE(memory.load().contains("run"));
}

} // namespace
