/*
 * Keeps one map of price texts per run, filled from the catalogue at the first read or write and
 * then overwritten as the store reports.
 */
#include "game/utils/InAppString.h"

#include "game/framework/Framework.h"
#include "game/utils/InAppUtil.h"

#include <map>

namespace game {

namespace {

struct Prices {
    std::map<std::string, std::string> text;
    bool filled = false;
};

Prices& prices() {
    return Framework::current().slot<Prices>();
}

} // namespace

void InAppString::fillDefaults() {
    if (prices().filled)
        return;
    prices().filled = true;
    // emplace keeps the first text should two settings hold the same id.
    for (const auto& product : InAppUtil::products()) {
        if (!product.id.empty())
            prices().text.emplace(product.id, product.defaultPrice);
    }
}

void InAppString::setPrice(const std::string& productId, const std::string& text) {
    fillDefaults();
    // Assignment replaces the default or an earlier report, and also adds an id the catalogue
    // lacks.
    prices().text[productId] = text;
}

std::string InAppString::getString(const std::string& productId) {
    fillDefaults();
    const auto it = prices().text.find(productId);
    return it == prices().text.end() ? std::string() : it->second;
}

} // namespace game
