/*
 * Covers how settings are layered, converted to types and kept out of the log. Values loaded or
 * overridden later replace earlier ones key by key, while a text that cannot be read leaves the
 * earlier layers as they were. The tests on a bare Settings object collect log lines through a
 * sink, so that the number and content of messages can be checked too. The last two tests start
 * whole runtimes on temporary folders to show the same layering, and the handling of a broken user
 * file, at start-up.
 */
#include "runtime/Settings.h"

#include "runtime/JsonReader.h"
#include "runtime/Log.h"
#include "tests/runtime/RuntimeFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using rt::Settings;

class SettingsTest : public ::testing::Test {
protected:
    // Declared before sink, whose callback writes into it, so that the sink is gone before the
    // vector is destroyed.
    std::vector<std::string> logged;
    rt::Log::ScopedSink sink{[this](rt::LogLevel, std::string_view line) { logged.emplace_back(line); }};

    // Holds both forms of a setting: a bare value, and an object that wraps the value with a
    // secret flag and an optional description. The shape entry also has a value key, yet must not
    // be taken for the long form.
    static constexpr const char* kDefaults = R"({
        "server.baseUrl": "https://example.invalid",
        "ads.interstitialId": {"value": "ca-app-pub-0000", "secret": false, "description": "ad unit"},
        "analytics.apiKey": {"value": "AIzaDefaultKey", "secret": true},
        "counter.reloadSeconds": 60,
        "debug.enabled": false,
        "shape": {"kind": "object", "value": 3}
    })";
};

TEST_F(SettingsTest, DefaultsThenUserFileThenOverrides) {
    rt::testing::TempFolder folder;
    const auto defaults = folder.path() / "defaults.json";
    const auto user = folder.path() / "user.json";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before loadFile opens it.
    std::ofstream(defaults) << kDefaults;
    std::ofstream(user) << R"({"server.baseUrl": "https://user.invalid", "counter.reloadSeconds": 30})";

    Settings settings;
    ASSERT_TRUE(settings.loadFile(defaults));
    ASSERT_TRUE(settings.loadFile(user));
    // An override splits at its first equals sign. The name is trimmed but the value is not, so
    // "extra = a=b" sets extra to " a=b", leading space included.
    ASSERT_TRUE(settings.applyOverrides({"counter.reloadSeconds=15", "extra = a=b"}));

    EXPECT_EQ(settings.getString("server.baseUrl"), "https://user.invalid");
    // The default is 60, the user file makes it 30 and the override 15.
    EXPECT_EQ(settings.getInt("counter.reloadSeconds"), 15);
    EXPECT_EQ(settings.getString("ads.interstitialId"), "ca-app-pub-0000");
    EXPECT_EQ(settings.getString("extra"), " a=b");
    // An object that is not of the long form is a value of its own.
    EXPECT_EQ(settings.value("shape")["kind"], "object");
    EXPECT_EQ(settings.getString("shape"), R"({"kind":"object","value":3})");
    EXPECT_EQ(settings.getString("missing", "fallback"), "fallback");
    // Passing true accepts that the file may be absent: the result is still false, but nothing is
    // logged, as the next check confirms.
    EXPECT_FALSE(settings.loadFile(folder.path() / "absent.json", true));
    EXPECT_TRUE(logged.empty());
}

TEST_F(SettingsTest, UnreadableUserFileIsIgnoredAndTheOtherLayersStay) {
    rt::testing::TempFolder folder;
    const auto user = folder.path() / "settings.json";
    const std::size_t levels = 60'000;
    // In the last case the string alone is MAX_FILE_BYTES long, so the key, quotes and braces
    // around it take the file past the limit.
    const std::pair<const char*, std::string> cases[] = {
        {"torn", R"({"a": )"},
        // Kept as a value, it would overflow the stack when the setting is stored or read.
        {"nested too deep", R"({"a": )" + std::string(levels, '[') + std::string(levels, ']') + "}"},
        {"too large", R"({"a": ")" + std::string(rt::JsonReader::MAX_FILE_BYTES, 'x') + R"("})"},
    };
    for (const auto& [what, text] : cases) {
        std::ofstream(user, std::ios::trunc) << text;
        Settings settings;
        ASSERT_TRUE(settings.loadText(R"({"a": 1})"));
        // Emptied so that the count below covers only the message from loadFile.
        logged.clear();
        EXPECT_FALSE(settings.loadFile(user)) << what;
        EXPECT_EQ(settings.getInt("a"), 1) << what;
        ASSERT_EQ(logged.size(), 1u) << what;
        // A short line shows that the message does not quote the file: the 60,000 brackets of the
        // nested case could not fit.
        EXPECT_LT(logged[0].size(), 200u) << what;
    }
}

