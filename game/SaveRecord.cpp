/*
 * Turns the save record into JSON and back so that one damaged value does not cost the others.
 * Reading starts from a default record and goes field by field through Reader, which adds each
 * unreadable key to the caller's list and lets the rest load. Keys outside KNOWN_KEYS travel in
 * `extra`, so a round trip keeps them unless they are nested too deep. Writing repairs the fields'
 * text to valid UTF-8 and spells non-finite numbers as strings. A new field has to be added to
 * KNOWN_KEYS, fromJson and toJson together.
 */
#include "game/SaveRecord.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <set>
#include <string_view>

namespace game {

namespace {

using json = nlohmann::json;

// JSON has no non-finite numbers: the library would write them as null, which Reader takes for a
// missing key. decodeNumber compares these texts exactly, so their spelling is part of the save
// format.
constexpr const char* NAN_TEXT = "NaN";
constexpr const char* INFINITY_TEXT = "Infinity";
constexpr const char* MINUS_INFINITY_TEXT = "-Infinity";

// Every key the record knows; anything else in a stored record goes to `extra`.
constexpr std::string_view KNOWN_KEYS[] = {"isClear",
                                           "newMark",
                                           "gold",
                                           "key",
                                           "gem",
                                           "best_gold",
                                           "firstName",
                                           "custom_head",
                                           "custom_eye",
                                           "custom_etc",
                                           "custom_body",
                                           "ar",
                                           "coupon",
                                           "option_notifi",
                                           "option_mute",
                                           "option_localizing",
                                           "time_msg",
                                           "ESCAPE_LIMIT_LEVEL",
                                           "SAVE_SCROLL_Y",
                                           "count_escape2",
                                           "count_escape2_key",
                                           "escape_pending",
                                           "readyGameCenter",
                                           "step",
                                           "best_ball",
                                           "best_ball_date",
                                           "best_ball_key",
                                           "time_fever",
                                           "fever_count",
                                           "fever_date",
                                           "ad_count_daily",
                                           "ad_time_prev",
                                           "time_ad_gold",
                                           "time_ad_gold_offline",
                                           "time_retention_count",
                                           "time_retention_date",
                                           "time_starter_pack",
                                           "count_starter_pack",
                                           "pending_link_gem"};

// Built on the first call and then shared by fromJson and toJson, so that both agree on which keys
// are unknown.
const std::set<std::string, std::less<>>& knownKeys() {
    static const std::set<std::string, std::less<>> keys(std::begin(KNOWN_KEYS), std::end(KNOWN_KEYS));
    return keys;
}

// Unknown values nested deeper than this are dropped: copying, comparing and writing JSON all
// recurse, and a hand-made file of a million brackets must not exhaust the stack.
constexpr std::size_t MAX_EXTRA_DEPTH = 100;

// Whether `v` nests arrays and objects more than `limit` deep, found without recursion.
bool nestedDeeperThan(const json& v, std::size_t limit) {
    // The nodes still to visit wait on the heap instead of the call stack. The outermost value has
    // depth 1 and scalars do not count: with a limit of 1, [5] passes, but the inner array of
    // [[5]] has depth 2 and gives true.
    std::vector<std::pair<const json*, std::size_t>> stack{{&v, 1}};
    while (!stack.empty()) {
        // This must be a copy: pop_back destroys the element, and emplace_back may move the whole
        // buffer.
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (!node->is_structured())
            continue;
        if (depth > limit)
            return true;
        for (const auto& child : *node)
            stack.emplace_back(&child, depth + 1);
    }
    return false;
}

// Replaces every byte that does not start a well-formed UTF-8 sequence (overlong forms,
// surrogates and code points past U+10FFFF included) by U+FFFD. The store's JSON writer refuses
// invalid text, and a name typed on a device must never make the whole record unwritable.
std::string validUtf8(const std::string& s) {
    static constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        // The high bits of the first byte give the sequence length, its low bits the top of the
        // code point. A stray continuation byte, or one from 0xF8 up, matches no case and leaves
        // the length at 0, which counts as malformed.
        std::size_t len = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        }
        // The length is checked against the end of the text before any further byte is read, so a
        // sequence cut off at the end is malformed, not read past.
        bool ok = len > 0 && i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            // A continuation byte has the form 10xxxxxx and adds six bits. For C3 A9 the first
            // byte gives 3, the second 0x29, together 0xE9.
            if ((p[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (ok) {
            // The smallest code point that needs each length, indexed by the length. C0 AF decodes
            // to 0x2F, which is below 0x80 and would fit in one byte, so it is refused as
            // overlong.
            static constexpr std::uint32_t MIN_FOR_LENGTH[] = {0, 0, 0x80, 0x800, 0x10000};
            ok = cp >= MIN_FOR_LENGTH[len] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        }
        if (ok) {
            out.append(s, i, len);
            i += len;
        } else {
            out.append(REPLACEMENT);
            // Only one byte is skipped, so a good character right after a bad byte survives: C3 41
            // becomes U+FFFD followed by "A".
            ++i;
        }
    }
    return out;
}

// Reads the keys of one stored object; a key of the wrong type is reported and reads as missing.
// JSON null is a missing key, as an absent value would be, and not worth a report.
class Reader final {
public:
    // Holds a reference and a pointer, so both the stored object and the list must outlive the
    // reader. A null list turns off the reports and changes nothing in what is read.
    Reader(const json& stored, std::vector<std::string>* unreadable)
        : stored_(stored), unreadable_(unreadable) {}

    const json* find(const char* key) const {
        const auto it = stored_.find(key);
        if (it == stored_.end() || it->is_null())
            return nullptr;
        return &*it;
    }

    void bad(const char* key) const {
        if (unreadable_)
            unreadable_->emplace_back(key);
    }

    // Empty for a missing key as well as for an unreadable one; only the second is reported.
    std::optional<double> number(const char* key) const {
        const json* v = find(key);
        if (!v)
            return std::nullopt;
        auto d = SaveRecord::decodeNumber(*v);
        if (!d)
            bad(key);
        return d;
    }

    // Leaves `out` untouched when no number was read, so the default of the field stands.
    void number(const char* key, double& out) const {
        if (auto d = number(key))
            out = *d;
    }

    // Assigns in every case: without a readable number `out` becomes empty, whatever it held
    // before.
    void number(const char* key, std::optional<double>& out) const { out = number(key); }

    // A whole number in [lo, hi]; fractions are cut toward zero, as an assignment to an integer
    // field does. Non-finite or out-of-range values are unreadable.
    template <class Int> void integer(const char* key, Int& out, double lo, double hi) const {
        const auto d = number(key);
        if (!d)
            return;
        // The cut comes before the range check, so -0.5 is accepted as 0 for an unsigned field.
        // The check in turn must come before the cast, because converting a non-finite or
        // out-of-range double to an integer is undefined.
        const double t = std::trunc(*d);
        if (!std::isfinite(t) || t < lo || t > hi) {
            bad(key);
            return;
        }
        out = static_cast<Int>(t);
    }

    void uint32(const char* key, std::uint32_t& out) const {
        integer(key, out, 0.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max()));
    }

    // Guarded counts must be exact: a fraction means the value was edited and cannot be undone.
    void int32Exact(const char* key, std::int32_t& out) const {
        const auto d = number(key);
        if (!d)
            return;
        // A double holds both 32-bit limits exactly, so these comparisons are right up to the last
        // value. 5.0 is accepted and 5.5 refused; a refused value leaves `out` as it was.
        if (!std::isfinite(*d) || std::trunc(*d) != *d || *d < std::numeric_limits<std::int32_t>::min() ||
            *d > std::numeric_limits<std::int32_t>::max()) {
            bad(key);
            return;
        }
        out = static_cast<std::int32_t>(*d);
    }

    void boolean(const char* key, bool& out) const {
        const json* v = find(key);
        if (!v)
            return;
        // Numbers are not converted: a stored 1 is reported and the field keeps its default.
        if (v->is_boolean())
            out = v->get<bool>();
        else
            bad(key);
    }

    void text(const char* key, std::optional<std::string>& out) const {
        const json* v = find(key);
        if (!v)
            return;
        if (v->is_string())
            out = v->get<std::string>();
        else
            bad(key);
    }

private:
    const json& stored_;
    std::vector<std::string>* unreadable_;
};

// Adds one entry for each stored one, so that an unreadable entry does not shift the index of
// those behind it. [true, "x", true] reads as true, false, true, with a single report for the
// whole list.
void readMarks(const Reader& r, std::vector<bool>& out) {
    const json* v = r.find("newMark");
    if (!v)
        return;
    if (!v->is_array()) {
        r.bad("newMark");
        return;
    }
    bool wrong = false;
    out.reserve(v->size());
    for (const auto& entry : *v) {
        if (entry.is_boolean()) {
            out.push_back(entry.get<bool>());
        } else {
            // A null entry reads as false without a report, like a missing key.
            wrong = wrong || !entry.is_null();
            out.push_back(false);
        }
    }
    if (wrong)
        r.bad("newMark");
}

// Keeps an object even when some of its fields are unreadable, with defaults in their place, and
// leaves out entries that are not objects. However many problems there are, the caller sees one
// report, under "ar".
void readCans(const Reader& r, std::vector<SaveRecord::Can>& out) {
    const json* v = r.find("ar");
    if (!v)
        return;
    if (!v->is_array()) {
        r.bad("ar");
        return;
    }
    // Every can is a play-field object walked each frame: a list beyond the limit, which no
    // version writes, is read up to it and the whole record kept aside.
    bool wrong = v->size() > SaveRecord::CAN_LIMIT;
    for (const auto& entry : *v) {
        if (out.size() == SaveRecord::CAN_LIMIT)
            break;
        if (!entry.is_object()) {
            wrong = true;
            continue;
        }
        // Each can reports into a list of its own; in the caller's list a bare "name" or "head"
        // would look like a key of the record itself.
        std::vector<std::string> inner;
        const Reader can(entry, &inner);
        SaveRecord::Can c;
        std::optional<std::string> name;
        can.text("name", name);
        c.name = name.value_or("");
        can.uint32("head", c.head);
        // `good` is 1 for a premium can; a hand-written true means the same.
        if (const json* g = can.find("good")) {
            // Any number other than 0 means true. NaN also compares unequal to 0, so it needs the
            // extra test to read as false.
            if (g->is_boolean())
                c.good = g->get<bool>();
            else if (auto d = SaveRecord::decodeNumber(*g))
                c.good = *d != 0 && !std::isnan(*d);
            else
                inner.emplace_back("good");
        }
        wrong = wrong || !inner.empty();
        out.push_back(std::move(c));
    }
    if (wrong)
        r.bad("ar");
}

// Coupons are read one by one: a code whose value is not a boolean, null included, is left out and
// the others still load.
void readCoupons(const Reader& r, std::map<std::string, bool>& out) {
    const json* v = r.find("coupon");
    if (!v)
        return;
    if (!v->is_object()) {
        r.bad("coupon");
        return;
    }
    bool wrong = false;
    for (const auto& [code, used] : v->items()) {
        if (used.is_boolean())
            out[code] = used.get<bool>();
        else
            wrong = true;
    }
    if (wrong)
        r.bad("coupon");
}

// An empty value writes no key at all, so it reads back as empty and not as 0.
void put(json& out, const char* key, const std::optional<double>& v) {
    if (v)
        out[key] = SaveRecord::encodeNumber(*v);
}

void put(json& out, const char* key, const std::optional<std::string>& v) {
    if (v)
        out[key] = validUtf8(*v);
}

} // namespace

// The counterpart of decodeNumber: whatever this writes, that reads back as the same kind of
// value.
json SaveRecord::encodeNumber(double v) {
    if (std::isnan(v))
        return NAN_TEXT;
    if (std::isinf(v))
        return v > 0 ? INFINITY_TEXT : MINUS_INFINITY_TEXT;
    return v;
}

// Digits inside a string are not parsed: "12" gives an empty result, which Reader reports as
// unreadable.
std::optional<double> SaveRecord::decodeNumber(const json& v) {
    if (v.is_number())
        return v.get<double>();
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == NAN_TEXT)
            return std::numeric_limits<double>::quiet_NaN();
        if (s == INFINITY_TEXT)
            return std::numeric_limits<double>::infinity();
        if (s == MINUS_INFINITY_TEXT)
            return -std::numeric_limits<double>::infinity();
    }
    return std::nullopt;
}

