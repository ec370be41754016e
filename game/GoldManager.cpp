#include "game/GoldManager.h"

#include "game/ClearStage.h"
#include "game/event/ValueEvent.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameSound.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/StringUtil.h"
#include "runtime/Easing.h"
#include "runtime/MovieClip.h"
#include "runtime/TextField.h"
#include "runtime/TextFormat.h"
#include "runtime/Tween.h"
#include "runtime/gpu/GpuClip.h"
#include "runtime/gpu/GpuSprite.h"

#include <any>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

constexpr const char* TF_GOLD = "tf_gold";
constexpr const char* TF_GOLD_SHORT = "tf_gold_short";
constexpr const char* TF_GOLD_SUB = "tf_gold_sub";
constexpr const char* VIEW_BG = "viewBG";
constexpr const char* ICON_GOLD = "icon_gold";
constexpr const char* VIEW_BG_FIRST = "first";
constexpr const char* AREA = "area";
constexpr const char* CAN_PILE = "mc_can_pile";
// The pile shows once this many upgrade types are open, one frame per further type.
constexpr std::uint32_t CAN_PILE_FROM_TYPES = 3;

// Up to this long the long counter's rise plays the single can drop, beyond it the loop.
constexpr std::size_t SINGLE_DROP_LENGTH = 4;
// At or below this many lemons the can pile follows the counter.
constexpr double CAN_PILE_FOLLOW = 10;

std::shared_ptr<GoldManager>& holder() {
    static std::shared_ptr<GoldManager> instance;
    return instance;
}

std::shared_ptr<rt::DisplayObject> rootChild(const char* name) {
    return Framework::root ? Framework::root->getChildByName(name) : nullptr;
}

std::shared_ptr<rt::TextField> rootText(const char* name) {
    return std::dynamic_pointer_cast<rt::TextField>(rootChild(name));
}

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

// The play field's area clip, which the play logic puts on the main stage at every game start.
std::shared_ptr<rt::gpu::GpuSprite> playArea() {
    if (!Framework::root)
        return nullptr;
    const std::any* area = Framework::root->dynamicProperty(AREA);
    if (!area)
        return nullptr;
    if (const auto* clip = std::any_cast<std::shared_ptr<rt::gpu::GpuClip>>(area))
        return *clip;
    if (const auto* sprite = std::any_cast<std::shared_ptr<rt::gpu::GpuSprite>>(area))
        return *sprite;
    if (const auto* object = std::any_cast<std::shared_ptr<rt::gpu::GpuDisplayObject>>(area))
        return std::dynamic_pointer_cast<rt::gpu::GpuSprite>(*object);
    return nullptr;
}

} // namespace

const std::shared_ptr<GoldManager>& GoldManager::getInstance() {
    auto& instance = holder();
    if (!instance) {
        instance = std::make_shared<GoldManager>();
        UpgradeManager::dispatcher->listen(rt::Event::CHANGE, instance, &GoldManager::onUpgradeChange);
    }
    return instance;
}

void GoldManager::resetInstance() {
    auto& instance = holder();
    if (!instance)
        return;
    UpgradeManager::dispatcher->unlisten(rt::Event::CHANGE, instance.get(), &GoldManager::onUpgradeChange);
    instance.reset();
}

GoldManager::GoldManager() = default;

GoldManager::~GoldManager() {
    stopCountUp();
}

