#pragma once

#include <string>

namespace rt {

/// A product as the store prices it for this user.
struct BillingProduct {
    std::string id;
    std::string title;
    /// The price as the store shows it, in the user's currency ("$0.99", "₩1,200").
    std::string priceText;
    /// ISO 4217 code ("USD", "KRW").
    std::string currency;
    double price = 0;
};

} // namespace rt
