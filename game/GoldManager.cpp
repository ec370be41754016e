#include "game/GoldManager.h"

#include "game/event/ValueEvent.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/upgrade/UpgradeManager.h"
#include "runtime/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace game {

namespace {

// A Number taken as a 32-bit integer the way the phone runtime converts it: cut toward zero and
// wrapped modulo 2^32; NaN and the infinities give 0. A plain cast would be undefined there.
std::int32_t toInt32(double v) {
    if (!std::isfinite(v))
        return 0;
    constexpr double TWO_32 = 4294967296.0;
    double m = std::fmod(std::trunc(v), TWO_32);
    if (m < 0)
        m += TWO_32;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m));
}

double levelOf(std::uint32_t type) {
    return UpgradeManager::getLevel(type);
}

// Grants and spends of keys and gems stop at the ends of the count's 32-bit range: a huge grant
// neither overflows the sum nor wraps into a debt.
std::int64_t countSum(std::int32_t count, std::int64_t amount) {
    constexpr auto low = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());
    constexpr auto high = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max());
    std::int64_t sum = 0;
    if (__builtin_add_overflow(static_cast<std::int64_t>(count), amount, &sum))
        return amount < 0 ? low : high;
    return std::clamp(sum, low, high);
}

} // namespace

std::shared_ptr<GoldManager> GoldManager::getInstance() {
    return Framework::current().shared<GoldManager>();
}

double GoldManager::gold() {
    if (!goldLoaded_) {
        goldLoaded_ = true;
        GameData* data = Framework::current().data.get();
        const double stored = data ? data->memoryLoad().gold : 0;
        // NaN reads like a missing amount: both leave the player with no lemons.
        if (stored == 0 || std::isnan(stored)) {
            gold_ = 0;
            if (data) {
                data->memoryLoad().gold = 0;
                data->memorySave();
            }
        } else {
            gold_ = stored;
        }
    }
    return gold_;
}

void GoldManager::setGold(double v) {
    previous_ = gold();
    gold_ = v;
    if (GameData* data = Framework::current().data.get()) {
        data->memoryLoad().gold = v;
        data->memorySave();
    }
    dispatchEvent(rt::Event(CHANGE_GOLD));
}

std::int32_t GoldManager::key() {
    if (!keyLoaded_) {
        keyLoaded_ = true;
        GameData* data = Framework::current().data.get();
        const std::int32_t stored = data ? data->memoryLoad().key : 0;
        key_ = stored != 0 ? stored : guard(0);
        if (data && stored == 0) {
            data->memoryLoad().key = key_;
            data->memorySave();
        }
    }
    return guard(key_);
}

void GoldManager::setKey(std::int64_t v) {
    const std::int32_t old = key();
    // Beyond the 32-bit range the count wraps (modular since C++20).
    const auto count = static_cast<std::int32_t>(v);
    gotKeys_ = static_cast<std::int64_t>(count) - old;
    key_ = guard(count);
    if (GameData* data = Framework::current().data.get()) {
        data->memoryLoad().key = key_;
        data->memorySave();
    }
    changed(CHANGE_KEY, gotKeys_);
}

std::int32_t GoldManager::gem() {
    if (!gemLoaded_) {
        gemLoaded_ = true;
        GameData* data = Framework::current().data.get();
        const std::int32_t stored = data ? data->memoryLoad().gem : 0;
        gem_ = stored != 0 ? stored : guard(0);
        if (data && stored == 0) {
            data->memoryLoad().gem = gem_;
            data->memorySave();
        }
    }
    return guard(gem_);
}

void GoldManager::setGem(std::int64_t v) {
    const std::int32_t old = gem();
    const auto count = static_cast<std::int32_t>(v);
    const std::int64_t change = static_cast<std::int64_t>(count) - old;
    gem_ = guard(count);
    if (GameData* data = Framework::current().data.get()) {
        data->memoryLoad().gem = gem_;
        data->memorySave();
    }
    changed(CHANGE_GEM, change);
}

void GoldManager::addGold(double amount) {
    if (!std::isfinite(amount)) {
        rt::Log::warning("lemons: a change that is not a finite number is ignored");
        return;
    }
    const double current = gold();
    double sum = current + amount;
    if (std::isfinite(current) && !std::isfinite(sum))
        sum = std::copysign(std::numeric_limits<double>::max(), sum);
    setGold(sum);
}

void GoldManager::addKey(std::int64_t amount) {
    setKey(countSum(key(), amount));
}

void GoldManager::addGem(std::int64_t amount) {
    setGem(countSum(gem(), amount));
}

void GoldManager::changed(const char* type, std::int64_t change) {
    ValueEvent e(type, change);
    dispatchEvent(e);
}

double GoldManager::getReturnKey(std::uint32_t t) {
    const double n = t;
    return (1 + n) * (n / 2) + n * 2;
}

std::int32_t GoldManager::getTotalKey2(std::int32_t t) {
    const std::int32_t r = toInt32(getReturnKey(static_cast<std::uint32_t>(t)));
    const auto type = UpgradeManager::TYPE_SUPER_KEY;
    const double p = UpgradeManager::getSuperValue(type, static_cast<std::uint32_t>(levelOf(type))) / 100;
    return toInt32(r + r * p);
}

std::int32_t GoldManager::getTotalKey() {
    return getTotalKey2(static_cast<std::int32_t>(UpgradeManager::getTutorial()));
}

void GoldManager::reset() {
    setGold(0);
    setGem(0);
    setKey(0);
}

std::string GoldManager::longForm(double v) {
    // Infinity would never fall below 1; NaN already fails the test below.
    if (!std::isfinite(v))
        return {};
    std::string text;
    while (v >= 1) {
        const auto g = static_cast<unsigned>(std::trunc(std::fmod(v, 1000)));
        char group[8];
        if (v >= 1000)
            std::snprintf(group, sizeof group, ",%03u", g);
        else
            std::snprintf(group, sizeof group, "%u", g);
        text.insert(0, group);
        v = v / 1000;
    }
    return text;
}

int GoldManager::longFontSize(std::size_t length) {
    if (length <= 14)
        return 30;
    if (length <= 16)
        return 27;
    if (length <= 17)
        return 24;
    if (length <= 18)
        return 22;
    if (length <= 30)
        return 15;
    return 11;
}

std::string GoldManager::fractionText(double v) {
    // The fraction of a non-finite or negative amount has no sensible percentage; a cast of it to
    // an unsigned integer would be undefined.
    unsigned percent = 0;
    if (std::isfinite(v) && v > 0)
        percent = static_cast<unsigned>(std::fmod(v, 1.0) * 100);
    return std::to_string(percent) + "%";
}

} // namespace game