TEST_F(SettingsTest, SecretsAreMaskedAndStaySecret) {
    Settings settings;
    ASSERT_TRUE(settings.loadText(kDefaults));
    // A later layer replaces the value but cannot make it loggable.
    ASSERT_TRUE(settings.loadText(R"({"analytics.apiKey": {"value": "AIzaUserKey", "secret": false}})"));
    ASSERT_TRUE(settings.applyOverride("analytics.apiKey=AIzaCommandLine"));
    EXPECT_TRUE(settings.isSecret("analytics.apiKey"));
    EXPECT_FALSE(settings.isSecret("server.baseUrl"));
    EXPECT_EQ(settings.getString("analytics.apiKey"), "AIzaCommandLine");

    const std::string description = settings.describe();
    // The values given to this key in each layer share a prefix, so one search finds a leak from
    // any of them.
    EXPECT_EQ(description.find("AIza"), std::string::npos) << description;
    EXPECT_NE(description.find("analytics.apiKey = ********"), std::string::npos);
    EXPECT_NE(description.find("server.baseUrl = \"https://example.invalid\""), std::string::npos);

    // Failed conversions and malformed lines name the setting, never the value.
    EXPECT_EQ(settings.getInt("analytics.apiKey", -1), -1);
    EXPECT_FALSE(settings.applyOverride("AIzaNoEquals"));
    EXPECT_FALSE(settings.applyOverride("=AIzaNoName"));
    EXPECT_FALSE(settings.loadText(R"({"analytics.apiKey": "AIzaTorn)"));
    // One line for each failed call above: the integer conversion, the two malformed overrides and
    // the torn text.
    ASSERT_EQ(logged.size(), 4u);
    for (const auto& line : logged)
        EXPECT_EQ(line.find("AIza"), std::string::npos) << line;
}

// One text with the results expected from the three getters. In asInt and asDouble, -99 means that
// the text does not convert, because that is the fallback the test passes.
struct Conversion {
    const char* value;
    std::int64_t asInt;
    double asDouble;
    int asBool; // -1: falls back
};

TEST_F(SettingsTest, TypedGettersConvertText) {
    // Spaces around a number are accepted, trailing letters are not. "2.5" is no integer and falls
    // back in getInt, and "1" reads as a boolean while "42" does not.
    const Conversion cases[] = {
        {"42", 42, 42.0, -1},    {" -7 ", -7, -7.0, -1}, {"2.5", -99, 2.5, -1},
        {"true", -99, -99.0, 1}, {"Off", -99, -99.0, 0}, {"1", 1, 1.0, 1},
        {"abc", -99, -99.0, -1}, {"", -99, -99.0, -1},   {"12abc", -99, -99.0, -1},
    };
    for (const auto& c : cases) {
        Settings settings;
        settings.set("v", std::string(c.value));
        EXPECT_EQ(settings.getInt("v", -99), c.asInt) << c.value;
        EXPECT_EQ(settings.getDouble("v", -99.0), c.asDouble) << c.value;
        if (c.asBool < 0) {
            // A single call could not tell a fallback from a converted value, so both fallbacks
            // are tried and each must come back.
            EXPECT_TRUE(settings.getBool("v", true)) << c.value;
            EXPECT_FALSE(settings.getBool("v", false)) << c.value;
        } else {
            // The fallback passed is the opposite of the expected result, so the check holds only
            // if the text was really converted.
            EXPECT_EQ(settings.getBool("v", c.asBool == 0), c.asBool == 1) << c.value;
        }
    }
    Settings settings;
    settings.set("n", 3.9);
    settings.set("b", true);
    // A stored number is cut to 3, whereas the text "2.5" above falls back: conversion depends on
    // the stored type.
    EXPECT_EQ(settings.getInt("n"), 3);
    EXPECT_EQ(settings.getString("n"), "3.9");
    EXPECT_EQ(settings.getString("b"), "true");
    EXPECT_EQ(settings.getInt("b"), 1);
}

// Read whole, a value nested 60,000 deep in the user file overflowed the stack at every start.
TEST(SettingsRuntimeTest, AnUnreadableUserFileIsKeptAsideAndTheRunGoesOn) {
    // Declared before the runtime that works in it, so the folder is removed only after the
    // runtime has been destroyed.
    rt::testing::TempFolder data;
    const auto user = data.path() / "settings.json";
    std::ofstream(user) << R"({"b": )" + std::string(60'000, '[') + std::string(60'000, ']') + "}";
    // The user file is read in the constructor, so its effects can be checked straight after this
    // line.
    rt::Runtime runtime(rt::testing::TestRuntime::defaults(data.path()));
    EXPECT_FALSE(runtime.settings().has("b"));
    EXPECT_FALSE(std::filesystem::exists(user));
    int aside = 0;
    // The name of the kept file has an ending that the test cannot know, so files are matched by
    // prefix and each match adds 1.
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        aside += entry.path().filename().string().rfind("settings.json.unreadable-", 0) == 0;
    EXPECT_EQ(aside, 1);
}

TEST(SettingsRuntimeTest, RuntimeLayersTheFilesAndOverrides) {
    rt::testing::TempFolder assets;
    const auto defaults = assets.path() / "settings.json";
    std::ofstream(defaults) << R"({"a": 1, "b": 1, "c": 1})";
    rt::testing::TestRuntime test([&](rt::RuntimeOptions& options) {
        options.settingsDefaults = defaults;
        options.settingOverrides = {"c=3"};
    });
    // The user file in the data folder did not exist when the runtime started; write one and
    // start a second runtime on the same folder.
    std::ofstream(test.dataFolder() / "settings.json") << R"({"b": 2})";
    // The lambda is called on the spot so that the options can be adjusted inside the constructor
    // argument. This runtime is destroyed before test, which owns the data folder.
    rt::Runtime second([&] {
        auto options = rt::testing::TestRuntime::defaults(test.dataFolder());
        options.settingsDefaults = defaults;
        options.settingOverrides = {"c=3"};
        return options;
    }());
    // The first runtime still sees the default, since the user file was written after it had
    // started. In the second, each key shows one layer: a comes from the defaults, b from the user
    // file and c from the override.
    EXPECT_EQ(test.runtime().settings().getInt("b"), 1);
    EXPECT_EQ(second.settings().getInt("a"), 1);
    EXPECT_EQ(second.settings().getInt("b"), 2);
    EXPECT_EQ(second.settings().getInt("c"), 3);
}

} // namespace
