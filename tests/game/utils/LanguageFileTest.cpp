// Lints the language file that ships with the game. Every key the code asks for must be in the
// fallback section, and every language of the menu must carry the same keys with the same
// placeholders, so no screen shows an empty or half-filled text in any language.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kShippedFile = std::filesystem::path(QUILLFEN_ASSET_DIR) / "lang" / "local.xml";
const std::filesystem::path kSourceRoot =
    std::filesystem::path(QUILLFEN_TEST_DATA).parent_path().parent_path();

// The codes of the language menu; "tr" is read only as a device language.
const char* const kMenuCodes[] = {"en", "es", "pt", "ko", "ja", "zh-cn", "fr", "ru", "th", "pl", "id", "gr"};

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\[\[\d+\]\])");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
         ++it)
        found.insert(it->str());
    return found;
}

// Keys named by a literal in a call of the text table anywhere in the game's sources.
std::set<std::string> keysAskedByCode() {
    static const std::regex call(R"re(Localizing::get(?:SP|With)?\s*\(\s*"([^"\\]*)")re");
    std::set<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSourceRoot / "game")) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h")
            continue;
        const std::string source = readAll(entry.path());
        for (auto it = std::sregex_iterator(source.begin(), source.end(), call); it != std::sregex_iterator();
             ++it)
            keys.insert((*it)[1].str());
    }
    return keys;
}

std::set<std::string> keysOfTheGame() {
    std::set<std::string> keys = keysAskedByCode();
    std::ifstream list(std::filesystem::path(QUILLFEN_TEST_DATA) / "lang" / "required_keys.txt");
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line[0] != '#')
            keys.insert(line);
    }
    return keys;
}

class LanguageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const pugi::xml_parse_result parsed = doc_.load_file(kShippedFile.c_str());
        ASSERT_TRUE(parsed) << parsed.description() << " at byte " << parsed.offset;
        for (const pugi::xml_node local : doc_.child("data").children("local")) {
            const std::string code = local.attribute("mode").as_string();
            EXPECT_FALSE(sections_.contains(code)) << "section " << code << " stands twice";
            auto& texts = sections_[code];
            for (const pugi::xml_node script : local.children("script")) {
                ASSERT_TRUE(script.attribute("index") && script.attribute("msg")) << "in " << code;
                const std::string key = script.attribute("index").as_string();
                EXPECT_TRUE(texts.emplace(key, script.attribute("msg").as_string()).second)
                    << code << " repeats " << key;
            }
        }
        ASSERT_TRUE(sections_.contains("en"));
    }

    pugi::xml_document doc_;
    std::map<std::string, std::map<std::string, std::string>> sections_;
};

TEST_F(LanguageFileTest, IsUtf8WithAByteOrderMark) {
    EXPECT_EQ(readAll(kShippedFile).substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(LanguageFileTest, FallbackHoldsEveryKeyTheGameAsksFor) {
    const auto& en = sections_.at("en");
    const std::set<std::string> keys = keysOfTheGame();
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys)
        EXPECT_TRUE(en.contains(key)) << key << " is missing from \"en\"";
}

TEST_F(LanguageFileTest, EveryMenuLanguageMatchesTheFallback) {
    const auto& en = sections_.at("en");
    std::vector<std::string> codes(std::begin(kMenuCodes), std::end(kMenuCodes));
    if (sections_.contains("tr"))
        codes.emplace_back("tr");
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(sections_.contains(code));
        const auto& texts = sections_.at(code);
        for (const auto& [key, english] : en) {
            const auto found = texts.find(key);
            ASSERT_NE(found, texts.end()) << key;
            const std::string& text = found->second;
            EXPECT_FALSE(text.empty()) << key;
            EXPECT_EQ(placeholders(text), placeholders(english)) << key << ": " << text;
        }
        EXPECT_EQ(texts.size(), en.size()) << "keys beyond the fallback's";
        // The share text is followed straight by the hashtag, so its trailing blank matters.
        const std::string& share = texts.at("ShareManager-msg");
        EXPECT_EQ(share.rfind("\xE2\x96\xBA", 0), 0u);
        EXPECT_EQ(share.back(), ' ');
    }
}

} // namespace
