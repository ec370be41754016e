#include "runtime/SymbolParser.h"

#include "runtime/Sprite.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rt {
namespace {

/// A parser whose makers note what they were asked for and whose reports are kept.
class SymbolParserTest : public ::testing::Test {
protected:
    SymbolParserTest()
        : parser(roots, true,
                 {.symbol = [this](const std::string& linkage) { return maker("sym " + linkage); },
                  .bitmap = [this](const std::string& linkage) { return maker("bitmap " + linkage); },
                  .text =
                      [this](std::shared_ptr<const SymbolParser::TextDesign> d) {
                          return maker("text " + d->text);
                      }},
                 [this](std::string message) { reports.push_back(std::move(message)); }) {}

    SymbolParser::Maker maker(std::string what) {
        asked.push_back(what);
        return [this, what] {
            made.push_back(what);
            return std::make_shared<Sprite>();
        };
    }

    std::optional<std::vector<SymbolParser::Entry>> parse(std::string_view text,
                                                          std::vector<std::string> taken = {}) {
        return parser.parse(text, "/art", "inline", [taken](const std::string& linkage) {
            return std::find(taken.begin(), taken.end(), linkage) != taken.end();
        });
    }

    static std::vector<std::string> names(const std::vector<SymbolParser::Entry>& entries) {
        std::vector<std::string> out;
        for (const auto& [name, definition] : entries)
            out.push_back(name);
        return out;
    }

    SymbolParser::Roots roots{{"generated", "/opt/generated"}};
    std::vector<std::string> reports;
    std::vector<std::string> asked;
    std::vector<std::string> made;
    SymbolParser parser;
};

TEST_F(SymbolParserTest, SyntaxErrorsSayTheLineAndColumnAndReadNothing) {
    struct Case {
        const char* text;
        const char* position;
        const char* reason;
    };
    const Case cases[] = {
        {"{\"symbols\": {\n  \"A\": {},\n  // a note\n  B: {}\n}}", "line 4, column 3", "invalid literal"},
        {"{\"symbols\": {\"A\": {\"frames\": 2,}}}", "line 1, column 32", "expected string literal"},
        {"{\"symbols\": {\n\"A\": {}\n", "line 3, column 1", "unexpected end of input"},
        {"{\"symbols\": {}} /* left open", "line 1, column 29", "missing closing '*/'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        reports.clear();
        EXPECT_FALSE(parse(c.text));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].rfind(std::string("inline: ") + c.position + ": not valid JSON (", 0), 0u)
            << reports[0];
        EXPECT_NE(reports[0].find(c.reason), std::string::npos) << reports[0];
    }
}

TEST_F(SymbolParserTest, TextThatIsNoLibraryReadsNothing) {
    for (const char* text : {"[]", "{}", R"({"symbols": []})", "12"}) {
        SCOPED_TRACE(text);
        reports.clear();
        EXPECT_FALSE(parse(text));
        EXPECT_EQ(reports,
                  std::vector<std::string>{"inline: a library file is an object with a \"symbols\" object"});
    }
}

TEST_F(SymbolParserTest, CommentsOfBothKindsMayStandAnywhereBetweenValues) {
    const auto read = parse(R"(// art written by hand
{
  /* the symbols */ "symbols": {
    "Res_dot": {"kind": "bitmap", // a generated disc
                "size": [8, /* wide */ 8], "round": true},
    "Res_box": {"shape": [["fill", "#f80"], /* then */ ["rect", 0, 0, 10, 10]]}
    /* no more */
  }
} // end)");
    ASSERT_TRUE(read);
    EXPECT_EQ(names(*read), (std::vector<std::string>{"Res_box", "Res_dot"}));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ((*read)[1].second.width, 8);
    EXPECT_TRUE((*read)[1].second.round);
}

TEST_F(SymbolParserTest, FaultsDeepInASymbolNameTheInstanceAndKeyTheyLieIn) {
    struct Case {
        const char* symbol;
        const char* report;
    };
    const Case cases[] = {
        // Unknown keys are reported and the symbol still loads.
        {R"("A": {"layers": [[{"sym": "x", "name": "star", "keys": [[1, {"spin": 2}]]}]]})",
         R"(inline: symbol "A" instance "star" key: unknown key "spin")"},
        {R"("A": {"kind": "sprite", "children": [{"name": "t", "text": {"text": "hi", "colour": 1}}]})",
         R"(inline: symbol "A" instance "t" text: unknown key "colour")"},
        // Faults leave the symbol out, saying where.
        {R"("A": {"layers": [[], [{"sym": "x", "name": "b", "at": [1]}]]})",
         R"(inline: symbol "A" is skipped: inline: symbol "A" instance "b" "at" is [x, y])"},
        {R"("A": {"layers": [[{"sym": "x", "name": "b", "keys": [[2, {"alpha": 3}]]}]]})",
         R"(inline: symbol "A" is skipped: inline: symbol "A" instance "b" key alpha must lie between 0 and 1)"},
        {R"("A": {"kind": "sprite", "children": [{"shape": [["fill", "#000"], ["rect", 0, "y", 1, 1]]}]})",
         R"(inline: symbol "A" is skipped: inline: symbol "A" instance "rect" argument 2 must be a number)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        reports.clear();
        ASSERT_TRUE(parse(std::string(R"({"symbols": {)") + c.symbol + "}}"));
        EXPECT_EQ(reports, std::vector<std::string>{c.report});
    }
}

TEST_F(SymbolParserTest, ASkippedSymbolIsReportedOnceAndTheOthersStillRead) {
    const auto read = parse(R"({"symbols": {
        "A": {"kind": "sprite", "typo": 1},
        "B": {"kind": "sprite", "typo": 1, "shape": [["star"]]},
        "C": {"kind": "sound", "file": "snd/tap.wav"},
        "D": {"kind": "bitmap", "file": "@generated/img.png"}}})",
                            {"C"});
    ASSERT_TRUE(read);
    EXPECT_EQ(names(*read), (std::vector<std::string>{"A", "D"}));
    EXPECT_EQ(reports,
              (std::vector<std::string>{
                  R"(inline: symbol "A": unknown key "typo")",
                  R"(inline: symbol "B" is skipped: inline: symbol "B": unknown shape command "star")",
                  R"(inline: symbol "C" is defined again; the first definition stays)",
              }));
    EXPECT_EQ((*read)[1].second.file, "/opt/generated/img.png");
}

TEST_F(SymbolParserTest, PlacedInstancesAreMadeThroughTheMakersOnlyWhenAsked) {
    const auto read = parse(R"({"symbols": {"A": {"kind": "sprite", "children": [
        {"sym": "Res_later"}, {"bitmap": "Res_pic"}, {"text": {"text": "hello"}}, {"shape": []}]}}})");
    ASSERT_TRUE(read);
    const auto& children = (*read)[0].second.children;
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(asked, (std::vector<std::string>{"sym Res_later", "bitmap Res_pic", "text hello"}));
    EXPECT_TRUE(made.empty()) << "a symbol may place one defined later";
    for (const auto& child : children)
        EXPECT_TRUE(child.instantiate());
    EXPECT_EQ(made, asked);
}

} // namespace
} // namespace rt
