// Saves are written by the registry's writer thread. What the frame hands over must land in
// order, deactivation and exit must wait for it, and a process killed in the middle of a
// stream of saves must leave every store readable with every acknowledged write in it.

#include "runtime/LocalStore.h"
#include "runtime/Stage.h"
#include "runtime/StoreRegistry.h"
#include "tests/runtime/RuntimeFixture.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using rt::StoreRegistry;

std::optional<nlohmann::json> readStore(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

/// A write large enough to take a while, so that a wait that does not wait shows.
std::string ballast() {
    return std::string(4u << 20, 'x');
}

class StoreWriterTest : public rt::testing::RuntimeFixture {};

TEST_F(StoreWriterTest, DeactivationAndExitWaitForWhatWasHandedOver) {
    // Deactivation: a listener saves, and the save is on disk when the stage's call returns.
    auto stage = std::make_shared<rt::Stage>(10, 10);
    auto& store = runtime().stores().open("save");
    stage->addEventListener(rt::Event::DEACTIVATE, [&store](rt::Event&) {
        store.data()["ballast"] = ballast();
        store.data()["gold"] = 5;
        EXPECT_TRUE(store.flush());
    });
    stage->deactivate();
    const auto deactivated = readStore(store.file());
    ASSERT_TRUE(deactivated && deactivated->is_object());
    EXPECT_EQ((*deactivated)["gold"], 5);

    // Exit: the registry goes only once its writes are on disk.
    rt::testing::TempFolder own;
    fs::path file;
    {
        StoreRegistry stores(own.path());
        auto& last = stores.open("save");
        for (int i = 1; i <= 3; ++i) {
            last.data()["ballast"] = ballast();
            last.data()["gold"] = i;
            EXPECT_TRUE(last.flush());
        }
        file = last.file();
    }
    const auto exited = readStore(file);
    ASSERT_TRUE(exited && exited->is_object());
    EXPECT_EQ((*exited)["gold"], 3);
}

TEST_F(StoreWriterTest, WritesLandInTheOrderTheyWereHandedOver) {
    // The same store written again and again, cleared and written: only the last state shows,
    // and the counter of writes on disk follows the flushes one by one.
    auto& stores = runtime().stores();
    auto& a = stores.open("a");
    auto& b = stores.open("b");
    for (int i = 1; i <= 20; ++i) {
        a.data()["n"] = i;
        EXPECT_TRUE(a.flush());
        if (i == 10)
            a.clear();
        b.data()["n"] = i;
        EXPECT_TRUE(b.flush());
    }
    ASSERT_TRUE(stores.waitUntilWritten());
    EXPECT_EQ(a.written(), 20u);
    EXPECT_EQ(b.written(), 20u);
    EXPECT_EQ((*readStore(a.file()))["n"], 20);
    EXPECT_EQ((*readStore(b.file()))["n"], 20);
    a.clear();
    ASSERT_TRUE(stores.waitUntilWritten());
    EXPECT_FALSE(fs::exists(a.file()));
}

// The child saves three stores in turn, as fast as it can, and reports each write the writer
// has put on disk; the parent kills it once enough have been reported.
[[noreturn]] void saveUntilKilled(const fs::path& folder, int report) {
    StoreRegistry stores(folder);
    rt::LocalStore* opened[3] = {&stores.open("s0"), &stores.open("s1"), &stores.open("s2")};
    std::vector<int> valueOfFlush[3];
    std::uint64_t reported[3] = {0, 0, 0};
    for (int i = 0;; ++i) {
        rt::LocalStore& store = *opened[i % 3];
        // Sizes that vary, so that a torn write would show as broken JSON.
        store.data()["pad"] = std::string(std::size_t(i % 7) * 5000, char('a' + i % 26));
        store.data()["n"] = i;
        store.flush();
        valueOfFlush[i % 3].push_back(i);
        for (int k = 0; k < 3; ++k) {
            const std::uint64_t written = opened[k]->written();
            if (written != reported[k]) {
                reported[k] = written;
                const std::string line =
                    std::to_string(k) + " " + std::to_string(valueOfFlush[k][written - 1]) + "\n";
                if (::write(report, line.data(), line.size()) < 0)
                    ::_exit(1);
            }
        }
    }
}

TEST(StoreCrashTest, AProcessKilledDuringSavesLosesNoAcknowledgedWrite) {
    for (int round = 0; round < 3; ++round) {
        rt::testing::TempFolder folder;
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            saveUntilKilled(folder.path(), pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        // Read acknowledgements until enough have come (a different number each round), then
        // kill the child wherever it is.
        std::map<int, int> acked;
        FILE* in = ::fdopen(pipeEnds[0], "r");
        int store = 0, value = 0, count = 0;
        while (count < 30 + round * 20 && std::fscanf(in, "%d %d", &store, &value) == 2) {
            acked[store] = value;
            ++count;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::fclose(in);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        ASSERT_EQ(acked.size(), 3u) << "round " << round;

        int newest = -1;
        std::map<int, int> onDisk;
        for (int k = 0; k < 3; ++k) {
            const auto data = readStore(folder.path() / StoreRegistry::fileNameFor("s" + std::to_string(k)));
            ASSERT_TRUE(data && data->is_object() && data->contains("n"))
                << "round " << round << " store " << k;
            onDisk[k] = (*data)["n"].get<int>();
            EXPECT_GE(onDisk[k], acked[k]) << "an acknowledged write was lost, round " << round;
            newest = std::max(newest, onDisk[k]);
        }
        // In order: once the newest write landed, so did every earlier one.
        for (int k = 0; k < 3; ++k) {
            const int expected = newest - ((newest - k) % 3 + 3) % 3;
            EXPECT_EQ(onDisk[k], expected) << "round " << round << " store " << k;
        }
        // And the stores open as they are on disk, with nothing kept aside.
        StoreRegistry reopened(folder.path());
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(reopened.open("s" + std::to_string(k)).data()["n"], onDisk[k]);
        for (const auto& entry : fs::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path().filename().string().find(".unreadable"), std::string::npos);
    }
}

} // namespace
