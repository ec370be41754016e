/*
 * Drives the lemon display on the main stage. A gold change passes through updateGold(), which
 * either tweens the number upwards or sets it at once; both ways end in displayGold(), which
 * writes the texts and decides on sound and can pile. An upgrade change refreshes the pile alone.
 * The views are looked up by name at each use instead of being kept, so a missing one is skipped
 * and a replaced one is picked up.
 */
#include "game/ui/GoldCounter.h"

#include "game/ClearStage.h"
#include "game/GoldManager.h"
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
// The counter shows a change before anyone else hears of it.
constexpr int FIRST = 1000;

std::shared_ptr<rt::DisplayObject> rootChild(const char* name) {
    auto& root = Framework::current().root;
    return root ? root->getChildByName(name) : nullptr;
}

std::shared_ptr<rt::TextField> rootText(const char* name) {
    return std::dynamic_pointer_cast<rt::TextField>(rootChild(name));
}

double levelOf(std::uint32_t type) {
    return UpgradeManager::getLevel(type);
}

// The play field's area clip, which the play logic puts on the main stage at every game start.
std::shared_ptr<rt::gpu::GpuSprite> playArea() {
    auto& root = Framework::current().root;
    if (!root)
        return nullptr;
    const std::any* area = root->dynamicProperty(AREA);
    if (!area)
        return nullptr;
    // An any_cast matches the exact stored type and knows nothing of base classes, so each pointer
    // type the property may hold is tried in turn.
    if (const auto* clip = std::any_cast<std::shared_ptr<rt::gpu::GpuClip>>(area))
        return *clip;
    if (const auto* sprite = std::any_cast<std::shared_ptr<rt::gpu::GpuSprite>>(area))
        return *sprite;
    if (const auto* object = std::any_cast<std::shared_ptr<rt::gpu::GpuDisplayObject>>(area))
        return std::dynamic_pointer_cast<rt::gpu::GpuSprite>(*object);
    return nullptr;
}

} // namespace

GoldCounter::GoldCounter() {
    // Both handles are members, so the subscriptions, which point at this counter, end with it.
    rt::ListenerOptions first;
    first.priority = FIRST;
    goldChange_ = GoldManager::getInstance()->subscribe(GoldManager::CHANGE_GOLD, this,
                                                        &GoldCounter::onGoldChange, first);
    upgradeChange_ =
        UpgradeManager::dispatcher()->subscribe(rt::Event::CHANGE, this, &GoldCounter::onUpgradeChange);
}

void GoldCounter::onGoldChange(rt::Event&) {
    // Read at each change, because updateGold() counts up from this value and not from whatever
    // number is on screen.
    previous_ = GoldManager::getInstance()->previousGold();
    updateGold();
}

void GoldCounter::onUpgradeChange(rt::Event&) {
    updateCanBG();
}

void GoldCounter::updateGold() {
    auto tfGold = rootText(TF_GOLD);
    auto tfShort = rootText(TF_GOLD_SHORT);
    auto tfSub = rootText(TF_GOLD_SUB);
    // The three texts are needed together; if one is missing, the rest of the display stays
    // untouched too.
    if (!tfGold || !tfShort || !tfSub)
        return;
    auto viewBG = rootChild(VIEW_BG);
    auto icon = rootChild(ICON_GOLD);
    GameData* data = Framework::current().data.get();
    const int stage = data ? data->memoryLoad().isClear : ClearStage::NEW_GAME;

    // Before any progress the whole counter is blank, and the return keeps a count-up and its
    // sounds from starting.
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

    const double current = GoldManager::getInstance()->gold();
    // A previous count of 0 is taken as no earlier count, so the number appears without a rise:
    // from 0 to 5, previous_ becomes 5 and the branch below shows 5 at once.
    if (previous_ == 0)
        previous_ = current;
    // A count-up still running would go on writing its own values over the new ones.
    countUp_.remove();
    // Only gains are animated: 10 to 25 counts up, while a payment from 25 to 10 shows 10 straight
    // away.
    if (previous_ < current) {
        rt::TweenTarget target;
        target.get = [this] { return goldDetail_; };
        target.set = [this](double v) { displayGold(v); };
        // The tween manager stops the count-up before the counter goes.
        target.alive = [] { return true; };
        countUp_.push(
            rt::Tween::create(std::move(target), rt::Easing::linear, previous_, current, COUNT_UP_SECONDS));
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
        // The background stays on its "first" frame until this upgrade has a level.
        if (levelOf(UpgradeManager::TYPE_SEC1) != 0)
            bg->gotoAndStop(1);
        else
            bg->gotoAndStop(VIEW_BG_FIRST);
    }
}

void GoldCounter::displayGold(double v) {
    goldDetail_ = v;
    // Stays 0 when the texts are missing, which selects the single drop sound below.
    std::size_t length = 0;
    auto tfGold = rootText(TF_GOLD);
    auto tfShort = rootText(TF_GOLD_SHORT);
    auto tfSub = rootText(TF_GOLD_SUB);
    if (tfGold && tfShort && tfSub) {
        std::string text = GoldManager::longForm(v);
        length = text.size();
        // The length is taken before this move, which leaves the string's content unspecified.
        tfGold->setText(std::move(text));
        tfShort->setText(StringUtil::numberShotString(v));
        rt::TextFormat format;
        format.size = GoldManager::longFontSize(length);
        tfGold->setTextFormat(format);
        tfSub->setText(GoldManager::fractionText(v));
    }
    // The count-up passes through many fractions, and sound and pile react to whole lemons only:
    // 12.2 to 12.9 does nothing here, 12.9 to 13.1 does.
    if (std::trunc(lastDisplayed_) != std::trunc(v)) {
        // Testing both ends catches a crossing in either direction: 9 to 50 and 50 to 9 refresh
        // the pile, 11 to 12 does not.
        if (lastDisplayed_ <= CAN_PILE_FOLLOW || v <= CAN_PILE_FOLLOW)
            updateCanBG();
        // A falling count is silent.
        if (lastDisplayed_ < v) {
            if (auto sound = GameSound::getInstance()) {
                if (length <= SINGLE_DROP_LENGTH)
                    sound->candrop();
                else
                    sound->candrop_loop();
            }
        }
    }
    // Stored last, since the tests above compare against the value shown before.
    lastDisplayed_ = v;
}

void GoldCounter::updateCanBG() {
    auto area = playArea();
    auto pile = area ? area->getChildByName<rt::gpu::GpuClip>(CAN_PILE) : nullptr;
    if (!pile)
        return;
    const std::uint32_t types = UpgradeManager::getTutorial();
    // This check also protects the unsigned subtraction below, where 2 - 3 would wrap to a huge
    // number.
    if (types < CAN_PILE_FROM_TYPES) {
        pile->setVisible(false);
        return;
    }
    pile->setVisible(true);
    // Frames count from 1: three open types show frame 1, five show frame 3.
    pile->gotoAndStop(static_cast<int>(types - CAN_PILE_FROM_TYPES + 1));
}

} // namespace game
