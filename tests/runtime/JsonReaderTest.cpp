/*
 * Checks JsonReader::parse on flat, nested and broken texts: a value must come back exactly where
 * the expected error is empty. Depth is tried on both sides of MAX_DEPTH, with arrays and with
 * objects.
 */
#include "runtime/JsonReader.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using rt::JsonReader;

std::string nested(std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

// The innermost 1 adds no level, so two levels give {"a":{"a":1}}.
std::string nestedObjects(std::size_t levels) {
    std::string text;
    for (std::size_t i = 0; i < levels; ++i)
        text += R"({"a":)";
    return text + "1" + std::string(levels, '}');
}

TEST(JsonReaderTest, RefusesTextNestedDeeperThanTheLimit) {
    const struct {
        const char* what;
        std::string text;
        const char* error; // empty: reads
    } cases[] = {
        {"flat", R"({"a": [1, {"b": 2}]})", ""},
        {"at the limit", nested(JsonReader::MAX_DEPTH), ""},
        {"one level more", nested(JsonReader::MAX_DEPTH + 1), "nests deeper than 512 levels"},
        {"objects one level more", nestedObjects(JsonReader::MAX_DEPTH + 1), "nests deeper than 512 levels"},
        {"60,000 levels", nested(60'000), "nests deeper than 512 levels"},
        {"torn", R"({"a": )", "is not valid JSON"},
        {"trailing text", "{} x", "is not valid JSON"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so that the message of a refused text cannot carry over into a
        // case that expects none.
        std::string error;
        const auto value = JsonReader::parse(c.text, error);
        EXPECT_EQ(value.has_value(), std::string(c.error).empty()) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        // What reads can be copied and written whole.
        if (value) {
            EXPECT_FALSE(nlohmann::json(*value).dump().empty());
        }
    }
}

} // namespace
