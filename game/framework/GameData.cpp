/*
 * Keeps one save record in memory in front of a local store and decides when changes reach the
 * disk. Methods fetch the record through `memoryLoad()`, change it in place and call
 * `memorySave()`, which either writes or marks the change pending; `flushPending()` forces out
 * what is left. While a purchase holds the record, saves wait for its callback, which ends in
 * `writeRevision()`. The needs `hunger` and `clean` live outside the record; they decide
 * `isPremium()` and through it what `savaCan()` pays.
 */
#include "game/framework/GameData.h"

#include "game/ClearStage.h"
#include "game/GoldManager.h"
#include "game/MarkFlag.h"
#include "game/customParts/CustomData.h"
#include "game/framework/Framework.h"
#include "game/framework/SaveRevision.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/FirebaseManager.h"
#include "runtime/Clock.h"
#include "runtime/LocalStore.h"
#include "runtime/Log.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/StoreRegistry.h"

#include <cmath>
#include <filesystem>
#include <limits>

namespace game {

namespace {

constexpr double PREMIUM_NEED = 90;
constexpr double ESCAPE_LIMIT_MIN = 10;

// A falsy Number (0 or NaN) counts as unset wherever the record is read that way.
bool truthy(double v) {
    return v != 0 && !std::isnan(v);
}

// Converts without an out-of-range cast, which would be undefined behaviour: NaN and negatives
// give 0, 12.7 gives 12, and values too large give the maximum.
std::uint32_t toUint(double v) {
    if (!(v > 0))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(v);
}

} // namespace

GameData::GameData()
    : custom(std::make_shared<CustomData>()), memory_(rt::Runtime::current().stores().open(STORE_NAME)) {
    versionDelay_ = rt::Runtime::current().scheduler().schedule(VERSION_DELAY, [this] {
        VERSION = QUILLFEN_VERSION;
        dispatchEvent(rt::Event(rt::Event::INIT));
    });
    // Without a root no activation events are heard and `active_` stays true, so saves follow the
    // interval rule.
    if (auto& root = Framework::current().root) {
        activate_ = root->subscribe(rt::Event::ACTIVATE, this, &GameData::onActivate);
        deactivate_ = root->subscribe(rt::Event::DEACTIVATE, this, &GameData::onDeactivate);
    }
    const SaveRecord& r = memoryLoad();
    option_notifi = r.option_notifi;
    option_mute = r.option_mute;
    // The title and the egg show the pet before the game scene is first entered: dressed as the
    // player left it, not in the default looks.
    wearSavedLooks();
}

GameData::~GameData() = default;

// `loaded_` limits the store read to the first call. Later resets and replacements assign into the
// same `record_`, so references held by callers stay valid.
SaveRecord& GameData::memoryLoad() {
    if (!loaded_) {
        loaded_ = true;
        readStore();
    }
    return record_;
}

void GameData::readStore() {
    const nlohmann::json& store = memory_.data();
    revision_ = SaveRevision::of(store);
    const auto it = store.is_object() ? store.find(STORE_PROPERTY) : store.end();
    if (it == store.end() || it->is_null()) {
        // Counts the default record as already stored, so `flushPending()` writes nothing for a
        // new game until something changes.
        written_ = record_.toJson();
        return;
    }
    if (!it->is_object()) {
        rt::Log::warning("save record is not an object; starting afresh");
        keepAside();
        return;
    }
    std::vector<std::string> unreadable;
    record_ = SaveRecord::fromJson(*it, &unreadable);
    if (unreadable.empty()) {
        written_ = record_.toJson();
        return;
    }
    std::string keys;
    for (const auto& k : unreadable)
        keys += (keys.empty() ? "" : ", ") + k;
    rt::Log::warning("save record: keys of the wrong type read as missing (" + keys + ")");
    // `written_` stays empty on this path, so the next `flushPending()` writes even if the record
    // has not changed.
    keepAside();
}

void GameData::keepAside() {
    namespace fs = std::filesystem;
    const fs::path& file = memory_.file();
    std::error_code ec;
    if (!fs::exists(file, ec))
        return;
    const std::string stamp = std::to_string(rt::Runtime::current().clock().deviceTime().count());
    fs::path aside = file;
    aside += ".unreadable-" + stamp;
    // An existing copy is not overwritten: if the stamped name is taken, "-1" is appended, then
    // "-2", until a name is free.
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = file;
        aside += ".unreadable-" + stamp + "-" + std::to_string(n);
    }
    fs::copy_file(file, aside, ec);
    if (ec)
        rt::Log::warning("save record could not be kept aside: " + ec.message());
    else
        rt::Log::warning("save record kept aside as " + aside.filename().string());
}

