/*
 * Runs one row of the key shop from the game's upgrade levels. symbolReady readies the named
 * children and starts polling, but the row stays inert until init gives it a type, because update,
 * poll and onBuy return early while type_ is negative. From then on update draws level, value and
 * price, while poll refreshes only the button's opacity, so a change in the keys shows without an
 * event. Presses and moves feed tap_, which onBuy consults before it spends anything.
 */
#include "game/shop/SlotShopKey.h"

#include "game/framework/GameFont.h"
#include "game/framework/GameSound.h"
#include "game/geom/AdjustColorMatrix.h"
#include "game/transitions/Normal.h"
#include "game/transitions/Shock.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/Localizing.h"
#include "game/utils/StringUtil.h"
#include "game/utils/TextFit.h"
#include "runtime/MouseEvent.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/TextField.h"

#include <cmath>

namespace game {

namespace {
constexpr const char* TF_TITLE = "tf_title";
constexpr const char* TF_LEVEL = "tf_level";
constexpr const char* TF_PAY = "tf_pay";
constexpr const char* TF_VALUE = "tf_value";
constexpr const char* TF_VALUE_UP = "tf_value_up";
constexpr const char* IMG = "img";
constexpr const char* ICON = "icon";
constexpr const char* BTN = "btn";
// The picture of a type is its frame: type number − 99.
constexpr std::int32_t PICTURE_BASE = 99;
constexpr double REFUSAL_SHAKE = 10;

rt::ColorMatrixFilter greyscale() {
    AdjustColorMatrix matrix;
    matrix.adjustSaturation(-100);
    return matrix.toFilter();
}

// Gives the localisation key of a type's title, or null for a type outside these six; init turns
// null into an empty title instead of looking it up.
const char* titleKey(std::uint32_t type) {
    switch (type) {
    case UpgradeManager::TYPE_SUPER_AGG:
        return "SlotKeyShop-agg";
    case UpgradeManager::TYPE_SUPER_FACTORY:
        return "SlotKeyShop-factory";
    case UpgradeManager::TYPE_SUPER_SALE:
        return "SlotKeyShop-sale";
    case UpgradeManager::TYPE_SUPER_BALL:
        return "SlotKeyShop-ball";
    case UpgradeManager::TYPE_SUPER_SEC:
        return "SlotKeyShop-sec";
    case UpgradeManager::TYPE_SUPER_PREMIUM:
        return "SlotKeyShop-premium";
    default:
        return nullptr;
    }
}

std::string percent(double v) {
    // The values are whole percents; the short form keeps them plain ("60", "+5").
    return StringUtil::numberShotString(v) + "%";
}
} // namespace

void SlotShopKey::symbolReady() {
    for (const char* name : {TF_TITLE, TF_LEVEL, TF_PAY, TF_VALUE, TF_VALUE_UP}) {
        if (auto* field = dynamic_cast<rt::TextField*>(getChildByName(name).get())) {
            GameFont::setTextField(field);
            // The comparison is by pointer, which works because the list holds the TF_TITLE
            // constant itself. The other four fields ignore the mouse, so they cannot take a click
            // meant for the button.
            if (name != TF_TITLE)
                field->setMouseEnabled(false);
        }
    }
    if (auto icon = getChildByName(ICON))
        icon->setMouseEnabled(false);
    if (auto img = std::dynamic_pointer_cast<rt::MovieClip>(getChildByName(IMG))) {
        // Stopped and hidden until init knows which frame belongs to the type; otherwise the clip
        // could play through its pictures.
        img->stop();
        img->setVisible(false);
    }
    timer_ = std::make_unique<rt::Timer>(POLL);
    tick_ = timer_->subscribe(rt::Timer::TIMER, [this](rt::Event&) { poll(); });
    timer_->start();
    if (auto btn = getChildByName(BTN))
        buy_ = btn->subscribe(rt::MouseEvent::CLICK, this, &SlotShopKey::onBuy);
    press_ = subscribe(rt::MouseEvent::MOUSE_DOWN, this, &SlotShopKey::onPress);
    move_ = subscribe(rt::MouseEvent::MOUSE_MOVE, this, &SlotShopKey::onMove);
    // The one-second timer alone would leave the button at its starting opacity for a whole
    // period, so one extra poll runs after 10 ms.
    firstPoll_ = rt::Runtime::current().scheduler().schedule(FIRST_POLL, [this] { poll(); });
}

void SlotShopKey::init(std::uint32_t type) {
    type_ = static_cast<std::int32_t>(type);
    if (auto img = std::dynamic_pointer_cast<rt::MovieClip>(getChildByName(IMG))) {
        // Type 100, for instance, shows frame 1 and type 103 shows frame 4.
        img->gotoAndStop(type_ - PICTURE_BASE);
        img->setVisible(true);
    }
    update();
    if (auto* title = dynamic_cast<rt::TextField*>(getChildByName(TF_TITLE).get())) {
        const char* key = titleKey(type);
        title->setText(key ? Localizing::get(key) : std::string());
        TextFit::fit(*title);
    }
}

bool SlotShopKey::isMax() const {
    return type_ == static_cast<std::int32_t>(UpgradeManager::TYPE_SUPER_AGG) &&
           UpgradeManager::getLevel(UpgradeManager::TYPE_SUPER_AGG) >= 1;
}

void SlotShopKey::update() {
    if (type_ < 0)
        return;
    const auto type = static_cast<std::uint32_t>(type_);
    const auto level = static_cast<std::uint32_t>(UpgradeManager::getLevel(type));
    auto text = [this](const char* name, const std::string& value) {
        if (auto* field = dynamic_cast<rt::TextField*>(getChildByName(name).get()))
            field->setText(value);
    };
    const double value = UpgradeManager::getSuperValue(type, level);
    text(TF_LEVEL, "Lv." + std::to_string(level));
    text(TF_VALUE, percent(value));
    auto btn = getChildByName(BTN);
    if (!isMax()) {
        if (auto icon = getChildByName(ICON))
            icon->setVisible(true);
        text(TF_PAY, StringUtil::numberShotString(UpgradeManager::getSuperPay(type, level)));
        // Shows the gain, not the new total: a value of 10 now and 15 at the next level reads
        // "+5%".
        text(TF_VALUE_UP, "+" + percent(UpgradeManager::getSuperValue(type, level + 1) - value));
        if (btn)
            btn->setFilters({});
    } else {
        if (auto icon = getChildByName(ICON))
            icon->setVisible(false);
        text(TF_PAY, "");
        text(TF_VALUE_UP, "MAX");
        if (btn)
            btn->setFilters({greyscale()});
    }
    UpgradeManager::updateSec();
}

void SlotShopKey::poll() {
    if (type_ < 0 || isMax())
        return;
    // Opacity is only a hint: a dimmed button still takes clicks, and superUpgrade decides at that
    // moment whether the buy goes through.
    if (auto btn = getChildByName(BTN))
        btn->setAlpha(
            UpgradeManager::superUpgradeAble(static_cast<std::uint32_t>(type_)) ? 1 : UNAFFORDABLE_ALPHA);
}

void SlotShopKey::onPress(rt::Event& e) {
    auto& m = static_cast<rt::MouseEvent&>(e);
    tap_.press(m.stageX(), m.stageY());
}

void SlotShopKey::onMove(rt::Event& e) {
    auto& m = static_cast<rt::MouseEvent&>(e);
    tap_.move(m.stageX(), m.stageY());
}

void SlotShopKey::onBuy(rt::Event&) {
    if (!tap_.isTap() || type_ < 0 || isMax())
        return;
    // A COMPLETE or CANCEL listener may drop the last reference to the row, so this one holds it
    // until the method returns.
    auto keep = shared_from_this();
    const auto type = static_cast<std::uint32_t>(type_);
    if (UpgradeManager::superUpgrade(type)) {
        GameSound::getInstance()->cashreg();
        // Redrawn before COMPLETE goes out, so listeners find the new level in place; calling poll
        // here spares the button up to a second of stale opacity.
        update();
        poll();
        dispatchEvent(rt::Event(rt::Event::COMPLETE));
    } else {
        GameSound::getInstance()->cannot();
        // The picture first jumps to x - 10 and comes to rest where it began. Without a picture
        // create returns null, and CANCEL still goes out.
        Shock::create(getChildByName(IMG), "x", Normal::easing(), REFUSAL_SHAKE);
        dispatchEvent(rt::Event(rt::Event::CANCEL));
    }
}

} // namespace game
