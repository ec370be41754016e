#pragma once

#include "game/utils/InAppUtil.h"

#include <memory>
#include <string>

namespace rt {
class BillingService;
struct BillingProduct;
struct BillingTransaction;
} // namespace rt

namespace game {

/// The store binding: the one object that talks to the device's billing service.
///
/// `init` connects and asks for the catalogue's products. Every price the store reports goes
/// to InAppString; a price in Korean won switches Korea mode on. Every purchased transaction
/// is granted through `complete` and then finished, so the billing service reports it again
/// (at the next run) only when the app ended before the grant: each purchase is granted once.
/// Cancelled and failed purchases change nothing. Without a billing service, or in Korea mode,
/// nothing is sold.
///
/// Holds the service weakly; the runtime owns it.
class InAppStore final : public InAppUtil {
public:
    static constexpr const char* KOREAN_WON = "KRW";

    void init() override;
    void purchase(const std::string& productId) override;

private:
    void onProducts(const std::vector<rt::BillingProduct>& products);
    void onTransaction(const rt::BillingTransaction& transaction);

    std::weak_ptr<rt::BillingService> billing_;
    bool started_ = false;
};

} // namespace game