void GameData::memorySave() {
    SaveRecord& r = memoryLoad();
    if (!truthy(r.best_gold))
        r.best_gold = 0;
    // Raises the best value with the current one: gold 500 against a best of 300 stores 500, while
    // gold 200 leaves 300.
    if (truthy(r.gold) && r.gold > r.best_gold)
        r.best_gold = r.gold;

    // With the last write at 5,000 ms, a save at 15,000 ms stays pending and one at 15,001 ms
    // writes, since the comparison is strict.
    const auto now = rt::Runtime::current().clock().runTime();
    // In the background the app may be ended without another word, so nothing waits there.
    if (writeBoth_) {
        // The purchase holding the record writes it with the levels once it is complete.
        pending_ = true;
    } else if (!active_ || !lastWrite_ || now - *lastWrite_ > WRITE_INTERVAL) {
        write();
    } else {
        pending_ = true;
    }
}

void GameData::holdForLevels(std::function<bool()> writeBoth) {
    writeBoth_ = std::move(writeBoth);
}

bool GameData::writeRevision(std::uint64_t revision) {
    // Loading comes first because a first read sets `revision_` itself and would overwrite the new
    // number.
    memoryLoad();
    const std::uint64_t before = revision_;
    // Set before the write, which stamps it into the store, and put back if that write fails.
    revision_ = revision;
    if (!write()) {
        revision_ = before;
        return false;
    }
    writeBoth_ = nullptr;
    return true;
}

void GameData::memorySave(const SaveRecord& o) {
    // Callers may pass the live record itself, which needs no copy.
    if (&o != &record_)
        record_ = o;
    loaded_ = true;
    memorySave();
}

bool GameData::write() {
    // Taken before the flush, so a failed attempt also starts a new interval and saves do not
    // retry at once.
    lastWrite_ = rt::Runtime::current().clock().runTime();
    nlohmann::json encoded = record_.toJson();
    nlohmann::json& store = memory_.data();
    if (!store.is_object())
        store = nlohmann::json::object();
    store[STORE_PROPERTY] = encoded;
    SaveRevision::stamp(store, revision_);
    if (memory_.flush()) {
        written_ = std::move(encoded);
        pending_ = false;
        return true;
    }
    // Kept pending: the next save after the interval, or the next deactivation, tries again.
    rt::Log::warning("save record could not be written; will retry");
    // The file's content is now uncertain, so no later comparison may take the record as stored.
    written_.reset();
    pending_ = true;
    return false;
}

GameData::PendingEscape GameData::pendingEscape() {
    const auto& v = memoryLoad().escape_pending;
    if (!v)
        return PendingEscape::None;
    // Only exact matches count: 2 is `Shop`, while 2.5 or 7 falls through to `None`.
    const double n = *v;
    if (n == static_cast<double>(PendingEscape::First))
        return PendingEscape::First;
    if (n == static_cast<double>(PendingEscape::Shop))
        return PendingEscape::Shop;
    if (n == static_cast<double>(PendingEscape::ShopDoubled))
        return PendingEscape::ShopDoubled;
    return PendingEscape::None;
}

void GameData::setPendingEscape(PendingEscape pending, bool write) {
    auto& record = memoryLoad();
    if (pending == PendingEscape::None)
        record.escape_pending.reset();
    else
        record.escape_pending = static_cast<double>(pending);
    if (!write)
        return;
    // `memorySave()` may leave the change pending within the interval; the flush after it forces
    // it out, or runs the purchase's callback during a hold.
    memorySave();
    flushPending();
}

void GameData::memoryReset() {
    record_ = SaveRecord{};
    loaded_ = true;
    pending_ = false;
    memory_.clear();
    written_ = record_.toJson();
    // The wiped game's egg hatches in the default looks, as a first game's does.
    wearSavedLooks();
}

bool GameData::flushPending() {
    if (!loaded_)
        return true;
    if (writeBoth_) {
        // A copy: the write ends the hold, which clears the member while it runs.
        const auto writeBoth = writeBoth_;
        return writeBoth();
    }
    // Changes made in place without a save (the shop's scroll position) count too.
    if (!pending_ && written_ && *written_ == record_.toJson())
        return true;
    return write();
}

void GameData::onActivate(rt::Event&) {
    active_ = true;
}

void GameData::onDeactivate(rt::Event&) {
    active_ = false;
    flushPending();
}

bool GameData::haveMemory() {
    return memoryLoad().isClear != ClearStage::NEW_GAME;
}

void GameData::clearSave(int stage) {
    memoryLoad().isClear = stage;
    memorySave();
}

bool GameData::isEnable(int n) {
    const auto& marks = memoryLoad().newMark;
    // A stored true means the mark is used up. Numbers outside the list count as not set, so with
    // three marks `isEnable(5)` is true.
    return n < 0 || static_cast<std::size_t>(n) >= marks.size() || !marks[static_cast<std::size_t>(n)];
}

