/*
 * Builds the purchase catalogue from settings and turns a product id into its reward. The
 * catalogue is rebuilt on each call, so ids follow the current settings, while gems, events and
 * default prices are fixed in the table. getInstance makes the store binding on first use and the
 * run keeps it; the binding calls complete when a purchase goes through, and that looks the id up
 * in a fresh catalogue.
 */
#include "game/utils/InAppUtil.h"

#include "game/FXGem.h"
#include "game/GoldManager.h"
#include "game/framework/Framework.h"
#include "game/framework/GameSound.h"
#include "game/shop/starterpack/StarterPackManager.h"
#include "game/utils/FirebaseManager.h"
#include "game/utils/InAppStore.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"

namespace game {

namespace {

std::string setting(const char* name) {
    return rt::Runtime::current().settings().getString(name);
}

// Kept by the run, so the next run starts without it.
namespace {
// A struct of its own gives this pointer its own slot type, and the unnamed namespace keeps that
// type apart from a same-named one elsewhere.
struct MadeOfRun {
    std::shared_ptr<InAppUtil> made;
};
} // namespace

std::shared_ptr<InAppUtil>& instance() {
    return Framework::current().slot<MadeOfRun>().made;
}

/// The grant's floating amount shows at twice its usual size.
constexpr double GRANT_SCALE = 2;

} // namespace

// These getters read the settings that products() reads, so each matches the id of its catalogue
// row.
std::string InAppUtil::TYPE_GEM100() {
    return setting("PRODUCT_GEM1");
}
std::string InAppUtil::TYPE_GEM500() {
    return setting("PRODUCT_GEM2");
}
std::string InAppUtil::TYPE_GEM1200() {
    return setting("PRODUCT_GEM3");
}
std::string InAppUtil::TYPE_GEM2500() {
    return setting("PRODUCT_GEM4");
}
std::string InAppUtil::TYPE_GEM6500() {
    return setting("PRODUCT_GEM5");
}
std::string InAppUtil::TYPE_STARTERPACK1() {
    return setting("PRODUCT_STARTER_PACK");
}

std::vector<InAppUtil::Product> InAppUtil::products() {
    return products(rt::Runtime::current().settings());
}

std::vector<InAppUtil::Product> InAppUtil::products(const rt::Settings& settings) {
    const auto id = [&settings](const char* name) { return settings.getString(name); };
    return {
        {id("PRODUCT_GEM1"), 100, FirebaseManager::SHOP_PURCHASE_GEM100, "$0.99", false},
        {id("PRODUCT_GEM2"), 500, FirebaseManager::SHOP_PURCHASE_GEM500, "$4.99", false},
        {id("PRODUCT_GEM3"), 1200, FirebaseManager::SHOP_PURCHASE_GEM1200, "$9.99", false},
        {id("PRODUCT_GEM4"), 2500, FirebaseManager::SHOP_PURCHASE_GEM2500, "$19.99", false},
        {id("PRODUCT_GEM5"), 6500, FirebaseManager::SHOP_PURCHASE_GEM6500, "$49.99", false},
        {id("PRODUCT_STARTER_PACK"), 1200, FirebaseManager::SHOP_PURCHASE_STARTERPACK1, "$0.99", true},
    };
}

const std::shared_ptr<InAppUtil>& InAppUtil::getInstance() {
    if (!instance())
        instance() = std::make_shared<InAppStore>();
    return instance();
}

void InAppUtil::complete(const std::string& productId) {
    const auto sound = GameSound::getInstance();
    // A product whose setting is empty has an empty id too, so without this check an empty
    // productId would match it and grant its gems.
    if (!productId.empty()) {
        for (const Product& product : products()) {
            if (product.id != productId)
                continue;
            if (product.starterPack)
                StarterPackManager::purchaseComplete();
            GoldManager::getInstance()->addGem(product.gems);
            // The gems are already added, so a missing label costs only the animation.
            if (auto label = FXGem::create()) {
                label->setValue(product.gems);
                label->setScaleX(GRANT_SCALE);
                label->setScaleY(GRANT_SCALE);
            }
            sound->cashreg();
            FirebaseManager::logEvent(product.event);
            // Stops at the first match, so two settings holding the same id grant one row.
            break;
        }
    }
    sound->cashreg();
}

} // namespace game
