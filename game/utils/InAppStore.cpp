/*
 * Carries prices and purchases between the billing service and the rest of the game. Connecting
 * hands the service the catalogue's ids and two callbacks: one turns reported products into shop
 * prices and the Korea switch, the other turns purchased transactions into grants. A sale starts
 * in purchase but its result arrives only through the transaction callback, so init has to come
 * first.
 */
#include "game/utils/InAppStore.h"

#include "game/utils/InAppString.h"
#include "game/utils/KoreaOffManager.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/services/BillingService.h"
#include "runtime/services/ServiceRegistry.h"

namespace game {

void InAppStore::init() {
    // The flag is set before the service is looked up, so a run that finds no supported service
    // does not try again.
    if (started_)
        return;
    started_ = true;
    const auto billing = rt::Runtime::current().services().billing();
    if (!billing || !billing->isSupported())
        return;
    billing_ = billing;
    std::vector<std::string> ids;
    for (const auto& product : products()) {
        if (!product.id.empty())
            ids.push_back(product.id);
    }
    // The billing service may outlive the binding.
    std::weak_ptr<InAppUtil> weak = weak_from_this();
    // Each callback locks the weak pointer and does nothing once the binding is gone.
    // weak_from_this works here because getInstance makes the object under a shared_ptr.
    rt::BillingService::Handlers handlers;
    handlers.products = [weak](const std::vector<rt::BillingProduct>& reported) {
        if (auto self = std::dynamic_pointer_cast<InAppStore>(weak.lock()))
            self->onProducts(reported);
    };
    handlers.transaction = [weak](const rt::BillingTransaction& transaction) {
        if (auto self = std::dynamic_pointer_cast<InAppStore>(weak.lock()))
            self->onTransaction(transaction);
    };
    billing->connect(ids, std::move(handlers));
}

void InAppStore::purchase(const std::string& productId) {
    if (KoreaOffManager::isKorea()) {
        rt::Log::info("store: no purchases in Korea mode");
        return;
    }
    // billing_ is empty until init finds a supported service, so an earlier request ends here.
    const auto billing = billing_.lock();
    if (!billing || productId.empty())
        return;
    billing->purchase(productId);
}

void InAppStore::onProducts(const std::vector<rt::BillingProduct>& reported) {
    for (const auto& product : reported) {
        if (product.currency == KOREAN_WON)
            KoreaOffManager::setKorea();
        InAppString::setPrice(product.id, product.priceText);
    }
}

void InAppStore::onTransaction(const rt::BillingTransaction& transaction) {
    if (transaction.state != rt::TransactionState::Purchased)
        return;
    complete(transaction.productId);
    // Finished only after the grant: an app that ends in between is granted at the next run.
    if (auto billing = billing_.lock())
        billing->finish(transaction.id);
}

} // namespace game