void GameData::saveEnable(int n, bool value) {
    if (!MarkFlag::isValid(n)) {
        rt::Log::warning("mark " + std::to_string(n) + " names no mark; not saved");
        return;
    }
    auto& marks = memoryLoad().newMark;
    // Grows the list only as far as needed and leaves the gap unset: saving mark 4 in a list of
    // two makes five entries, with 2 and 3 false.
    if (marks.size() <= static_cast<std::size_t>(n))
        marks.resize(static_cast<std::size_t>(n) + 1, false);
    marks[static_cast<std::size_t>(n)] = value;
    memorySave();
}

void GameData::saveOption() {
    SaveRecord& r = memoryLoad();
    r.option_notifi = option_notifi;
    r.option_mute = option_mute;
    memorySave();
}

void GameData::levelInit() {
    const SaveRecord& r = memoryLoad();
    if (r.isClear == ClearStage::NEW_GAME) {
        hunger = 0;
        clean = 0;
    } else {
        const auto agg = UpgradeManager::TYPE_SUPER_AGG;
        const double start = toUint(
            UpgradeManager::getSuperValue(agg, static_cast<std::uint32_t>(UpgradeManager::getLevel(agg))));
        hunger = start;
        clean = start;
    }
    // Without a saved name the pet keeps the one it has rather than an empty one.
    if (r.firstName)
        custom->name = *r.firstName;
    wearSavedLooks();
}

void GameData::wearSavedLooks() {
    const SaveRecord& r = memoryLoad();
    custom->setHead(r.custom_head);
    custom->setBody(r.custom_body);
    custom->setEtc(r.custom_etc);
    custom->setEye(r.custom_eye);
}

bool GameData::isPremium() {
    // Both comparisons are strict, so a need of exactly 90 is not enough.
    return memoryLoad().isClear >= ClearStage::IDLE && hunger > PREMIUM_NEED && clean > PREMIUM_NEED;
}

double GameData::savaCan() {
    SaveRecord& r = memoryLoad();
    // Read once, so the collected can and the payment agree.
    const bool premium = isPremium();
    if (r.ar.size() < CAN_LIMIT) {
        r.ar.push_back({custom->name, custom->head(), premium});
        memorySave();
    }
    double value = UpgradeManager::getTotalValue(UpgradeManager::TYPE_QUALITY1);
    if (premium) {
        const auto type = UpgradeManager::TYPE_SUPER_PREMIUM;
        const double p =
            UpgradeManager::getSuperValue(type, static_cast<std::uint32_t>(UpgradeManager::getLevel(type)));
        // The percentage is added before the factor of five: 100 with p = 20 becomes 120, then
        // 600.
        value = value + value * p / 100;
        value = value * 5;
        // The mark is set before logging, so the event is sent once per saved game.
        if (r.isClear < ClearStage::FIRST_ESCAPE && isEnable(MarkFlag::FIRST_PREMIUM)) {
            saveEnable(MarkFlag::FIRST_PREMIUM);
            FirebaseManager::logEvent("firstPremium");
        }
    }
    GoldManager::getInstance()->addGold(value);
    return value;
}

void GameData::needsChanged() {
    dispatchEvent(rt::Event(CHANGE_NEEDS));
}

void GameData::foodUp() {
    // From 0, two feedings reach 120 below `IDLE`; from that stage on it takes four.
    hunger += memoryLoad().isClear < ClearStage::IDLE ? 60 : 30;
    needsChanged();
}

void GameData::cleanUp() {
    if (clean < 100)
        clean += memoryLoad().isClear < ClearStage::IDLE ? 2 : 1;
    needsChanged();
}

void GameData::gameUp() {
    if (hunger > 0 || clean > 0) {
        hunger -= 0.5;
        clean -= 0.5;
        needsChanged();
    }
}

// Has no lower bound, unlike `gameUp()`, which stops once neither need is above zero.
void GameData::timeDown() {
    hunger -= 2;
    clean -= 2;
    needsChanged();
}

std::uint32_t GameData::getEscapeLimitLevel() {
    SaveRecord& r = memoryLoad();
    // The negated comparison also catches NaN: missing, NaN or 4 becomes 10 and is saved, while 15
    // stays untouched.
    if (!r.ESCAPE_LIMIT_LEVEL || !(*r.ESCAPE_LIMIT_LEVEL >= ESCAPE_LIMIT_MIN)) {
        r.ESCAPE_LIMIT_LEVEL = ESCAPE_LIMIT_MIN;
        memorySave();
    }
    return toUint(*r.ESCAPE_LIMIT_LEVEL);
}

} // namespace game
