#pragma once

#include "runtime/Scheduler.h"
#include "runtime/services/BillingService.h"

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace rt {

/// Store billing on the desktop: a local catalogue with prices in one currency, and a purchase
/// card for each purchase with "buy" and "cancel". The front end draws the card from `card()`
/// (re-read whenever the card listener fires) and calls `confirmCard` or `cancelCard`; a card
/// left alone buys after `cardTime`, so headless runs complete their purchases.
class DesktopBilling final : public BillingService {
public:
    DesktopBilling(std::vector<BillingProduct> catalogue, std::weak_ptr<Scheduler> scheduler,
                   LocalStore* store, std::chrono::milliseconds cardTime = std::chrono::milliseconds(3000));

    /// The product on the purchase card, if one shows.
    const std::optional<std::string>& card() const { return purchasing(); }
    void setCardListener(std::function<void()> listener) { cardListener_ = std::move(listener); }
    void confirmCard();
    void cancelCard();

protected:
    void onConnect(const std::vector<std::string>& productIds) override;
    void onPurchase(const std::string& productId) override;

private:
    void endCard(bool buy);

    std::vector<BillingProduct> catalogue_;
    std::weak_ptr<Scheduler> scheduler_;
    std::chrono::milliseconds cardTime_;
    TimerHandle cardTimer_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::function<void()> cardListener_;
};

} // namespace rt
