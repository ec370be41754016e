#pragma once

#include "runtime/services/BillingProduct.h"
#include "runtime/services/BillingTransaction.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rt {

class LocalStore;
class Scheduler;

/// The app store's billing service, as the game's store binding sees it.
///
/// A purchase is reported through the transaction handler. A purchased transaction stays
/// unfinished until the binding calls `finish` after granting it; an unfinished one is never
/// reported twice in a run, and is reported again at the next `connect` (the next run) when the
/// app ended before finishing it. So a binding that grants, then finishes, grants every
/// purchase exactly once. A product whose purchase is unfinished cannot be bought again until
/// it is finished. Unfinished transactions are kept in a local store when one is given.
///
/// Reports arrive on the main thread on a later turn (the scheduler's next pass). The stand-ins
/// decide the outcomes: DesktopBilling through its purchase card, RecordingBilling as the test
/// says.
class BillingService {
public:
    struct Handlers {
        std::function<void(const std::vector<BillingProduct>&)> products;
        std::function<void(const BillingTransaction&)> transaction;
    };

    virtual ~BillingService() = default;

    virtual bool isSupported() const { return true; }

    /// Connects and asks for the products; the products handler gets those the store knows,
    /// and every unfinished purchase is reported again.
    void connect(const std::vector<std::string>& productIds, Handlers handlers);
    bool isConnected() const { return connected_; }
    /// Starts a purchase; one at a time. Refusals come as failed transactions.
    void purchase(const std::string& productId);
    /// The binding has granted the purchase. Unknown or finished ids are ignored.
    void finish(const std::string& transactionId);
    std::vector<BillingTransaction> unfinished() const;
    /// The product of the purchase in progress, if any.
    const std::optional<std::string>& purchasing() const { return purchasing_; }

protected:
    /// `store` (may be null) keeps unfinished transactions across runs; it must outlive this.
    BillingService(std::weak_ptr<Scheduler> scheduler, LocalStore* store);

    virtual void onConnect(const std::vector<std::string>& productIds) = 0;
    virtual void onPurchase(const std::string& productId) = 0;

    void reportProducts(std::vector<BillingProduct> products);
    /// Ends the purchase in progress.
    void reportPurchased();
    void reportCancelled();
    void reportFailed(const std::string& error);

private:
    void deliver(BillingTransaction transaction);
    void persist();
    std::string newTransactionId();

    std::weak_ptr<Scheduler> scheduler_;
    LocalStore* store_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Handlers handlers_;
    bool connected_ = false;
    std::optional<std::string> purchasing_;
    std::map<std::string, BillingTransaction> unfinished_;
    /// Unfinished transactions already reported by this object.
    std::set<std::string> reported_;
    std::uint64_t nextId_ = 1;
};

} // namespace rt
