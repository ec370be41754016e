/*
 * Sells from a fixed catalogue through a purchase card. `onConnect` reports the requested products
 * it knows, `onPurchase` starts the card's timer, and `endCard` turns the outcome into a report to
 * the base class. A card left alone until its timer fires counts as bought.
 */
#include "runtime/services/DesktopBilling.h"

#include "runtime/Log.h"

#include <algorithm>

namespace rt {

DesktopBilling::DesktopBilling(std::vector<BillingProduct> catalogue, std::weak_ptr<Scheduler> scheduler,
                               LocalStore* store, std::chrono::milliseconds cardTime)
    : BillingService(scheduler, store), catalogue_(std::move(catalogue)), scheduler_(std::move(scheduler)),
      cardTime_(cardTime) {}

void DesktopBilling::confirmCard() {
    if (card())
        endCard(true);
}

void DesktopBilling::cancelCard() {
    if (card())
        endCard(false);
}

void DesktopBilling::onConnect(const std::vector<std::string>& productIds) {
    std::vector<BillingProduct> known;
    // Walking the catalogue keeps its order, and an id requested twice does not list a product
    // twice.
    for (const auto& product : catalogue_)
        if (std::find(productIds.begin(), productIds.end(), product.id) != productIds.end())
            known.push_back(product);
    Log::info("billing: connected to the desktop store, " + std::to_string(known.size()) + " of " +
              std::to_string(productIds.size()) + " products known");
    reportProducts(std::move(known));
}

void DesktopBilling::onPurchase(const std::string& productId) {
    const bool known = std::any_of(catalogue_.begin(), catalogue_.end(),
                                   [&](const BillingProduct& p) { return p.id == productId; });
    if (!known) {
        reportFailed("unknown product");
        return;
    }
    Log::info("billing: purchase card for " + productId);
    if (auto scheduler = scheduler_.lock()) {
        std::weak_ptr<bool> alive = alive_;
        cardTimer_ = scheduler->delay(cardTime_, [this, alive] {
            if (alive.lock())
                confirmCard();
        });
    }
    if (cardListener_)
        cardListener_();
}

void DesktopBilling::endCard(bool buy) {
    // Without the cancel, an old timer could confirm the card of a later purchase, since
    // `confirmCard` checks only that a card is open.
    if (auto scheduler = scheduler_.lock())
        scheduler->cancel(cardTimer_);
    cardTimer_ = 0;
    Log::info(std::string("billing: purchase ") + (buy ? "bought" : "cancelled") + " on the card");
    // The report clears the purchase in progress before the listener is called.
    if (buy)
        reportPurchased();
    else
        reportCancelled();
    if (cardListener_)
        cardListener_();
}

} // namespace rt
