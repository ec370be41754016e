/*
 * Exercises named JSON stores against real files in a temporary folder: what survives a reopen,
 * what happens to damaged files, and how failed writes are reported. A StoreRegistry hands out a
 * store by name, the test changes its data in memory, and flush passes that on to be written. As
 * the writing may finish later, a test either calls waitUntilWritten or lets the registry go out
 * of scope before it looks at the folder. Opening a second registry on the same folder then stands
 * for a restart of the program.
 */
#include "runtime/LocalStore.h"

#include "runtime/JsonReader.h"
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

// Binary mode keeps the bytes as they are, which the comparisons with damaged content need. A file
// that cannot be opened also reads as empty text.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole content. The stream closes on return, so a store opened next sees all of the
// bytes.
void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// A store whose one value nests `levels` deep: 120 KB of text at 60,000 levels.
std::string deepStore(std::size_t levels) {
    return R"({"data": )" + std::string(levels, '[') + std::string(levels, ']') + "}";
}

// Sorted because a directory iterator gives no fixed order, and callers compare the result with
// literal lists.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives a test its own folder and collects log lines of every level. The sink is declared after
// the vector it fills, so it is destroyed first and cannot write into a dead vector.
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
    // This registry starts with nothing in memory, so the values must come from the file. No wait
    // was needed, as the end of the first registry completes its writes.
    StoreRegistry stores(folder.path());
    const auto& data = stores.open("test.tessamire.GameData10").data();
    EXPECT_EQ(data["data"]["gold"], 12.5);
    EXPECT_EQ(data["data"]["newMark"][1], true);
    EXPECT_EQ(data["data"]["firstName"], "Momo");
    // One file only: the temporary file is gone, and a first flush has no earlier store to keep as
    // a last good copy.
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
        // The write must be over before the temporary file is planted below, or the writer could
        // still be using that same path.
        ASSERT_TRUE(stores.waitUntilWritten());
        file = store.file();
        // What a crash mid-flush leaves: a half-written temporary file beside the store.
        writeFile(store.tempFile(), R"({"gold": 2, "tru)");
    }
    StoreRegistry stores(folder.path());
    auto& store = stores.open("save");
    // Gold 1 shows that the half-written file was not taken for the store. Opening also removes
    // it, and does so without a log line.
    EXPECT_EQ(store.data()["gold"], 1);
    EXPECT_FALSE(fs::exists(store.tempFile()));
    EXPECT_TRUE(logged.empty());
}

struct BadFile {
    const char* what;
    std::string content;
};

