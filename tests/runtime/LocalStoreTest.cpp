#include "runtime/LocalStore.h"

#include "runtime/Log.h"
#include "runtime/StoreRegistry.h"
#include "tests/runtime/RuntimeFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using rt::StoreRegistry;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class LocalStoreTest : public ::testing::Test {
protected:
    rt::testing::TempFolder folder;
    std::vector<std::string> logged;
    rt::Log::ScopedSink sink{[this](rt::LogLevel, std::string_view line) { logged.emplace_back(line); }};
};

TEST_F(LocalStoreTest, SameStoreForTheSameNameAndDataSurvivesAReopen) {
    {
        StoreRegistry stores(folder.path());
        auto& store = stores.open("test.tessamire.GameData10");
        EXPECT_EQ(&store, &stores.open("test.tessamire.GameData10"));
        EXPECT_TRUE(store.data().is_object());
        store.data()["data"] = {{"gold", 12.5}, {"newMark", {false, true}}, {"firstName", "Momo"}};
        EXPECT_TRUE(store.flush());
    }
    StoreRegistry stores(folder.path());
    const auto& data = stores.open("test.tessamire.GameData10").data();
    EXPECT_EQ(data["data"]["gold"], 12.5);
    EXPECT_EQ(data["data"]["newMark"][1], true);
    EXPECT_EQ(data["data"]["firstName"], "Momo");
    EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string>{"test.tessamire.GameData10.store"}));
}

// A crash between writing the temporary file and renaming it must leave the old store intact.
TEST_F(LocalStoreTest, CrashBeforeTheRenameKeepsTheOldStore) {
    fs::path file;
    {
        StoreRegistry stores(folder.path());
        auto& store = stores.open("save");
        store.data()["gold"] = 1;
        ASSERT_TRUE(store.flush());
        ASSERT_TRUE(stores.waitUntilWritten());
        file = store.file();
        // What a crash mid-flush leaves: a half-written temporary file beside the store.
        writeFile(store.tempFile(), R"({"gold": 2, "tru)");
    }
    StoreRegistry stores(folder.path());
    auto& store = stores.open("save");
    EXPECT_EQ(store.data()["gold"], 1);
    EXPECT_FALSE(fs::exists(store.tempFile()));
    EXPECT_TRUE(logged.empty());
}

struct BadFile {
    const char* what;
    const char* content;
};

TEST_F(LocalStoreTest, UnreadableFileOpensEmptyAndIsKeptAside) {
    const BadFile cases[] = {{"torn JSON", R"({"gold": 1)"}, {"not an object", "[1, 2, 3]"}, {"empty", ""}};
    for (const auto& c : cases) {
        rt::testing::TempFolder own;
        const fs::path file = own.path() / StoreRegistry::fileNameFor("save");
        writeFile(file, c.content);
        StoreRegistry stores(own.path());
        auto& store = stores.open("save");
        EXPECT_TRUE(store.data().is_object() && store.data().empty()) << c.what;
        const auto names = filesIn(own.path());
        ASSERT_EQ(names.size(), 1u) << c.what;
        EXPECT_EQ(names[0].rfind("save.store.unreadable-", 0), 0u) << names[0];
        EXPECT_EQ(readFile(own.path() / names[0]), c.content) << c.what;
        // The store works on: the next flush writes a fresh file and keeps the bad one.
        store.data()["gold"] = 3;
        EXPECT_TRUE(store.flush());
        EXPECT_TRUE(stores.waitUntilWritten());
        EXPECT_EQ(filesIn(own.path()).size(), 2u);
    }
    EXPECT_EQ(logged.size(), std::size(cases));
}

TEST_F(LocalStoreTest, ClearEmptiesAndDeletesTheFile) {
    StoreRegistry stores(folder.path());
    auto& store = stores.open("AD2xManager");
    store.data()["endtime_ad2x"] = 1709294400000.0;
    ASSERT_TRUE(store.flush());
    store.clear();
    EXPECT_TRUE(store.data().empty());
    ASSERT_TRUE(stores.waitUntilWritten());
    EXPECT_FALSE(fs::exists(store.file()));
    StoreRegistry again(folder.path());
    EXPECT_TRUE(again.open("AD2xManager").data().empty());
}

TEST_F(LocalStoreTest, FlushReportsFailure) {
    // A regular file where the folder should be: nothing can be written below it.
    const fs::path blocked = folder.path() / "blocked";
    writeFile(blocked, "x");
    StoreRegistry stores(blocked);
    auto& store = stores.open("save");
    store.data()["gold"] = 1;
    // Handed to the writer, which finds out; from then on the store writes on the spot and
    // its caller hears of the failure.
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(stores.waitUntilWritten());
    EXPECT_TRUE(store.owesWrite());
    EXPECT_FALSE(store.flush());

    StoreRegistry fine(folder.path());
    auto& other = fine.open("other");
    other.data() = 42;
    EXPECT_FALSE(other.flush());
    EXPECT_FALSE(fs::exists(other.file()));
}

TEST_F(LocalStoreTest, InvalidUtf8StillWrites) {
    StoreRegistry stores(folder.path());
    auto& store = stores.open("names");
    store.data()["name"] = std::string("ab\xff");
    store.data()["gold"] = 7;
    ASSERT_TRUE(store.flush());
    ASSERT_TRUE(stores.waitUntilWritten());
    StoreRegistry again(folder.path());
    EXPECT_EQ(again.open("names").data()["gold"], 7);
}

// Store names are arbitrary text; none may reach outside the folder or collide with another.
TEST_F(LocalStoreTest, NamesStayInsideTheFolder) {
    const std::string longA(300, 'a');
    const std::string longB = longA + "b";
    const std::vector<std::string> names = {
        "../escape",
        "..",
        ".",
        "",
        "/etc/passwd",
        "a/b",
        "a\\b",
        "C:evil",
        "name\nnewline",
        "\xec\x9d\xb4\xeb\xa6\x84",
        "velloran.utils.TimeSync",
        ".hidden",
        "%2E",
        longA,
        longB,
        "a.store.tmp",
    };
    std::set<std::string> files;
    {
        StoreRegistry stores(folder.path());
        for (const auto& name : names) {
            const std::string file = StoreRegistry::fileNameFor(name);
            EXPECT_EQ(file.find('/'), std::string::npos) << file;
            EXPECT_NE(file.front(), '.') << file;
            EXPECT_LE(file.size(), 200u);
            files.insert(file);
            auto& store = stores.open(name);
            EXPECT_EQ(store.file().parent_path(), folder.path());
            store.data()["name"] = name.size() < 100 ? name : "long";
            ASSERT_TRUE(store.flush()) << file;
        }
    }
    EXPECT_EQ(files.size(), names.size());
    EXPECT_EQ(filesIn(folder.path()).size(), names.size());
    EXPECT_FALSE(fs::exists(folder.path().parent_path() / "escape.store"));
    EXPECT_EQ(StoreRegistry::fileNameFor("velloran.utils.TimeSync"), "velloran.utils.TimeSync.store");
}

TEST_F(LocalStoreTest, FlushAllWritesEveryOpenStore) {
    StoreRegistry stores(folder.path());
    stores.open("a").data()["v"] = 1;
    stores.open("b").data()["v"] = 2;
    EXPECT_TRUE(stores.flushAll());
    EXPECT_TRUE(stores.waitUntilWritten());
    EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string>{"a.store", "b.store"}));
}

} // namespace
