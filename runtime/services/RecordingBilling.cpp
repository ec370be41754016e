/*
 * Answers a connect with the catalogue entries whose ids were requested, in catalogue order; an
 * unknown id is left out without an error.
 */
#include "runtime/services/RecordingBilling.h"

#include <algorithm>

namespace rt {

void RecordingBilling::onConnect(const std::vector<std::string>& productIds) {
    connects_.push_back(productIds);
    std::vector<BillingProduct> known;
    for (const auto& product : catalogue_)
        if (std::find(productIds.begin(), productIds.end(), product.id) != productIds.end())
            known.push_back(product);
    reportProducts(std::move(known));
}

} // namespace rt
