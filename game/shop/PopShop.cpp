#include "game/shop/PopShop.h"

#include "game/ClearStage.h"
#include "game/FXKey.h"
#include "game/GoldManager.h"
#include "game/MarkFlag.h"
#include "game/TutoriHand.h"
#include "game/event/ValueEvent.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameScene.h"
#include "game/framework/GameSound.h"
#include "game/framework/HudControl.h"
#include "game/framework/SceneName.h"
#include "game/geom/AdjustColorMatrix.h"
#include "game/popup/PopParticle.h"
#include "game/shop/PopHelpUpgrade.h"
#include "game/shop/SlotShop2.h"
#include "game/shop/UpgradeShopState.h"
#include "game/transitions/FlashingBtn.h"
#include "game/ui/AppleScroll.h"
#include "game/ui/ViewGold.h"
#include "game/ui/ViewKey.h"
#include "game/ui/ViewUpgrade.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/LinkageManager.h"
#include "runtime/DisplayPath.h"
#include "runtime/Easing.h"
#include "runtime/MouseEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "runtime/Tween.h"

#include <string>

namespace game {

namespace {
using UM = UpgradeManager;

rt::ColorMatrixFilter greyFilter() {
    AdjustColorMatrix matrix;
    matrix.adjustSaturation(-100);
    return matrix.toFilter();
}

rt::ColorMatrixFilter darkFilter() {
    AdjustColorMatrix matrix;
    matrix.adjustBrightness(100);
    matrix.adjustContrast(-100);
    matrix.adjustSaturation(-100);
    return matrix.toFilter();
}

int progressStage() {
    return Framework::current().data->memoryLoad().isClear;
}

GameData& data() {
    return *Framework::current().data;
}
} // namespace

std::shared_ptr<PopShop> PopShop::create() {
    auto& state = UpgradeShopState::current();
    if (auto open = state.pop.lock())
        return open;
    auto& run = Framework::current();
    if (!run.scene || run.scene->scene != SceneName::GAME || !run.root)
        return nullptr;
    auto window = std::dynamic_pointer_cast<PopShop>(LinkageManager::getDisplayObject(LINKAGE));
    if (!window)
        return nullptr;
    state.pop = window;
    // Named, so that scripts and tests can reach it from the main stage.
    window->setName(NAME);
    run.root->addChild(window);
    if (ViewUpgrade::isEnable())
        window->setY(GAUGE_OFFSET);
    FirebaseManager::logEvent(FirebaseManager::GAME_SHOP);
    return window;
}

std::shared_ptr<PopShop> PopShop::pop() {
    return UpgradeShopState::current().pop.lock();
}

bool PopShop::isRowShown(bool listed, double top, const rt::Rectangle& viewport) {
    return listed && viewport.y < top + CULL_MARGIN && top < viewport.y + viewport.height;
}

std::optional<std::size_t> PopShop::highlightedRow(int clearStage, std::uint32_t t) {
    if (clearStage >= ClearStage::FIRST_ESCAPE || t >= HIGHLIGHT_BELOW)
        return std::nullopt;
    return t;
}

bool PopShop::closeLocked(int clearStage, std::uint32_t t) {
    return clearStage < ClearStage::IDLE && t < 1;
}

std::shared_ptr<rt::Sprite> PopShop::list() const {
    return std::dynamic_pointer_cast<rt::Sprite>(getChildByName("list"));
}

std::shared_ptr<rt::DisplayObject> PopShop::part(const char* name) const {
    return getChildByName(name);
}

void PopShop::symbolReady() {
    stop();
    filter_ = greyFilter();
    filterDark_ = darkFilter();
    auto rows = list();
    for (std::size_t i = 0; Framework::tryCurrent() && i < UM::TYPE_COUNT; ++i) {
        auto row = SlotShop2::create_object();
        row->setX(ROW_X);
        row->setY(rowY(i));
        if (auto number = std::dynamic_pointer_cast<rt::TextField>(rt::findByPath(*row, "star.tf_num")))
            number->setText(std::to_string(i + 1));
        if (rows)
            rows->addChild(row);
        ar_slot_.push_back(row);
    }
    added_ = subscribe(rt::Event::ADDED_TO_STAGE, this, &PopShop::onAdded);
}

void PopShop::onAdded(rt::Event& event) {
    // Raising an open window adds it again: its set-up runs once, or one tap would buy twice.
    if (event.target() != this || opened_)
        return;
    opened_ = true;
    open();
}

void PopShop::open() {
    auto rows = list();
    auto mask = part("mc_rect");
    if (rows && mask) {
        rect_ = mask->getBounds(this);
        ap_ = AppleScroll::create(rows, rect_);
        ap_->direction = AppleScroll::VERTICAL;
        ap_->strength = SCROLL_STRENGTH;
        rows->setMask(mask);
        mask->setMouseEnabled(false);
        // A mask draws while hidden; unmasked, the rectangle must not cover the rows.
        mask->setVisible(false);
        const auto& saved = data().memoryLoad().SAVE_SCROLL_Y;
        if (saved && *saved != 0)
            rows->setY(*saved);
    }

    for (const auto& row : ar_slot_) {
        rowListeners_.push_back(row->subscribe(rt::Event::COMPLETE, this, &PopShop::onRowComplete));
        rowListeners_.push_back(row->subscribe(rt::Event::CANCEL, this, &PopShop::onRowCancel));
    }
    frame_ = subscribe(rt::Event::ENTER_FRAME, this, &PopShop::onFrame);
    key_ = GoldManager::getInstance()->subscribe(GoldManager::CHANGE_KEY, this, &PopShop::onKey);
    if (auto button = part("btn_close"))
        close_ = button->subscribe(rt::MouseEvent::CLICK, this, &PopShop::onCloseClick);
    removed_ = subscribe(rt::Event::REMOVED_FROM_STAGE, this, &PopShop::onRemoved);

    UM::updateSec();
    tutorialUpdate();
    tutorialStart();
    refreshRows();
}

void PopShop::refreshRows() {
    const auto t = UM::getTutorial();
    auto rows = list();
    if (ap_)
        ap_->enable = t >= SCROLL_FROM;
    if (rows)
        rows->setMask(t >= SCROLL_FROM ? part("mc_rect") : nullptr);

    for (std::size_t i = 0; i < ar_slot_.size(); ++i) {
        auto& row = *ar_slot_[i];
        row.init(UM::AR_TYPE[i]);
        const bool listed = i <= t + 1;
        row.setY(listed ? rowY(i) : 0);
        row.isEnable = listed;

        const bool greyed = i == t + 1;
        auto button = std::dynamic_pointer_cast<rt::MovieClip>(row.getChildByName("btn"));
        auto icon = row.getChildByName("icon");
        auto img = row.getChildByName("img");
        if (button) {
            button->setMouseEnabled(!greyed);
            button->setMouseChildren(!greyed);
            button->setFilters(greyed ? std::vector<rt::ColorMatrixFilter>{filter_}
                                      : std::vector<rt::ColorMatrixFilter>{});
        }
        if (icon)
            icon->setFilters(greyed ? std::vector<rt::ColorMatrixFilter>{filter_}
                                    : std::vector<rt::ColorMatrixFilter>{});
        if (img)
            img->setFilters(greyed ? std::vector<rt::ColorMatrixFilter>{filterDark_}
                                   : std::vector<rt::ColorMatrixFilter>{});
        for (const char* name : {"tf_level", "bar"}) {
            if (auto shown = row.getChildByName(name))
                shown->setVisible(!greyed);
        }
        row.tutori_off = greyed;
    }

    if (rows) {
        auto& g = rows->graphics();
        g.clear();
        g.beginFill(0xFFFFFF, 0);
        g.drawRect(0, 0, EXTENT_WIDTH, extentHeight(t));
        g.endFill();
        if (auto badge = rows->getChildByName("mc_new")) {
            badge->setVisible(t < UM::TYPE_COUNT);
            if (t < UM::TYPE_COUNT) {
                badge->setY(rowY(t));
                rows->setChildIndex(badge.get(), static_cast<int>(rows->numChildren()) - 1);
            }
        }
    }
}

void PopShop::onFrame(rt::Event&) {
    for (const auto& row : ar_slot_) {
        const double top = (list() ? list()->y() : 0) + row->y();
        row->setVisible(isRowShown(row->isEnable, top, rect_));
    }
    if (qualityHint_ && GoldManager::getInstance()->gold() >= UM::getPay(UM::TYPE_QUALITY1, 0)) {
        qualityHint_ = false;
        if (UM::getLevel(UM::TYPE_QUALITY1) == 0)
            rowHint(2);
    }
}

void PopShop::tutorialUpdate() {
    const auto t = UM::getTutorial();
    const int s = progressStage();
    if (s < ClearStage::FIRST_ESCAPE) {
        std::shared_ptr<rt::DisplayObject> target;
        if (auto row = highlightedRow(s, t); row && *row < ar_slot_.size())
            target = ar_slot_[*row]->getChildByName("btn");
        if (target != select_flasing_.lock()) {
            select_flasing_ = target;
            flashing_ = target ? std::make_shared<FlashingBtn>(target) : nullptr;
        }
        if (t == 2 && UM::getLevel(UM::TYPE_QUALITY1) == 0)
            qualityHint_ = true;
    }
    lock_close = closeLocked(s, t);
    if (auto gold = std::dynamic_pointer_cast<ViewGold>(part("viewGold")))
        gold->update();
}

void PopShop::tutorialStart() {
    const int s = progressStage();
    if (s >= ClearStage::FIRST_ESCAPE)
        return;
    const auto t = UM::getTutorial();
    auto& gold = *GoldManager::getInstance();
    if (t == 0) {
        if (auto button = part("btn_close"))
            button->setVisible(false);
        if (data().isEnable(MarkFlag::SHOP_TUTORIAL)) {
            data().saveEnable(MarkFlag::SHOP_TUTORIAL);
            FirebaseManager::logEvent(FirebaseManager::GAME_SHOP_KEY_FX);
        }
        rowHint(0);
        // The first level costs one lemon: a player who has none is given it.
        if (gold.gold() == 0)
            gold.setGold(1);
    } else if (t == 1) {
        rowHint(1);
    }
    if (!data().isEnable(MarkFlag::FIRST_PREMIUM) && gold.gold() < ESCAPE_PRICE &&
        UM::getLevel(UM::TYPE_SEC1) < HINT_SEC1_BELOW) {
        if (data().isEnable(MarkFlag::SHOP_LV20_HINT)) {
            data().saveEnable(MarkFlag::SHOP_LV20_HINT);
            FirebaseManager::logEvent(FirebaseManager::GAME_SHOP_LV20);
        }
        if (auto hint = LinkageManager::getDisplayObject("Res_pop_shop_lv20"))
            addChild(hint);
        if (auto rows = list())
            rows->setY(HINT_LIST_Y);
    }
}

void PopShop::rowHint(std::size_t i) {
    if (i >= ar_slot_.size())
        return;
    tmp_event_.reset();
    auto row = ar_slot_[i];
    TutoriHand::getInstance()->slotTutori(row);
    tmp_event_ = row->subscribe(rt::Event::COMPLETE, [this](rt::Event&) {
        auto& run = Framework::current();
        run.sound->healing();
        run.sound->applause();
        if (run.root)
            run.root->addChild(std::make_shared<PopParticle>());
        // One celebration per hint; the handle of the running listener goes last.
        auto done = std::move(tmp_event_);
    });
}

void PopShop::onRowComplete(rt::Event& event) {
    auto row = rowOf(event);
    if (!row || row->type < 0)
        return;
    helpCheck(*row);
    tutorialUpdate();
    const auto type = static_cast<std::uint32_t>(row->type);
    if (UM::getLevel(type) == 1)
        refreshRows();
    else
        row->init(type);
    scaleEffect(*row);
    feedback_.complete(std::static_pointer_cast<PopShop>(shared_from_this()));
}

std::shared_ptr<SlotShop2> PopShop::rowOf(const rt::Event& event) const {
    for (const auto& row : ar_slot_) {
        if (static_cast<const rt::EventDispatcher*>(row.get()) == event.currentTarget())
            return row;
    }
    return nullptr;
}

void PopShop::scaleEffect(SlotShop2& row) {
    auto img = row.getChildByName("img");
    const bool picture = img && img->visible();
    auto target = picture ? img : row.getChildByName("mc_lv20_up");
    if (target) {
        // From one and a half times the size the art gives it back to that size.
        const double base = picture ? row.pictureScale() : row.claimScale();
        for (const char* axis : {"scaleX", "scaleY"})
            tm_.push(rt::Tween::create(rt::TweenTarget::property(target, axis), &rt::Easing::backInOut,
                                       1.5 * base, base, 1));
    }
    Framework::current().sound->grow();
}

void PopShop::onRowCancel(rt::Event&) {
    feedback_.refuse(std::static_pointer_cast<PopShop>(shared_from_this()), part("viewGold"),
                     PurchaseFeedback::NOT_ENOUGH);
}

void PopShop::helpCheck(const SlotShop2& row) {
    const auto type = static_cast<std::uint32_t>(row.type);
    if (UM::getLevel(type) != 1)
        return;
    int card = 0;
    int flag = 0;
    if (type == UM::TYPE_BALL1) {
        card = 1;
        flag = MarkFlag::HELP_UPGRADE1;
        isUpgradeBall = true;
    } else if (type == UM::TYPE_SEC1) {
        card = 2;
        flag = MarkFlag::HELP_UPGRADE2;
    } else if (type == UM::TYPE_QUALITY1) {
        card = 3;
        flag = MarkFlag::HELP_UPGRADE3;
        isUpgradeQuality = true;
    } else {
        return;
    }
    if (data().isEnable(flag)) {
        data().saveEnable(flag);
        FirebaseManager::logEvent(FirebaseManager::popHelpUpgradeEvent(card));
    }
    if (progressStage() < ClearStage::FIRST_ESCAPE)
        openCard(card);
}

void PopShop::openCard(int card) {
    auto shown = PopHelpUpgrade::pop();
    if (!shown) {
        shown = PopHelpUpgrade::create(card);
        if (shown)
            cardLeft_ = shown->subscribe(rt::Event::REMOVED_FROM_STAGE, [this, card](rt::Event& e) {
                if (e.target() == e.currentTarget())
                    cardClosed(card);
            });
    }
    if (!shown)
        return;
    // The card waits a moment, so the purchase's own effects are seen first.
    shown->setVisible(false);
    std::weak_ptr<PopHelpUpgrade> weak = shown;
    cardReveal_ = rt::Runtime::current().scheduler().schedule(CARD_REVEAL, [weak] {
        if (auto c = weak.lock())
            c->setVisible(true);
    });
}

void PopShop::cardClosed(int card) {
    auto self = std::static_pointer_cast<PopShop>(shared_from_this());
    auto hand = TutoriHand::getInstance();
    switch (card) {
    case 1:
        if (auto button = part("btn_close"))
            button->setVisible(true);
        lock_close = false;
        hand->shopCloseTutori(self);
        break;
    case 2:
        if (ar_slot_.size() > 1)
            ar_slot_[1]->init(UM::TYPE_SEC1);
        lock_close = false;
        if (GoldManager::getInstance()->gold() < UM::getPay(UM::TYPE_QUALITY1, 0))
            hand->shopCloseTutori(self);
        break;
    default:
        if (auto button = part("btn_close")) {
            button->setVisible(true);
            button->setAlpha(1);
            button->setMouseEnabled(true);
        }
        lock_close = false;
        hand->shopCloseTutori(self);
        break;
    }
}

void PopShop::onKey(rt::Event&) {
    auto& run = Framework::current();
    auto& gold = *GoldManager::getInstance();
    const auto gained = gold.gotKeys();
    if (gained <= 0 || !run.root)
        return;
    auto clip = LinkageManager::getClip("Res_fx_getKey");
    if (!clip)
        return;
    clip->setMouseEnabled(false);
    clip->setMouseChildren(false);
    run.root->addChild(clip);
    run.sound->healing();
    auto display = std::dynamic_pointer_cast<ViewKey>(part("viewKey"));
    if (display)
        display->show(static_cast<std::int64_t>(gold.key()) - gained);
    const rt::DisplayObject* raw = clip.get();
    std::weak_ptr<ViewKey> weakDisplay = display;
    keyClips_.push_back(
        {clip, clip->subscribe(rt::Event::COMPLETE, [this, raw, gained, weakDisplay](rt::Event&) {
             if (auto shown = weakDisplay.lock())
                 shown->update();
             Framework::current().sound->bonus();
             auto label = FXKey::create(FXKey::CENTRE_X, FXKey::CENTRE_Y);
             label->setValue(static_cast<double>(gained));
             label->setScaleX(2);
             label->setScaleY(2);
             for (auto it = keyClips_.begin(); it != keyClips_.end(); ++it) {
                 auto c = it->clip.lock();
                 if (c.get() != raw)
                     continue;
                 if (auto parent = c->parent())
                     parent->removeChild(c.get());
                 auto done = std::move(*it);
                 keyClips_.erase(it);
                 break;
             }
         })});
}

void PopShop::onCloseClick(rt::Event&) {
    remove();
}

void PopShop::remove() {
    Popup::remove();
    tmp_event_.reset();
}

void PopShop::onRemoved(rt::Event& event) {
    if (event.target() != this)
        return;
    auto self = std::static_pointer_cast<PopShop>(shared_from_this());
    FirebaseManager::logEvent(FirebaseManager::GAME_SHOP_CLOSE);
    rowListeners_.clear();
    frame_.reset();
    key_.reset();
    close_.reset();
    tmp_event_.reset();
    cardLeft_.reset();
    cardReveal_.cancel();
    tm_.remove();
    feedback_.stop();
    // A key animation cut short by the close leaves with it instead of staying on the stage.
    for (auto& k : keyClips_) {
        if (auto c = k.clip.lock(); c && c->parent())
            c->parent()->removeChild(c.get());
    }
    keyClips_.clear();
    qualityHint_ = false;
    flashing_.reset();
    // Rows are pooled: a hand left on one would come back with it at a later opening.
    TutoriHand::getInstance()->removeTutoriShop();
    auto& state = UpgradeShopState::current();
    if (state.pop.lock() == self)
        state.pop.reset();
    if (auto rows = list())
        data().memoryLoad().SAVE_SCROLL_Y = rows->y();

    auto& run = Framework::current();
    const auto find = [&](const char* path) { return run.root ? rt::findByPath(*run.root, path) : nullptr; };
    if (isUpgradeBall && run.hud())
        run.hud()->effect(find("btns.btn_ball"));
    if (isUpgradeQuality && run.hud()) {
        run.hud()->effect(find("btns.btn_circle"));
        run.hud()->initTutoriPremium();
    }
    auto done = std::move(removed_);
}

} // namespace game
