#include "game/upgrade/UpgradeManager.h"

#include "game/AD2xManager.h"
#include "game/GoldManager.h"
#include "game/SaveRecord.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/SaveRevision.h"
#include "game/mobile/GameCenterID.h"
#include "game/mobile/GameCenterManager.h"
#include "game/upgrade/UpgradeRecord.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/ShadowGuard.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/StoreRegistry.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

namespace game {

// {price of the first level, base value per level} by unlock position; every entry is an exact
// decimal and the shop, the totals and the key rewards all depend on them.
const std::array<UpgradeManager::Config, UpgradeManager::TYPE_COUNT> UpgradeManager::CONFIG = {{
    {1, -1},                            // ball1
    {4, -1},                            // sec1
    {10, -1},                           // quality1
    {250, 10},                          // ball2
    {1500, 32},                         // sec2
    {20000, 200},                       // quality2
    {100000, 600},                      // ball3
    {500000, 2100},                     // sec3
    {3000000, 10000},                   // quality3
    {18000000, 260000},                 // ball4
    {110000000, 1200000},               // sec4
    {700000000, 6000000},               // quality4
    {4200000000, 30000000},             // ball5
    {25000000000, 90000000},            // sec5
    {150000000000, 400000000},          // quality5
    {900000000000, 2000000000},         // ball6
    {5400000000000, 8000000000},        // sec6
    {32000000000000, 40000000000},      // quality6
    {190000000000000, 1000000000000},   // ball7
    {1100000000000000, 4500000000000},  // sec7
    {7000000000000000, 22000000000000}, // quality7
    {4e16, 80000000000000},             // ball8
    {2.4e17, 300000000000000},          // sec8
    {1.5e18, 1500000000000000},         // quality8
    {9e18, 6000000000000000},           // ball9
    {6e19, 3e16},                       // sec9
    {4e20, 2e17},                       // quality9
    {2.4e21, 4.8e18},                   // ball10
    {1.5e22, 1.4e19},                   // sec10
    {9e22, 6e19},                       // quality10
    {5.4e23, 2.5e20},                   // ball11
    {3.3e24, 1.2e21},                   // sec11
    {2e25, 2e22},                       // quality11
    {1.2e26, 4e22},                     // ball12
    {7.2e26, 1e23},                     // sec12
    {4.4e27, 4e23},                     // quality12
    {1.3e28, 2e24},                     // ball13
    {7.8e28, 3.7e24},                   // sec13
    {4.7e29, 1.5e25},                   // quality13
    {2.9e30, 6e25},                     // ball14
    {3.5e31, 2.4e26},                   // sec14
    {4.2e32, 9.6e26},                   // quality14
    {5.1e33, 3.9e27},                   // ball15
    {6.2e34, 1.6e28},                   // sec15
    {1.9e36, 6.5e28},                   // quality15
}};

namespace {

using namespace std::chrono_literals;

constexpr auto kWriteDelay = 500ms;
// After a failed write; the change stays in memory until then.
constexpr auto kRetryDelay = 10s;
constexpr std::uint32_t kMaxLevel = std::numeric_limits<std::uint32_t>::max();

/// Position of a regular type in AR_TYPE.
std::optional<std::size_t> positionOf(std::uint32_t type) {
    // AR_TYPE is 1, 2, 0, 4, 5, 6, 7 …: tier 1 is out of order, every later tier is in place.
    if (type == UpgradeManager::TYPE_BALL1)
        return 0;
    if (type == UpgradeManager::TYPE_SEC1)
        return 1;
    if (type == UpgradeManager::TYPE_QUALITY1)
        return 2;
    if (type >= UpgradeManager::TYPE_BALL2 && type <= UpgradeManager::TYPE_QUALITY15)
        return type - 1;
    return std::nullopt;
}

/// The analytics name of a type: the tier-1 names in their short form.
std::string shopName(std::uint32_t type) {
    switch (type) {
    case UpgradeManager::TYPE_BALL1:
        return "ball";
    case UpgradeManager::TYPE_SEC1:
        return "sec";
    case UpgradeManager::TYPE_QUALITY1:
        return "quality";
    default:
        return UpgradeManager::typeToString(type);
    }
}

std::uint32_t nextLevel(std::uint32_t level) {
    return level < kMaxLevel ? level + 1 : level;
}

double superLevelValue(std::uint32_t type) {
    return UpgradeManager::getSuperValue(type, UpgradeManager::data().level(type));
}

rt::LocalStore& levelStore() {
    return rt::Runtime::current().stores().open(UpgradeRecord::STORE_NAME);
}

int progressStage() {
    return Framework::current().data ? Framework::current().data->memoryLoad().isClear : 0;
}

} // namespace

UpgradeManager& UpgradeManager::current() {
    return Framework::current().slot<UpgradeManager>();
}

UpgradeManager::UpgradeManager() = default;
UpgradeManager::~UpgradeManager() = default;

UpgradeData& UpgradeManager::data() {
    return current().data_;
}

std::vector<std::int32_t>& UpgradeManager::data_lv20() {
    return current().data_lv20_;
}

const std::shared_ptr<rt::EventDispatcher>& UpgradeManager::dispatcher() {
    return current().dispatcher_;
}

void UpgradeManager::init() {
    auto& self = current();
    self.pendingWrite_.cancel();
    self.pending_ = false;
    // The record's store, read raw: its revision is what the levels must agree with, whether or
    // not the record itself is read yet.
    self.committedRevision_ =
        SaveRevision::of(rt::Runtime::current().stores().open(GameData::STORE_NAME).data());
    UpgradeRecord::read(levelStore(), self.data_, self.data_lv20_, self.committedRevision_);
    self.committedLevels_ = UpgradeRecord::toJson(self.data_, self.data_lv20_);
    // A phone may end a background app without notice: the last purchase must be on disk by then.
    if (auto& root = Framework::current().root)
        self.deactivate_ = root->subscribe(rt::Event::DEACTIVATE, [](rt::Event&) { flushPending(); });
}

std::string UpgradeManager::typeToString(std::uint32_t type) {
    switch (type) {
    case TYPE_QUALITY1:
        return "quality1";
    case TYPE_BALL1:
        return "ball1";
    case TYPE_SEC1:
        return "sec1";
    case TYPE_KEY:
        return "key";
    case TYPE_SEC_RATE:
        return "sec_rate";
    case TYPE_SUPER_AGG:
        return "super_agg";
    case TYPE_SUPER_FACTORY:
        return "super_factory";
    case TYPE_SUPER_SALE:
        return "super_sale";
    case TYPE_SUPER_KEY:
        return "super_key";
    case TYPE_SUPER_BALL:
        return "super_ball";
    case TYPE_SUPER_SEC:
        return "super_sec";
    case TYPE_SUPER_PREMIUM:
        return "super_premium";
    default:
        break;
    }
    if (type < TYPE_BALL2 || type > TYPE_QUALITY15)
        return {};
    // Tier n has ball 3n - 2, sec 3n - 1 and quality 3n.
    static constexpr const char* kFamilyByRemainder[] = {"quality", "ball", "sec"};
    return std::string(kFamilyByRemainder[type % 3]) + std::to_string((type + 2) / 3);
}

double UpgradeManager::getLevel(std::uint32_t type) {
    if (type == TYPE_SEC_RATE)
        return data().sec_rate;
    return data().level(type);
}

std::int32_t UpgradeManager::getLv20(std::uint32_t type) {
    return type < data_lv20().size() ? data_lv20()[type] : 0;
}

std::vector<std::uint32_t> UpgradeManager::getArrayTutori() {
    return {AR_TYPE.begin(), AR_TYPE.end()};
}

void UpgradeManager::memoryReset() {
    auto& self = current();
    self.data_.reset();
    self.data_lv20_.clear();
    levelStore().clear();
    // The record written next holds the reset; a later purchase's kill must come back to it, not
    // to the levels before it.
    self.committedLevels_ = UpgradeRecord::toJson(self.data_, self.data_lv20_);
    if (Framework::current().data) {
        Framework::current().data->memoryLoad().ar.clear();
        Framework::current().data->memorySave();
    }
}

void UpgradeManager::memorySuperReset() {
    data().superReset();
    memoryReset();
}

double UpgradeManager::getValue(std::uint32_t type, std::uint32_t level) {
    if (type == TYPE_SEC_RATE)
        return data().sec_rate;
    const auto position = positionOf(type);
    if (!position)
        return level;

    const double L = level;
    const double f = (100 + superLevelValue(TYPE_SUPER_FACTORY)) / 100;
    // 2^claims, exact for every count a double can hold and infinite beyond.
    const double d = std::ldexp(1.0, getLv20(type));
    switch (type) {
    case TYPE_BALL1:
        // The 0.1 base is not multiplied, and a level is worth 0.10001, not 0.1.
        return 0.1 + L * 0.10001 * f * d;
    case TYPE_SEC1:
        return L * 1 * f * d;
    case TYPE_QUALITY1:
        return std::max(L * 10 * f * d, 1.0);
    default:
        break;
    }
    // Evaluated left to right, as the table's values were tuned with.
    const double v = CONFIG[*position].value;
    switch (*position % 3) {
    case 0:
        return L * v * 60 / 500 * f * d;
    case 1:
        return L * v * f * d;
    default:
        return L * v * 60 / 10 * f * d;
    }
}

double UpgradeManager::getPay(std::uint32_t type, std::uint32_t level) {
    if (type == TYPE_KEY)
        return 999;
    const auto position = positionOf(type);
    if (!position)
        return level;
    const double whole = std::ceil(CONFIG[*position].pay * std::pow(1.1, static_cast<double>(level)));
    // Without a sale the price is the rounded value itself: any product with a reciprocal would
    // make 14 into 14.000000000000002 and refuse a player holding exactly 14. With a sale, one
    // multiplication and one division keep whole discounted prices whole (250 stays 250, where a
    // division by 1.1 gives 249.99999999999997 and a row showing "249").
    const double sale = superLevelValue(TYPE_SUPER_SALE);
    if (sale == 0)
        return std::max(whole, 1.0);
    return std::max(whole * 100 / (100 + sale), 1.0);
}

double UpgradeManager::getSuperPay(std::uint32_t type, std::uint32_t level) {
    const double L = level;
    switch (type) {
    case TYPE_SUPER_AGG:
        return 20;
    case TYPE_SUPER_KEY:
        return 500;
    case TYPE_SUPER_FACTORY:
    case TYPE_SUPER_SALE:
    case TYPE_SUPER_BALL:
    case TYPE_SUPER_PREMIUM:
    case TYPE_SUPER_SEC:
        return std::ceil(std::pow(1.075, L));
    default:
        return std::ceil(10 * std::pow(1.15, L));
    }
}

double UpgradeManager::getSuperValue(std::uint32_t type, std::uint32_t level) {
    const double L = level;
    switch (type) {
    case TYPE_SUPER_AGG:
        return level == 0 ? 60 : 100;
    case TYPE_SUPER_FACTORY:
    case TYPE_SUPER_SALE:
    case TYPE_SUPER_BALL:
    case TYPE_SUPER_PREMIUM:
        return 5 * L;
    case TYPE_SUPER_KEY:
    case TYPE_SUPER_SEC:
        return 10 * L;
    default:
        return 0;
    }
}

double UpgradeManager::getTotalValue(std::uint32_t type) {
    return getTotalValue(type, AD2xManager::isEnable());
}

double UpgradeManager::getTotalValue(std::uint32_t type, bool boosted) {
    const auto sum = [](const auto& family) {
        double total = 0;
        for (const auto t : family)
            total += getValue(t, data().level(t));
        return total;
    };
    double total = 0;
    if (type == TYPE_BALL1)
        total = sum(AR_TYPE_BALL);
    else if (type == TYPE_SEC1)
        total = sum(AR_TYPE_SEC) + data().sec_rate;
    else if (type == TYPE_QUALITY1)
        total = sum(AR_TYPE_QUALITY);
    else
        return 0;
    return boosted ? total * 2 : total;
}

double UpgradeManager::getCanValue() {
    const double perCan = getTotalValue(TYPE_QUALITY1);
    if (!Framework::current().data || !Framework::current().data->isPremium())
        return perCan;
    return perCan * 5 * (1 + superLevelValue(TYPE_SUPER_PREMIUM) / 100);
}

bool UpgradeManager::upgrade(std::uint32_t type) {
    if (type == TYPE_SEC_RATE) {
        data().sec_rate += getTotalValue(TYPE_SEC1);
        save();
        return true;
    }
    const auto name = typeToString(type);
    if (name.empty())
        return false;

    const auto level = data().level(type);
    const double price = getPay(type, level);
    const auto& gold = GoldManager::getInstance();
    // Written as "not at least" so that a lemon count that is not a number buys nothing.
    if (!(gold->gold() >= price))
        return false;
    // Before the price is paid: from here the record waits for the levels.
    holdRecord();
    gold->setGold(gold->gold() - price);
    data().setLevel(type, nextLevel(level));
    FirebaseManager::logEvent(FirebaseManager::shopEvent(shopName(type)));

    if (level == 0) {
        if (progressStage() >= 4)
            gold->addKey(1);
        dispatcher()->dispatchEvent(rt::Event(rt::Event::CHANGE));
    }
    save();
    return true;
}

bool UpgradeManager::superUpgradeAble(std::uint32_t type) {
    if (typeToString(type).empty())
        return false;
    const double price = getSuperPay(type, data().level(type));
    const auto& gold = GoldManager::getInstance();
    return (type == TYPE_SUPER_KEY ? gold->gem() : gold->key()) >= price;
}

bool UpgradeManager::superUpgrade(std::uint32_t type) {
    if (!superUpgradeAble(type))
        return false;
    const auto level = data().level(type);
    const auto price = static_cast<std::int64_t>(getSuperPay(type, level));
    const auto& gold = GoldManager::getInstance();
    // Before the price is paid: from here the record waits for the levels.
    holdRecord();
    if (type == TYPE_SUPER_KEY)
        gold->addGem(-price);
    else
        gold->addKey(-price);
    data().setLevel(type, nextLevel(level));
    save();
    FirebaseManager::logEvent(FirebaseManager::shopEvent(typeToString(type)));
    return true;
}

bool UpgradeManager::upgrade20(std::uint32_t type) {
    const auto allowed = static_cast<std::int64_t>(data().level(type) / SETTING_LV20);
    const auto claimed = getLv20(type);
    if (allowed < 1 || claimed >= allowed)
        return false;
    if (data_lv20().size() <= type)
        data_lv20().resize(type + 1, 0);
    data_lv20()[type] = claimed + 1;
    save();
    return true;
}

void UpgradeManager::adUpgrade(std::uint32_t type) {
    if (typeToString(type).empty())
        return;
    data().setLevel(type, nextLevel(data().level(type)));
    FirebaseManager::logEvent(FirebaseManager::SHOP_AD, FirebaseManager::PARAM_TYPE, shopName(type));
    save();
}

bool UpgradeManager::upgradeAble() {
    for (const auto type : AR_TYPE)
        if (data().level(type) == 0)
            return GoldManager::getInstance()->gold() >= getPay(type, 0);
    return false;
}

std::uint32_t UpgradeManager::getTutorial() {
    for (std::uint32_t p = 0; p < AR_TYPE.size(); ++p)
        if (data().level(AR_TYPE[p]) == 0)
            return p;
    return static_cast<std::uint32_t>(AR_TYPE.size());
}

bool UpgradeManager::checkEscape() {
    return getTutorial() >= getLimitEscape();
}

std::string UpgradeManager::escapeLockText() {
    return "Unlock at Level " + std::to_string(getLimitEscape());
}

void UpgradeManager::updateSec() {
    dispatcher()->dispatchEvent(rt::Event(CHANGE_INCOME));
}

void UpgradeManager::escape() {
    if (getTutorial() < getLimitEscape())
        return;
    auto& gameData = *Framework::current().data;
    const auto& gold = GoldManager::getInstance();

    // Both stores as one revision, held from before the keys are paid: a crash leaves the moment
    // before the escape or the one after it, never keys without the reset or a reset that paid
    // nothing.
    holdRecord();
    std::int64_t reward = GoldManager::getTotalKey();
    if (gameData.isDoubleEscape) {
        gameData.isDoubleEscape = false;
        reward *= 2;
    }
    gold->addKey(reward);

    // The reset of memoryReset, without emptying the level store on disk first: the record
    // written below replaces it in one atomic write, so a crash in between cannot lose the key
    // shop's levels, which live in the same store.
    data().reset();
    data_lv20().clear();
    auto& record = gameData.memoryLoad();
    record.ar.clear();

    data().setLevel(TYPE_BALL1, 1);
    data().setLevel(TYPE_SEC1, 1);
    record.SAVE_SCROLL_Y = 0.0;
    gold->setGold(1);

    // A count that is not a whole number of 0 or more has been edited like a wrong shadow.
    const bool countReadable = std::isfinite(record.count_escape2) && record.count_escape2 >= 0 &&
                               record.count_escape2 == std::trunc(record.count_escape2);
    if (!record.count_escape2_key || *record.count_escape2_key == 0)
        record.count_escape2_key = ShadowGuard::shadow(record.count_escape2);
    const bool counted =
        countReadable && ShadowGuard::agrees(record.count_escape2, *record.count_escape2_key);
    if (counted) {
        record.count_escape2 += 1;
        record.count_escape2_key = ShadowGuard::shadow(record.count_escape2);
    }

    gameData.memorySave();
    writeNow();

    if (counted && record.readyGameCenter) {
        GameCenterManager::submitScore(Framework::isAndroid() ? GameCenterID::LEADERBOARD_AND_ESCAPE()
                                                              : GameCenterID::LEADERBOARD_IOS_ESCAPE(),
                                       record.count_escape2);
    }
}

nlohmann::json UpgradeManager::levelsJson() {
    return UpgradeRecord::toJson(data(), data_lv20());
}

void UpgradeManager::flushPending() {
    if (current().pending_)
        writeNow();
}

void UpgradeManager::save() {
    current().pending_ = true;
    holdRecord();
    // In the background the app may be ended without another word, so nothing waits there.
    const auto& record = Framework::current().data;
    if (record && !record->isActive())
        writeNow();
    else
        scheduleWrite(kWriteDelay);
}

void UpgradeManager::holdRecord() {
    if (const auto& record = Framework::current().data)
        record->holdForLevels(&UpgradeManager::writeNow);
}

void UpgradeManager::scheduleWrite(std::chrono::milliseconds delay) {
    auto& self = current();
    if (self.pendingWrite_.pending())
        return;
    self.pendingWrite_ = rt::Runtime::current().scheduler().schedule(delay, [] { writeNow(); });
}

bool UpgradeManager::writeNow() {
    auto& self = current();
    self.pendingWrite_.cancel();
    GameData* record = Framework::current().data.get();
    // Without a save record there is no second store to agree with.
    const std::uint64_t revision = record ? self.committedRevision_ + 1 : self.committedRevision_;
    nlohmann::json levels = UpgradeRecord::toJson(self.data_, self.data_lv20_);
    bool written =
        UpgradeRecord::write(levelStore(), levels, revision, self.committedLevels_, self.committedRevision_);
    // The record follows only once the levels are on disk: were their write to fail on the
    // writer's thread, a record written after it would hold a price paid for nothing.
    if (written) {
        rt::Runtime::current().stores().drain();
        written = !levelStore().owesWrite();
    }
    written = written && (!record || record->writeRevision(revision));
    if (!written) {
        // The price stays paid, so the level must not be lost: it stays pending until a write
        // succeeds (a full disk may clear), and the record waits with it.
        self.pending_ = true;
        scheduleWrite(kRetryDelay);
        return false;
    }
    self.pending_ = false;
    self.committedRevision_ = revision;
    self.committedLevels_ = std::move(levels);
    updateSec();
    return true;
}

} // namespace game
