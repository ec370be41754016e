#pragma once

#include "runtime/services/BillingService.h"

#include <string>
#include <vector>

namespace rt {

/// Store billing for tests: the catalogue is the test's, and the test ends each purchase.
class RecordingBilling final : public BillingService {
public:
    RecordingBilling(std::vector<BillingProduct> catalogue, std::weak_ptr<Scheduler> scheduler,
                     LocalStore* store = nullptr)
        : BillingService(std::move(scheduler), store), catalogue_(std::move(catalogue)) {}

    bool isSupported() const override { return supported_; }
    void setSupported(bool supported) { supported_ = supported; }

    /// The product ids of every `connect`, and every product the game tried to buy.
    const std::vector<std::vector<std::string>>& connects() const { return connects_; }
    const std::vector<std::string>& purchases() const { return purchases_; }

    void completePurchase() { reportPurchased(); }
    void cancelPurchase() { reportCancelled(); }
    void failPurchase(const std::string& error = "store error") { reportFailed(error); }

protected:
    void onConnect(const std::vector<std::string>& productIds) override;
    void onPurchase(const std::string& productId) override { purchases_.push_back(productId); }

private:
    std::vector<BillingProduct> catalogue_;
    bool supported_ = true;
    std::vector<std::vector<std::string>> connects_;
    std::vector<std::string> purchases_;
};

} // namespace rt