// An unreadable file is moved, not copied or deleted: its name becomes free and its bytes stay
// available. An empty file counts as unreadable too, not as a new store. The oversized case
// exceeds MAX_FILE_BYTES by the 12 characters around its run of x.
TEST_F(LocalStoreTest, UnreadableFileOpensEmptyAndIsKeptAside) {
    const BadFile cases[] = {
        {"torn JSON", R"({"gold": 1)"},
        {"not an object", "[1, 2, 3]"},
        {"empty", ""},
        // Read whole, it would overflow the stack when the store is next written.
        {"nested too deep", deepStore(60'000)},
        {"too large", R"({"gold": ")" + std::string(rt::JsonReader::MAX_FILE_BYTES, 'x') + R"("})"},
    };
    for (const auto& c : cases) {
        // A folder per case keeps the file counts below independent of the cases before.
        rt::testing::TempFolder own;
        const fs::path file = own.path() / StoreRegistry::fileNameFor("save");
        writeFile(file, c.content);
        StoreRegistry stores(own.path());
        auto& store = stores.open("save");
        EXPECT_TRUE(store.data().is_object() && store.data().empty()) << c.what;
        const auto names = filesIn(own.path());
        ASSERT_EQ(names.size(), 1u) << c.what;
        // With a start position of 0, rfind can match only at the front, which makes this a prefix
        // check.
        EXPECT_EQ(names[0].rfind("save.store.unreadable-", 0), 0u) << names[0];
        EXPECT_EQ(readFile(own.path() / names[0]), c.content) << c.what;
        // The store works on: the next flush writes a fresh file and keeps the bad one.
        store.data()["gold"] = 3;
        EXPECT_TRUE(store.flush());
        EXPECT_TRUE(stores.waitUntilWritten());
        // The fresh store and the file kept aside. There is no last good copy, because the bad
        // file had already left the store's name when the flush ran.
        EXPECT_EQ(filesIn(own.path()).size(), 2u);
    }
    // One line per bad file; the flushes that follow must log nothing.
    EXPECT_EQ(logged.size(), std::size(cases));
}

TEST_F(LocalStoreTest, DepthWithinTheLimitStillReads) {
    // The enclosing object is a level of its own, so 511 arrays inside it make exactly the 512
    // allowed.
    writeFile(folder.path() / StoreRegistry::fileNameFor("save"), deepStore(rt::JsonReader::MAX_DEPTH - 1));
    StoreRegistry stores(folder.path());
    auto& store = stores.open("save");
    EXPECT_TRUE(store.data()["data"].is_array());
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(logged.empty());
}

// A link to an endless device must not be read until memory runs out.
TEST_F(LocalStoreTest, StoreThatIsNoRegularFileIsKeptAside) {
    const fs::path file = folder.path() / StoreRegistry::fileNameFor("save");
    fs::create_symlink("/dev/zero", file);
    StoreRegistry stores(folder.path());
    auto& store = stores.open("save");
    EXPECT_TRUE(store.data().empty());
    // symlink_status looks at the entry itself instead of following it, so this says that the link
    // has left the store's name.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
    store.data()["gold"] = 1;
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(stores.waitUntilWritten());
    // The flush has to create a real file here, not write through a link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
}

// Two flushes: the store holds gold 2, its last good copy gold 1.
class LastGoodCopyTest : public LocalStoreTest {
protected:
    // Copies of the store's paths, so they stay usable after the registry of SetUp is gone.
    fs::path file, good;

    void SetUp() override {
        StoreRegistry stores(folder.path());
        auto& store = stores.open("save");
        file = store.file();
        good = store.lastGoodFile();
        // It takes two rounds: the first flush has no earlier store to keep, and the second turns
        // the gold 1 file into the last good copy.
        for (int gold : {1, 2}) {
            store.data()["gold"] = gold;
            store.data()["name"] = "Momo";
            ASSERT_TRUE(store.flush());
        }
        ASSERT_TRUE(stores.waitUntilWritten());
        ASSERT_EQ(readFile(good), R"({"gold":1,"name":"Momo"})");
    }

    std::vector<std::string> asideFiles() const {
        std::vector<std::string> aside;
        for (const auto& name : filesIn(folder.path()))
            if (name.find(".unreadable-") != std::string::npos)
                aside.push_back(name);
        return aside;
    }
};

// Every round damages the store anew and opens it without flushing, so the last good copy stays at
// gold 1 and can stand in again in the next round.
TEST_F(LastGoodCopyTest, DamagedStoreOpensItsLastGoodCopyAndIsKeptAside) {
    const std::string whole = readFile(file);
    struct Damage {
        const char* what;
        std::string bytes;
    };
    // The whole text is {"gold":2,"name":"Momo"}, 24 bytes. Torn keeps the first 12, up to "n, and
    // the two-byte case overwrites the 2 and the comma after it.
    const Damage damages[] = {
        {"torn", whole.substr(0, whole.size() / 2)},
        {"first byte", "\x01" + whole.substr(1)},
        {"zeroed quote", whole.substr(0, 2) + '\0' + whole.substr(3)},
        {"two bytes", whole.substr(0, 8) + "\xff\xfe" + whole.substr(10)},
        {"truncated to nothing", ""},
    };
    for (const auto& damage : damages) {
        writeFile(file, damage.bytes);
        logged.clear();
        {
            StoreRegistry stores(folder.path());
            EXPECT_EQ(stores.open("save").data()["gold"], 1) << damage.what;
        }
        const auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u) << damage.what;
        EXPECT_EQ(readFile(folder.path() / aside[0]), damage.bytes) << damage.what;
        EXPECT_EQ(readFile(good), R"({"gold":1,"name":"Momo"})") << damage.what;
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("last good copy"), std::string::npos) << logged[0];
        // Removed so that the next round again finds exactly one file aside.
        fs::remove(folder.path() / aside[0]);
    }
}