SaveRecord SaveRecord::fromJson(const json& stored, std::vector<std::string>* unreadable) {
    SaveRecord rec;
    // Gives a default record and adds nothing to `unreadable`, which names only keys.
    if (!stored.is_object())
        return rec;
    const Reader r(stored, unreadable);

    r.integer("isClear", rec.isClear, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    readMarks(r, rec.newMark);
    r.number("gold", rec.gold);
    // Both fields hold the count combined with GoldManager's GUARD, and GoldManager undoes it.
    // They must pass through here unchanged, since a single different bit would mean a different
    // count.
    r.int32Exact("key", rec.key);
    r.int32Exact("gem", rec.gem);
    r.number("best_gold", rec.best_gold);
    r.text("firstName", rec.firstName);
    r.uint32("custom_head", rec.custom_head);
    r.uint32("custom_eye", rec.custom_eye);
    r.uint32("custom_etc", rec.custom_etc);
    r.uint32("custom_body", rec.custom_body);
    readCans(r, rec.ar);
    readCoupons(r, rec.coupon);
    r.boolean("option_notifi", rec.option_notifi);
    r.boolean("option_mute", rec.option_mute);
    r.text("option_localizing", rec.option_localizing);
    r.number("time_msg", rec.time_msg);
    r.number("ESCAPE_LIMIT_LEVEL", rec.ESCAPE_LIMIT_LEVEL);
    r.number("SAVE_SCROLL_Y", rec.SAVE_SCROLL_Y);
    r.number("count_escape2", rec.count_escape2);
    r.number("count_escape2_key", rec.count_escape2_key);
    r.number("escape_pending", rec.escape_pending);
    r.boolean("readyGameCenter", rec.readyGameCenter);
    r.number("step", rec.step);
    r.number("best_ball", rec.best_ball);
    r.text("best_ball_date", rec.best_ball_date);
    r.number("best_ball_key", rec.best_ball_key);
    r.number("time_fever", rec.time_fever);
    r.number("fever_count", rec.fever_count);
    r.number("fever_date", rec.fever_date);
    r.number("ad_count_daily", rec.ad_count_daily);
    r.number("ad_time_prev", rec.ad_time_prev);
    r.number("time_ad_gold", rec.time_ad_gold);
    r.number("time_ad_gold_offline", rec.time_ad_gold_offline);
    r.number("time_retention_count", rec.time_retention_count);
    r.number("time_retention_date", rec.time_retention_date);
    r.number("time_starter_pack", rec.time_starter_pack);
    r.number("count_starter_pack", rec.count_starter_pack);
    r.number("pending_link_gem", rec.pending_link_gem);

    const auto& known = knownKeys();
    for (const auto& [k, v] : stored.items()) {
        if (known.contains(k))
            continue;
        // The depth has to be checked before the assignment, because the copy itself recurses. A
        // value that is too deep is dropped and reported under its own key.
        if (nestedDeeperThan(v, MAX_EXTRA_DEPTH))
            r.bad(k.c_str());
        else
            rec.extra[k] = v;
    }
    return rec;
}

json SaveRecord::toJson() const {
    json out = json::object();
    // Anything but an object in `extra` holds no keys to pass on and adds nothing to the output.
    if (extra.is_object()) {
        const auto& known = knownKeys();
        for (const auto& [k, v] : extra.items()) {
            // A known key is always the field's: a stray copy in `extra` must not bring back a
            // value the field no longer holds.
            if (!known.contains(k))
                out[k] = v;
        }
    }

    out["isClear"] = isClear;
    // Made an array explicitly: a default json value is null, and an empty list would then be
    // written as null instead of [].
    json marks = json::array();
    // Iterating a vector of bool yields proxy objects; naming the type bool turns each one into a
    // real boolean for the JSON array.
    for (const bool m : newMark)
        marks.push_back(m);
    out["newMark"] = std::move(marks);
    out["gold"] = encodeNumber(gold);
    out["key"] = key;
    out["gem"] = gem;
    out["best_gold"] = encodeNumber(best_gold);
    put(out, "firstName", firstName);
    out["custom_head"] = custom_head;
    out["custom_eye"] = custom_eye;
    out["custom_etc"] = custom_etc;
    out["custom_body"] = custom_body;
    json cans = json::array();
    for (const auto& c : ar) {
        json can = {{"name", validUtf8(c.name)}, {"head", c.head}};
        // Written only for a premium can, and as the number 1; readCans accepts that as well as
        // true.
        if (c.good)
            can["good"] = 1;
        cans.push_back(std::move(can));
    }
    out["ar"] = std::move(cans);
    json coupons = json::object();
    // Codes become object keys, and those must be valid UTF-8 as well. Codes that differ only in
    // malformed bytes can end up as the same key; the later one in map order then sets the value.
    for (const auto& [code, used] : coupon)
        coupons[validUtf8(code)] = used;
    out["coupon"] = std::move(coupons);
    out["option_notifi"] = option_notifi;
    out["option_mute"] = option_mute;
    put(out, "option_localizing", option_localizing);
    out["time_msg"] = encodeNumber(time_msg);
    // Fields written through put may be absent, and stay absent after a round trip; those assigned
    // directly are written every time, even when they are 0.
    put(out, "ESCAPE_LIMIT_LEVEL", ESCAPE_LIMIT_LEVEL);
    put(out, "SAVE_SCROLL_Y", SAVE_SCROLL_Y);
    out["count_escape2"] = encodeNumber(count_escape2);
    put(out, "count_escape2_key", count_escape2_key);
    put(out, "escape_pending", escape_pending);
    out["readyGameCenter"] = readyGameCenter;
    out["step"] = encodeNumber(step);
    out["best_ball"] = encodeNumber(best_ball);
    put(out, "best_ball_date", best_ball_date);
    put(out, "best_ball_key", best_ball_key);
    put(out, "time_fever", time_fever);
    out["fever_count"] = encodeNumber(fever_count);
    put(out, "fever_date", fever_date);
    out["ad_count_daily"] = encodeNumber(ad_count_daily);
    out["ad_time_prev"] = encodeNumber(ad_time_prev);
    put(out, "time_ad_gold", time_ad_gold);
    put(out, "time_ad_gold_offline", time_ad_gold_offline);
    out["time_retention_count"] = encodeNumber(time_retention_count);
    put(out, "time_retention_date", time_retention_date);
    out["time_starter_pack"] = encodeNumber(time_starter_pack);
    out["count_starter_pack"] = encodeNumber(count_starter_pack);
    out["pending_link_gem"] = encodeNumber(pending_link_gem);
    return out;
}

} // namespace game
