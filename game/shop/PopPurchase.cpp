#include "game/shop/PopPurchase.h"

#include "game/FXGold.h"
#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameFont.h"
#include "game/framework/GameSound.h"
#include "game/gpu/StageData.h"
#include "game/popup/PopCoupon.h"
#include "game/shop/SlotShopItem.h"
#include "game/ui/AppleScroll.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/InAppString.h"
#include "game/utils/InAppUtil.h"
#include "game/utils/KoreaOffManager.h"
#include "game/utils/LinkageManager.h"
#include "game/utils/Localizing.h"
#include "game/utils/StringUtil.h"
#include "runtime/MouseEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

#include <array>
#include <cstdint>
#include <string>

namespace game {

namespace {

constexpr const char* BTN_CLOSE = "btn_close";
constexpr const char* VIEW_GEM = "viewGem";
constexpr const char* VIEW_GOLD = "viewGold";
constexpr const char* LIST = "list";
constexpr const char* MC_RECT = "mc_rect";
constexpr const char* SLOT_KEY = "slotKey";
constexpr const char* BTN_COUPON = "btn_coupon";
constexpr double SCROLL_STRENGTH = 100;

std::shared_ptr<rt::TextField> field(const rt::DisplayObjectContainer& in, const std::string& name) {
    return std::dynamic_pointer_cast<rt::TextField>(in.getChildByName(name));
}

/// The pack buttons in shop order (btn4 … btn8) and their products.
std::array<std::string, 5> packProducts() {
    return {InAppUtil::TYPE_GEM100(), InAppUtil::TYPE_GEM500(), InAppUtil::TYPE_GEM1200(),
            InAppUtil::TYPE_GEM2500(), InAppUtil::TYPE_GEM6500()};
}

} // namespace

std::shared_ptr<PopPurchase>& PopPurchase::instance() {
    return Framework::current().slot<Instance>().window;
}

std::shared_ptr<PopPurchase> PopPurchase::getInstance() {
    if (!instance())
        instance() = std::dynamic_pointer_cast<PopPurchase>(LinkageManager::getDisplayObject(LINKAGE));
    return instance();
}

std::shared_ptr<PopPurchase> PopPurchase::create() {
    auto window = getInstance();
    if (!window || !Framework::current().root)
        return nullptr;
    // Named by its asset, so that scripts and tools find it.
    window->setName(LINKAGE);
    Framework::current().root->addChild(window);
    FirebaseManager::logEvent("game-purchase");
    return window;
}

PopPurchase::PopPurchase() {
    listen(rt::Event::ADDED_TO_STAGE, this, &PopPurchase::onAdded);
    listen(rt::Event::REMOVED_FROM_STAGE, this, &PopPurchase::onRemoved);
    listen(rt::Event::ENTER_FRAME, this, &PopPurchase::onFrame);
}

void PopPurchase::symbolReady() {
    std::weak_ptr<PopPurchase> weak = std::static_pointer_cast<PopPurchase>(shared_from_this());
    if (auto close = getChildByName(BTN_CLOSE)) {
        close->addEventListener(rt::MouseEvent::CLICK, [weak](rt::Event&) {
            if (auto self = weak.lock())
                self->remove();
        });
    }
}

void PopPurchase::onAdded(rt::Event& event) {
    if (event.target() != this)
        return;
    setUp();
}

void PopPurchase::setUp() {
    auto list = std::dynamic_pointer_cast<rt::MovieClip>(getChildByName(LIST));
    if (!list)
        return;
    const bool korea = KoreaOffManager::isKorea();
    list->gotoAndStop(korea ? FRAME_KOREA : (Framework::isIOS() ? FRAME_PACKS_IOS : FRAME_PACKS));
    std::weak_ptr<PopPurchase> weak = std::static_pointer_cast<PopPurchase>(shared_from_this());

    if (auto row = std::dynamic_pointer_cast<SlotShopItem>(list->getChildByName(SLOT_KEY))) {
        row->init(UpgradeManager::TYPE_SUPER_KEY);
        row->addEventListener(rt::Event::CANCEL, [weak](rt::Event&) {
            if (auto self = weak.lock())
                self->notEnough();
        });
    }
    const char* titles[] = {"PopPurchase-msg1", "PopPurchase-msg2"};
    for (int i = 1; i <= 3; ++i) {
        if (auto title = field(*list, "tf" + std::to_string(i))) {
            GameFont::setTextField(title.get());
            title->setText(i < 3 ? Localizing::get(titles[i - 1]) : Localizing::get("PopPurchase-msg3", 0));
        }
        if (auto button = list->getChildByName("btn" + std::to_string(i))) {
            button->addEventListener(rt::MouseEvent::CLICK, [weak, i](rt::Event&) {
                if (auto self = weak.lock())
                    self->buyBoost(i);
            });
        }
    }
    if (!korea) {
        const auto products = packProducts();
        for (int k = 0; k < 5; ++k) {
            if (auto price = field(*list, "tf_price" + std::to_string(k + 4))) {
                price->setText(InAppString::getString(products[static_cast<std::size_t>(k)]));
                price->setMouseEnabled(false);
            }
            if (auto button = list->getChildByName("btn" + std::to_string(k + 4))) {
                button->addEventListener(rt::MouseEvent::CLICK, [weak, k](rt::Event&) {
                    if (auto self = weak.lock())
                        self->buyPack(k);
                });
            }
        }
    }
    if (auto coupon = list->getChildByName(BTN_COUPON)) {
        coupon->addEventListener(rt::MouseEvent::CLICK, [](rt::Event&) {
            PopCoupon::create();
            FirebaseManager::logEvent("game-coupon(purchase)");
        });
    }

    if (auto rect = getChildByName(MC_RECT); rect && stage()) {
        const rt::Rectangle bounds = rect->getBounds(stage());
        const double sx = StageData::current().scaleX != 0 ? StageData::current().scaleX : 1;
        const double sy = StageData::current().scaleY != 0 ? StageData::current().scaleY : 1;
        auto scroll = AppleScroll::create(
            list, rt::Rectangle(bounds.x / sx, bounds.y / sy, bounds.width / sx, bounds.height / sy));
        if (scroll) {
            scroll->direction = AppleScroll::VERTICAL;
            scroll->strength = SCROLL_STRENGTH;
        }
        list->setMask(rect);
    }

    refreshBlast();
    if (Framework::current().sound)
        Framework::current().sound->snare();
    if (auto gold = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(getChildByName(VIEW_GOLD))) {
        if (auto plus = gold->getChildByName("btn_purchase"))
            plus->setVisible(false);
    }
}

void PopPurchase::refreshBlast() {
    auto list = std::dynamic_pointer_cast<rt::MovieClip>(getChildByName(LIST));
    if (!list)
        return;
    if (auto blast = field(*list, "tf3")) {
        const double amount = UpgradeManager::getTotalValue(UpgradeManager::TYPE_SEC1) * BLAST_SECONDS;
        blast->setText(Localizing::get("PopPurchase-msg3", StringUtil::numberShotString(amount)));
    }
}

void PopPurchase::onFrame(rt::Event&) {
    if (stage() && Framework::current().isSystemEnable())
        refreshBlast();
}

bool PopPurchase::buyBoost(int n) {
    const auto& gold = GoldManager::getInstance();
    if (!gold)
        return false;
    const double price = n == 3 ? BLAST_PRICE : BOOST_PRICE;
    if (gold->gem() < price) {
        notEnough();
        return false;
    }
    gold->addGem(-static_cast<std::int64_t>(price));
    double shown = 0;
    const char* event = "";
    if (n == 1) {
        shown = gold->gold();
        gold->addGold(shown);
        event = "shop-purchase_double_cans";
    } else if (n == 2) {
        UpgradeManager::upgrade(UpgradeManager::TYPE_SEC_RATE);
        UpgradeManager::updateSec();
        shown = UpgradeManager::getTotalValue(UpgradeManager::TYPE_SEC1);
        event = "shop-purchase_double_earnings";
    } else {
        shown = UpgradeManager::getTotalValue(UpgradeManager::TYPE_SEC1) * BLAST_SECONDS;
        gold->addGold(shown);
        event = "shop-purchase_can_blast";
    }
    if (Framework::current().sound)
        Framework::current().sound->cashreg();
    FirebaseManager::logEvent(event);
    if (auto fx = FXGold::create()) {
        fx->setValue(shown);
        fx->setScaleX(2);
        fx->setScaleY(2);
    }
    return true;
}

void PopPurchase::buyPack(int index) {
    if (const auto& store = InAppUtil::getInstance())
        store->purchase(packProducts()[static_cast<std::size_t>(index)]);
    setPacksTouchable(false);
    packRest_ = rt::Runtime::current().scheduler().schedule(PACK_REST, [this] { setPacksTouchable(true); });
}

void PopPurchase::setPacksTouchable(bool on) {
    auto list = std::dynamic_pointer_cast<rt::MovieClip>(getChildByName(LIST));
    if (!list)
        return;
    for (int k = 4; k <= 8; ++k) {
        if (auto button = list->getChildByName("btn" + std::to_string(k))) {
            button->setMouseEnabled(on);
            if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(button.get()))
                container->setMouseChildren(on);
        }
    }
}

void PopPurchase::notEnough() {
    if (Framework::current().sound)
        Framework::current().sound->cannot();
    feedback_.refuse(std::static_pointer_cast<PopPurchase>(shared_from_this()), getChildByName(VIEW_GEM),
                     PurchaseFeedback::NOT_ENOUGH_GEM);
}

void PopPurchase::onRemoved(rt::Event& event) {
    if (event.target() != this)
        return;
    feedback_.stop();
    if (instance().get() == this)
        instance().reset();
}

} // namespace game
