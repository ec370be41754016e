#pragma once

#include <string>

namespace rt {

enum class TransactionState { Purchased, Cancelled, Failed };

/// One purchase attempt as the store reports it.
struct BillingTransaction {
    /// Unique per purchase, across runs; empty for attempts that never became a purchase.
    std::string id;
    std::string productId;
    TransactionState state = TransactionState::Failed;
    std::string error;
};

} // namespace rt
