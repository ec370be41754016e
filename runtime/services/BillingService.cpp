/*
 * Tracks purchases from request to finish and keeps the unfinished ones in a local store.
 * `purchase` sets `purchasing_` and calls the subclass, whose report clears it and hands a
 * transaction to `deliver`. Bought transactions stay in `unfinished_` until `finish` removes them,
 * and `connect` reports those left from an earlier run. Handlers are called from a scheduler task,
 * not inside the call that caused them.
 */
#include "runtime/services/BillingService.h"

#include "runtime/LocalStore.h"
#include "runtime/Log.h"
#include "runtime/Scheduler.h"

namespace rt {

namespace {
constexpr const char* UNFINISHED_KEY = "unfinished";
constexpr const char* NEXT_KEY = "next";
} // namespace

BillingService::BillingService(std::weak_ptr<Scheduler> scheduler, LocalStore* store)
    : scheduler_(std::move(scheduler)), store_(store) {
    if (!store_)
        return;
    // Read defensively: the file is outside input; anything malformed is skipped.
    const auto& data = store_->data();
    // A stored 0 becomes 1; a negative number or a text is ignored and leaves the default of 1.
    if (auto next = data.find(NEXT_KEY); next != data.end() && next->is_number_unsigned())
        nextId_ = std::max<std::uint64_t>(next->get<std::uint64_t>(), 1);
    if (auto list = data.find(UNFINISHED_KEY); list != data.end() && list->is_array()) {
        for (const auto& entry : *list) {
            if (!entry.is_object() || !entry.contains("id") || !entry.contains("productId") ||
                !entry["id"].is_string() || !entry["productId"].is_string())
                continue;
            BillingTransaction t{entry["id"].get<std::string>(),
                                 entry["productId"].get<std::string>(),
                                 TransactionState::Purchased,
                                 {}};
            // When two entries share an id, `emplace` keeps the first.
            unfinished_.emplace(t.id, t);
        }
    }
}

void BillingService::connect(const std::vector<std::string>& productIds, Handlers handlers) {
    handlers_ = std::move(handlers);
    connected_ = true;
    onConnect(productIds);
    for (const auto& [id, transaction] : unfinished_) {
        // `insert` succeeds only the first time an id is seen, so a second `connect` in the same
        // run does not repeat a purchase.
        if (reported_.insert(id).second) {
            Log::info("billing: reporting unfinished purchase " + id + " of " + transaction.productId);
            deliver(transaction);
        }
    }
}

void BillingService::purchase(const std::string& productId) {
    std::string refusal;
    if (!connected_)
        refusal = "not connected";
    else if (purchasing_)
        refusal = "a purchase is in progress";
    for (const auto& [id, transaction] : unfinished_)
        if (refusal.empty() && transaction.productId == productId)
            refusal = "an earlier purchase of this product is not finished";
    if (!refusal.empty()) {
        Log::info("billing: purchase of " + productId + " refused: " + refusal);
        // A refusal has an empty id and leaves `purchasing_` alone, so a purchase already in
        // progress goes on.
        deliver(BillingTransaction{{}, productId, TransactionState::Failed, refusal});
        return;
    }
    // Set before the hook, because a subclass may report from inside it, and a report with no
    // purchase in progress is ignored.
    purchasing_ = productId;
    onPurchase(productId);
}

void BillingService::finish(const std::string& transactionId) {
    // An unknown id erases nothing, so the store is not written.
    if (unfinished_.erase(transactionId) > 0)
        persist();
}

std::vector<BillingTransaction> BillingService::unfinished() const {
    std::vector<BillingTransaction> out;
    for (const auto& [id, transaction] : unfinished_)
        out.push_back(transaction);
    return out;
}

void BillingService::reportProducts(std::vector<BillingProduct> products) {
    auto scheduler = scheduler_.lock();
    if (!scheduler)
        return;
    std::weak_ptr<bool> alive = alive_;
    // `alive` expires together with this object, so the raw `this` is used only while it exists.
    // The handler is looked up when the task runs, so a `connect` made in between redirects the
    // report to the new handlers.
    scheduler->delay(std::chrono::milliseconds(0), [this, alive, products = std::move(products)] {
        if (alive.lock() && handlers_.products)
            handlers_.products(products);
    });
}

void BillingService::reportPurchased() {
    if (!purchasing_)
        return;
    BillingTransaction transaction{newTransactionId(), *purchasing_, TransactionState::Purchased, {}};
    purchasing_.reset();
    unfinished_.emplace(transaction.id, transaction);
    // Marked as reported here because `deliver` follows below; a later `connect` must not send it
    // again.
    reported_.insert(transaction.id);
    // Kept before it is reported, so a crash between the two cannot lose the purchase.
    persist();
    deliver(std::move(transaction));
}

void BillingService::reportCancelled() {
    if (!purchasing_)
        return;
    BillingTransaction transaction{{}, *purchasing_, TransactionState::Cancelled, {}};
    purchasing_.reset();
    deliver(std::move(transaction));
}

void BillingService::reportFailed(const std::string& error) {
    if (!purchasing_)
        return;
    BillingTransaction transaction{{}, *purchasing_, TransactionState::Failed, error};
    purchasing_.reset();
    deliver(std::move(transaction));
}

void BillingService::deliver(BillingTransaction transaction) {
    auto scheduler = scheduler_.lock();
    if (!scheduler)
        return;
    std::weak_ptr<bool> alive = alive_;
    scheduler->delay(std::chrono::milliseconds(0), [this, alive, transaction = std::move(transaction)] {
        if (alive.lock() && handlers_.transaction)
            handlers_.transaction(transaction);
    });
}

// Rewrites the whole list along with the next id, so ids are not reused after a restart. If the
// write fails, the state in memory stands and only a warning is logged.
void BillingService::persist() {
    if (!store_)
        return;
    auto list = nlohmann::json::array();
    for (const auto& [id, transaction] : unfinished_)
        list.push_back({{"id", id}, {"productId", transaction.productId}});
    store_->data()[UNFINISHED_KEY] = std::move(list);
    store_->data()[NEXT_KEY] = nextId_;
    if (!store_->flush())
        Log::warning("billing: unfinished purchases could not be written");
}

// With `nextId_` at 7 this returns "T7" and leaves 8, which the `persist` call in
// `reportPurchased` then stores.
std::string BillingService::newTransactionId() {
    return "T" + std::to_string(nextId_++);
}

} // namespace rt
