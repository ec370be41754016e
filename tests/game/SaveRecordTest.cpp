/*
 * Pins down how a save record is turned into JSON and read back. toJson() builds the object;
 * fromJson() reads it key by key, falls back to the default where a value cannot be used, and adds
 * that key to a list if the caller passes one. Keys it does not know are kept in extra and written
 * out again. Several tests go through dump() and parse(), because trouble with non-finite numbers
 * and broken UTF-8 shows only in the text form.
 */
#include "game/SaveRecord.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace game {
namespace {

using json = nlohmann::json;

TEST(SaveRecordTest, RoundTripKeepsEveryFieldAndUnknownKeys) {
    SaveRecord r;
    // A field added to SaveRecord needs a line here too. Left at its default, it would compare
    // equal at the end even if toJson() or fromJson() had forgotten it.
    r.isClear = 4;
    r.newMark = {false, true, false, true};
    r.gold = 1234.5;
    r.key = -123456;
    r.gem = 77;
    r.best_gold = 5000;
    r.firstName = "Pip";
    r.custom_head = 3;
    r.custom_eye = 4;
    r.custom_etc = 5;
    r.custom_body = 6;
    r.ar = {{"Pip", 3, true}, {"Pip", 2, false}};
    r.coupon = {{"HELLO", true}};
    r.option_notifi = true;
    r.option_mute = true;
    r.option_localizing = "ko";
    r.time_msg = 1.7e12;
    r.ESCAPE_LIMIT_LEVEL = 10;
    r.SAVE_SCROLL_Y = -820.5;
    r.count_escape2 = 3;
    r.count_escape2_key = 99;
    r.readyGameCenter = true;
    r.step = 2;
    r.best_ball = 61;
    r.best_ball_date = "2024-3-7";
    r.best_ball_key = 12;
    r.time_fever = 1.7e12 + 1;
    r.fever_count = 2;
    r.fever_date = 7;
    r.ad_count_daily = 1;
    r.ad_time_prev = 307;
    r.time_ad_gold = 1.7e12 + 2;
    r.time_ad_gold_offline = 1200;
    r.time_retention_count = 9;
    r.time_retention_date = 6;
    r.time_starter_pack = 3599;
    r.count_starter_pack = 1;
    r.extra["from_a_later_version"] = {{"nested", json::array({1, "two"})}};

    const json stored = json::parse(r.toJson().dump());
    std::vector<std::string> unreadable;
    const SaveRecord back = SaveRecord::fromJson(stored, &unreadable);
    EXPECT_TRUE(unreadable.empty());
    EXPECT_EQ(back, r);
}

TEST(SaveRecordTest, AbsentOptionalKeysStayAbsent) {
    const json stored = SaveRecord{}.toJson();
    for (const char* key : {"firstName", "option_localizing", "ESCAPE_LIMIT_LEVEL", "SAVE_SCROLL_Y",
                            "count_escape2_key", "best_ball_date", "best_ball_key", "time_fever",
                            "fever_date", "time_ad_gold", "time_ad_gold_offline", "time_retention_date"})
        EXPECT_FALSE(stored.contains(key)) << key;
    // Leaving the key out, rather than writing 0 or an empty string, is what lets a reader tell
    // "never set" from a stored value.
    const SaveRecord back = SaveRecord::fromJson(stored);
    EXPECT_FALSE(back.time_fever.has_value());
    EXPECT_FALSE(back.firstName.has_value());
}

TEST(SaveRecordTest, NonFiniteNumbersSurviveTheTextForm) {
    const double inf = std::numeric_limits<double>::infinity();
    SaveRecord r;
    // JSON has no infinity or NaN, and dump() writes such numbers as null, which fromJson() takes
    // for a missing key. The record therefore has to store them in another form to get them back.
    r.gold = inf;
    r.best_gold = inf;
    r.time_msg = -inf;
    r.time_fever = std::numeric_limits<double>::quiet_NaN();
    r.SAVE_SCROLL_Y = -inf;

    const SaveRecord back = SaveRecord::fromJson(json::parse(r.toJson().dump()));
    EXPECT_EQ(back.gold, inf);
    EXPECT_EQ(back.best_gold, inf);
    EXPECT_EQ(back.time_msg, -inf);
    ASSERT_TRUE(back.time_fever.has_value());
    // NaN is not equal to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(*back.time_fever));
    ASSERT_TRUE(back.SAVE_SCROLL_Y.has_value());
    EXPECT_EQ(*back.SAVE_SCROLL_Y, -inf);
}

// Each hostile value reads as a missing key, is reported, and leaves the rest of the record alone.
TEST(SaveRecordTest, WrongTypesReadAsMissing) {
    struct Case {
        const char* key;
        json value;
    };
    // What is refused depends on the field: key turns down 12.5, while custom_head turns down -1
    // but cuts a fraction such as 3.9, as a later test shows. 1e10 and 5e9 do not fit into 32
    // bits, signed or unsigned. A list with bad elements reports its own key once, however many of
    // them are bad.
    const Case cases[] = {
        {"isClear", "2"},
        {"isClear", 1e300},
        {"isClear", "NaN"},
        {"gold", "lots"},
        {"gold", json::object()},
        {"key", 12.5},
        {"key", 1e10},
        {"gem", "Infinity"},
        {"gem", true},
        {"custom_head", -1},
        {"custom_eye", 5e9},
        {"firstName", 42},
        {"newMark", "all"},
        {"newMark", json::array({true, "x", 3})},
        {"ar", 7},
        {"ar", json::array({1, json::object({{"name", 5}})})},
        {"coupon", json::array({"A"})},
        {"coupon", json::object({{"A", 1}})},
        {"option_mute", 1},
        {"time_fever", "soon"},
        {"best_ball_date", json::array()},
        {"readyGameCenter", "yes"},
    };
    for (const auto& c : cases) {
        json stored = {{"isClear", 2}, {"time_msg", 42}, {"mine", "kept"}};
        stored[c.key] = c.value;
        std::vector<std::string> unreadable;
        const SaveRecord r = SaveRecord::fromJson(stored, &unreadable);
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        EXPECT_EQ(unreadable, std::vector<std::string>{c.key});
        EXPECT_EQ(r.time_msg, 42);
        EXPECT_EQ(r.extra, (json{{"mine", "kept"}}));
        // In the isClear cases the bad value has overwritten the stored 2, so the default 0 comes
        // back.
        if (std::string_view(c.key) == "isClear")
            EXPECT_EQ(r.isClear, 0);
        else
            EXPECT_EQ(r.isClear, 2);
    }
}

TEST(SaveRecordTest, ReadsWhatItCanOfPartlyBadLists) {
    const json stored = {{"newMark", json::array({nullptr, true, 3, false, true})},
                         {"ar", json::array({json::object({{"name", "A"}, {"head", 2}, {"good", 1}}), "junk",
                                             json::object({{"name", "B"}, {"head", "x"}})})},
                         {"coupon", json::object({{"OK", true}, {"BAD", "y"}})}};
    const SaveRecord r = SaveRecord::fromJson(stored);
    // A bad element turns into false in its place instead of being dropped, so the ones after it
    // keep their positions: null and 3 become false, and the last true stays fifth.
    EXPECT_EQ(r.newMark, (std::vector<bool>{false, true, false, false, true}));
    // An entry that is no object is dropped, which leaves two of the three. One that is an object
    // stays, with defaults for what cannot be read: the head "x" becomes 0. A good of 1 reads as
    // true.
    ASSERT_EQ(r.ar.size(), 2u);
    EXPECT_EQ(r.ar[0], (SaveRecord::Can{"A", 2, true}));
    EXPECT_EQ(r.ar[1], (SaveRecord::Can{"B", 0, false}));
    // Unlike a mark, a coupon with a bad value is left out altogether.
    EXPECT_EQ(r.coupon, (std::map<std::string, bool>{{"OK", true}}));
}

TEST(SaveRecordTest, NullAndNonObjectsReadAsEmpty) {
    // A wrong type at the top gives an empty record and reports nothing, so an empty list does not
    // prove that a record was there.
    for (const json& stored : {json(nullptr), json(3), json("text"), json::array({1, 2})}) {
        std::vector<std::string> unreadable;
        EXPECT_EQ(SaveRecord::fromJson(stored, &unreadable), SaveRecord{}) << stored.dump();
        EXPECT_TRUE(unreadable.empty());
    }
    // A null value is simply a missing key.
    std::vector<std::string> unreadable;
    const SaveRecord r = SaveRecord::fromJson(json{{"gold", nullptr}, {"firstName", nullptr}}, &unreadable);
    EXPECT_TRUE(unreadable.empty());
    EXPECT_EQ(r.gold, 0);
    EXPECT_FALSE(r.firstName.has_value());
}

TEST(SaveRecordTest, InvalidUtf8IsRepairedSoTheRecordCanBeWritten) {
    SaveRecord r;
    r.firstName = std::string("Pi\xFFp\xC0\xAF", 6);
    r.ar = {{std::string("\xED\xA0\x80", 3), 1, false}};
    const json stored = r.toJson();
    std::string text;
    // With its default settings dump() throws on invalid UTF-8, so toJson() must already have
    // repaired the strings.
    ASSERT_NO_THROW(text = stored.dump());
    const SaveRecord back = SaveRecord::fromJson(json::parse(text));
    // Each bad byte becomes one U+FFFD, written EF BF BD: one for FF, two for C0 AF, and three for
    // the name of the can below.
    EXPECT_EQ(*back.firstName, "Pi\xEF\xBF\xBDp\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(back.ar[0].name, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    // Valid multi-byte text passes unchanged.
    r.firstName = "모찌 \xF0\x9F\x8D\x8B";
    EXPECT_EQ(SaveRecord::fromJson(r.toJson()).firstName, r.firstName);
}

TEST(SaveRecordTest, FractionsOfWholeFieldsAreCutAndCansWriteGoodOnlyWhenPremium) {
    // Fractions are cut, not rounded, so 3.9 gives 3. A whole value stored as floating point, such
    // as 2.0, is accepted for isClear.
    const SaveRecord r = SaveRecord::fromJson(json{{"custom_head", 3.9}, {"isClear", 2.0}});
    EXPECT_EQ(r.custom_head, 3u);
    EXPECT_EQ(r.isClear, 2);

    SaveRecord cans;
    cans.ar = {{"A", 1, false}, {"B", 2, true}};
    const json stored = cans.toJson();
    // A can that is not good has no such key at all, and a good one stores the number 1 rather
    // than true.
    EXPECT_FALSE(stored["ar"][0].contains("good"));
    EXPECT_EQ(stored["ar"][1]["good"], 1);
}

} // namespace
} // namespace game