double GoldManager::gold() {
    if (!goldLoaded_) {
        goldLoaded_ = true;
        GameData* data = Framework::data.get();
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
    if (GameData* data = Framework::data.get()) {
        data->memoryLoad().gold = v;
        data->memorySave();
    }
    updateGold();
    dispatchEvent(rt::Event(CHANGE_GOLD));
}

std::int32_t GoldManager::key() {
    if (!keyLoaded_) {
        keyLoaded_ = true;
        GameData* data = Framework::data.get();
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
    if (GameData* data = Framework::data.get()) {
        data->memoryLoad().key = key_;
        data->memorySave();
    }
    changed(CHANGE_KEY, gotKeys_);
}

std::int32_t GoldManager::gem() {
    if (!gemLoaded_) {
        gemLoaded_ = true;
        GameData* data = Framework::data.get();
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
    if (GameData* data = Framework::data.get()) {
        data->memoryLoad().gem = gem_;
        data->memorySave();
    }
    changed(CHANGE_GEM, change);
}

void GoldManager::changed(const char* type, std::int64_t change) {
    ValueEvent e(type, change);
    dispatchEvent(e);
}

double GoldManager::getReturnKey(std::uint32_t t) {
    const double n = t;
    return (1 + n) * (n / 2) + n * 2;
}

std::int32_t GoldManager::getKeyBonusPercent() {
    const auto type = UpgradeManager::TYPE_SUPER_KEY;
    return toInt32(UpgradeManager::getSuperValue(type, static_cast<std::uint32_t>(levelOf(type))));
}

std::int32_t GoldManager::getKeyBonus(std::int32_t reward, std::int32_t percent) {
    // A real-valued factor (0.1 × level) drops a key at some levels (250 × 2.3 is 574.99...).
    const std::int64_t bonus = static_cast<std::int64_t>(reward) * percent / 100;
    return toInt32(static_cast<double>(bonus));
}

std::int32_t GoldManager::getTotalKey2(std::int32_t t) {
    const std::int32_t r = toInt32(getReturnKey(static_cast<std::uint32_t>(t)));
    return toInt32(static_cast<double>(r) + getKeyBonus(r, getKeyBonusPercent()));
}

std::int32_t GoldManager::getTotalKey() {
    return getTotalKey2(static_cast<std::int32_t>(UpgradeManager::getTutorial()));
}

void GoldManager::reset() {
    setGold(0);
    setGem(0);
    setKey(0);
    previous_ = 0;
}

void GoldManager::stopCountUp() {
    if (countUp_) {
        countUp_->stop();
        countUp_.reset();
    }
}

void GoldManager::updateGold() {
    auto tfGold = rootText(TF_GOLD);
    auto tfShort = rootText(TF_GOLD_SHORT);
    auto tfSub = rootText(TF_GOLD_SUB);
    if (!tfGold || !tfShort || !tfSub)
        return;
    auto viewBG = rootChild(VIEW_BG);
    auto icon = rootChild(ICON_GOLD);
    GameData* data = Framework::data.get();
    const int stage = data ? data->memoryLoad().isClear : ClearStage::NEW_GAME;

    if (stage == ClearStage::NEW_GAME) {
        tfGold->setAlpha(0);
        tfShort->setAlpha(0);
        tfSub->setVisible(false);
        if (viewBG)
            viewBG->setAlpha(0);
        if (icon)
            icon->setAlpha(0);
        return;
    }

    const double current = gold();
    if (previous_ == 0)
        previous_ = current;
    stopCountUp();
    if (previous_ < current) {
        // Held weakly: the tween may outlive a manager that tests drop.
        std::weak_ptr<rt::EventDispatcher> weak = weak_from_this();
        rt::TweenTarget target;
        target.get = [weak] {
            auto self = weak.lock();
            return self ? static_cast<GoldManager&>(*self).goldDetail_ : 0.0;
        };
        target.set = [weak](double v) {
            if (auto self = weak.lock())
                static_cast<GoldManager&>(*self).displayGold(v);
        };
        target.alive = [weak] { return !weak.expired(); };
        countUp_ =
            rt::Tween::create(std::move(target), rt::Easing::linear, previous_, current, COUNT_UP_SECONDS);
    } else {
        displayGold(current);
        previous_ = current;
    }

    tfGold->setAlpha(1);
    tfShort->setAlpha(1);
    if (viewBG)
        viewBG->setAlpha(1);
    if (icon)
        icon->setAlpha(1);
    tfSub->setAlpha(levelOf(UpgradeManager::TYPE_BALL1) != 0 ? 1 : 0);
    if (auto bg = std::dynamic_pointer_cast<rt::MovieClip>(viewBG)) {
        if (levelOf(UpgradeManager::TYPE_SEC1) != 0)
            bg->gotoAndStop(1);
        else
            bg->gotoAndStop(VIEW_BG_FIRST);
    }
}

void GoldManager::displayGold(double v) {
    goldDetail_ = v;
    std::size_t length = 0;
    auto tfGold = rootText(TF_GOLD);
    auto tfShort = rootText(TF_GOLD_SHORT);
    auto tfSub = rootText(TF_GOLD_SUB);
    if (tfGold && tfShort && tfSub) {
        std::string text = longForm(v);
        length = text.size();
        tfGold->setText(std::move(text));
        tfShort->setText(StringUtil::numberShotString(v));
        rt::TextFormat format;
        format.size = longFontSize(length);
        tfGold->setTextFormat(format);
        tfSub->setText(fractionText(v));
    }
    if (std::trunc(lastDisplayed_) != std::trunc(v)) {
        if (lastDisplayed_ <= CAN_PILE_FOLLOW || v <= CAN_PILE_FOLLOW)
            updateCanBG();
        if (lastDisplayed_ < v) {
            if (auto sound = GameSound::getInstance()) {
                if (length <= SINGLE_DROP_LENGTH)
                    sound->candrop();
                else
                    sound->candrop_loop();
            }
        }
    }
    lastDisplayed_ = v;
}

void GoldManager::onUpgradeChange(rt::Event&) {
    updateCanBG();
}

void GoldManager::updateCanBG() {
    auto area = playArea();
    auto pile = area ? area->getChildByName<rt::gpu::GpuClip>(CAN_PILE) : nullptr;
    if (!pile)
        return;
    const std::uint32_t types = UpgradeManager::getTutorial();
    if (types < CAN_PILE_FROM_TYPES) {
        pile->setVisible(false);
        return;
    }
    pile->setVisible(true);
    pile->gotoAndStop(static_cast<int>(types - CAN_PILE_FROM_TYPES + 1));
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
