#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace game {

/// The game's one save record: a field per key, each owned by the subsystem that writes it.
/// `GameData` keeps the single live instance; callers get it from `memoryLoad()`, change it in
/// place and hand it back to `memorySave()`.
///
/// Missing keys: a number whose absence reads like 0 is a plain field holding 0; a key whose
/// absence means something of its own (a derived shadow, "never happened", a default other than
/// 0) is a std::optional, empty while the key is absent. Readers that treat 0 like a missing key
/// (the Parts' "missing or 0") test both.
///
/// On disk the record is JSON. Reading never throws: a value of the wrong type reads as a
/// missing key, an unknown key is kept as it is and written back (unless it nests more than 100
/// levels deep, which no version writes and which is dropped as unreadable). Numbers survive whatever
/// their value: NaN and the infinities, which JSON cannot hold, are written as the strings
/// "NaN", "Infinity" and "-Infinity".
class SaveRecord final {
public:
    /// The can collection keeps at most this many cans; a stored list is read up to it.
    static constexpr std::size_t CAN_LIMIT = 10;

    /// One can of the collection (at most CAN_LIMIT are kept).
    struct Can {
        std::string name;
        std::uint32_t head = 0;
        /// A premium can; written as `good: 1`, absent otherwise.
        bool good = false;
        bool operator==(const Can&) const = default;
    };

    /// The progress stage (`ClearStage`).
    int isClear = 0;
    /// One-shot marks by `MarkFlag` number; an index past the end is unset.
    std::vector<bool> newMark;
    /// Lemons.
    double gold = 0;
    /// Keys and gems, each combined with GoldManager's guard; 0 means "never written".
    std::int32_t key = 0;
    std::int32_t gem = 0;
    /// The most lemons ever passed to a save.
    double best_gold = 0;
    /// The pet's name; absent (or empty) sends a returning player to the naming screen.
    std::optional<std::string> firstName;
    std::uint32_t custom_head = 0;
    std::uint32_t custom_eye = 0;
    std::uint32_t custom_etc = 0;
    /// No code writes it; kept because the pet's looks read it.
    std::uint32_t custom_body = 0;
    /// The can collection.
    std::vector<Can> ar;
    /// Redeemed coupon codes (upper case) to true.
    std::map<std::string, bool> coupon;
    bool option_notifi = false;
    bool option_mute = false;
    /// The chosen language code; absent keeps the device language.
    std::optional<std::string> option_localizing;
    /// Server time (ms) of the last milestone prompt.
    double time_msg = 0;
    /// At least 10 once `getEscapeLimitLevel` has run.
    std::optional<double> ESCAPE_LIMIT_LEVEL;
    /// The upgrade shop list's y; absent (or 0) keeps the laid-out position.
    std::optional<double> SAVE_SCROLL_Y;
    /// Escapes done, and the counter's shadow copy (absent: derived from the count).
    double count_escape2 = 0;
    std::optional<double> count_escape2_key;
    /// An escape paid for (or confirmed) whose reward has not been paid yet (GameData's
    /// PendingEscape as a number); absent when none is.
    std::optional<double> escape_pending;
    bool readyGameCenter = false;
    /// The first-run tutorial step.
    double step = 0;
    /// Today's best ball game, its local date ("2024-3-7") and its shadow copy.
    double best_ball = 0;
    std::optional<std::string> best_ball_date;
    std::optional<double> best_ball_key;
    /// Server time (ms) of the last fever start; absent: fever time was never started.
    std::optional<double> time_fever;
    double fever_count = 0;
    /// Day of the month of `fever_count`; absent: the count restarts.
    std::optional<double> fever_date;
    double ad_count_daily = 0;
    double ad_time_prev = 0;
    /// Server time (ms) of the last lemon bonus; absent: no wait.
    std::optional<double> time_ad_gold;
    /// Wait left (ms) while no server time is known; absent: a full hour.
    std::optional<double> time_ad_gold_offline;
    double time_retention_count = 0;
    /// Day of the month of the last daily gift; absent: the gift is due.
    std::optional<double> time_retention_date;
    double time_starter_pack = 0;
    double count_starter_pack = 0;
    /// Gems of a one-time link bonus that were promised and not yet paid (the app may end while
    /// the browser is in front); paid at the next activation or start.
    double pending_link_gem = 0;

    /// Keys this build does not know, written back unchanged.
    nlohmann::json extra = nlohmann::json::object();

    /// Field by field; a NaN field never equals itself.
    bool operator==(const SaveRecord&) const = default;

    /// Reads a stored record. Never throws. Keys whose value had the wrong type are listed in
    /// `unreadable` (when given) and read as missing. A value that is not an object gives an
    /// empty record.
    static SaveRecord fromJson(const nlohmann::json& stored, std::vector<std::string>* unreadable = nullptr);
    /// The stored form. Strings that are not valid UTF-8 are repaired (U+FFFD) so that the
    /// record can always be written.
    nlohmann::json toJson() const;

    /// A number as stored: finite numbers as JSON numbers, the others as their strings.
    static nlohmann::json encodeNumber(double v);
    /// The reverse of encodeNumber; nothing for any other value.
    static std::optional<double> decodeNumber(const nlohmann::json& v);
};

} // namespace game