// What a kill between a flush's two renames leaves: no store, its last good copy and a finished
// temporary file.
TEST_F(LastGoodCopyTest, KillBetweenTheRenamesOpensTheLastGoodCopy) {
    // Renaming replaces the gold 1 copy, so from here on the last good copy holds gold 2.
    fs::rename(file, good);
    // The += works on a copy of the path and adds no separator, giving the store's file name
    // followed by .tmp.
    writeFile(fs::path(file) += ".tmp", R"({"gold":3,"name":"Momo"})");
    {
        StoreRegistry stores(folder.path());
        auto& store = stores.open("save");
        // Gold 2, not 3: even a complete temporary file is not promoted to the store.
        EXPECT_EQ(store.data()["gold"], 2);
        store.data()["gold"] = 4;
        ASSERT_TRUE(store.flush());
    }
    // The copy that stood in is not lost by the flush after it.
    EXPECT_EQ(readFile(good), R"({"gold":2,"name":"Momo"})");
    StoreRegistry stores(folder.path());
    EXPECT_EQ(stores.open("save").data()["gold"], 4);
    EXPECT_TRUE(asideFiles().empty());
}

// With no copy left to fall back on, the store opens empty, and both names are freed for later
// writes.
TEST_F(LastGoodCopyTest, BothUnreadableOpenEmptyAndBothAreKeptAside) {
    writeFile(file, "{");
    writeFile(good, "}");
    StoreRegistry stores(folder.path());
    EXPECT_TRUE(stores.open("save").data().empty());
    EXPECT_EQ(asideFiles().size(), 2u);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(good));
}

TEST_F(LastGoodCopyTest, ClearDeletesTheLastGoodCopyToo) {
    {
        StoreRegistry stores(folder.path());
        // No flush follows: clearing alone must remove the store and its copy. Otherwise the next
        // open would bring the old data back from the copy.
        stores.open("save").clear();
    }
    EXPECT_TRUE(filesIn(folder.path()).empty());
    StoreRegistry stores(folder.path());
    EXPECT_TRUE(stores.open("save").data().empty());
}

TEST_F(LocalStoreTest, ClearEmptiesAndDeletesTheFile) {
    StoreRegistry stores(folder.path());
    auto& store = stores.open("AD2xManager");
    store.data()["endtime_ad2x"] = 1709294400000.0;
    ASSERT_TRUE(store.flush());
    store.clear();
    EXPECT_TRUE(store.data().empty());
    // The deletion may still be pending when clear returns, so the disk is checked only after the
    // wait.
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
    // The failed data is still owed: the store remembers that its memory is ahead of the disk.
    EXPECT_TRUE(store.owesWrite());
    EXPECT_FALSE(store.flush());

    StoreRegistry fine(folder.path());
    auto& other = fine.open("other");
    // A store must hold an object, the same rule that applies on reading. Flush refuses a bare
    // number at once, and no file appears.
    other.data() = 42;
    EXPECT_FALSE(other.flush());
    EXPECT_FALSE(fs::exists(other.file()));
}

TEST_F(LocalStoreTest, InvalidUtf8StillWrites) {
    StoreRegistry stores(folder.path());
    auto& store = stores.open("names");
    // 0xff never occurs in valid UTF-8, and nlohmann's dump throws on it by default. One bad
    // string must not cost the player the rest of the store, so only gold is checked afterwards.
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
    // The two long names differ only in their 301st character, beyond the 200 allowed for a file
    // name, so cutting them short would make them collide.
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
    // A set, so two names mapped to one file would leave it smaller than the list of names.
    std::set<std::string> files;
    {
        StoreRegistry stores(folder.path());
        for (const auto& name : names) {
            const std::string file = StoreRegistry::fileNameFor(name);
            EXPECT_EQ(file.find('/'), std::string::npos) << file;
            // Rules out hidden files as well as the special entries . and .. in one check.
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
    // Counts the files really written. It holds because every store is flushed once and so has no
    // last good copy beside it.
    EXPECT_EQ(filesIn(folder.path()).size(), names.size());
    EXPECT_FALSE(fs::exists(folder.path().parent_path() / "escape.store"));
    // A name that is already harmless stays readable and only gains the suffix.
    EXPECT_EQ(StoreRegistry::fileNameFor("velloran.utils.TimeSync"), "velloran.utils.TimeSync.store");
}

TEST_F(LocalStoreTest, FlushAllWritesEveryOpenStore) {
    StoreRegistry stores(folder.path());
    stores.open("a").data()["v"] = 1;
    stores.open("b").data()["v"] = 2;
    // Neither store was flushed by itself, so both files must come from this one call.
    EXPECT_TRUE(stores.flushAll());
    EXPECT_TRUE(stores.waitUntilWritten());
    EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string>{"a.store", "b.store"}));
}

} // namespace
