#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rt {
class Settings;
}

namespace game {

/// The store-purchase catalogue: six products and the grant of each, and the base of the
/// store binding (InAppStore), which is the single instance `getInstance` makes.
///
/// Each product id is a setting (the store's id for it): PRODUCT_GEM1 … PRODUCT_GEM5 and
/// PRODUCT_STARTER_PACK. An id the settings leave empty is no product: nothing is granted for
/// it and nothing is asked of the store.
class InAppUtil : public std::enable_shared_from_this<InAppUtil> {
public:
    /// One row of the catalogue.
    struct Product {
        std::string id;
        int gems = 0;
        /// The analytics event logged at the grant.
        const char* event = "";
        /// The price shown until the store reports its own.
        const char* defaultPrice = "";
        /// Buying it ends the starter-pack offer.
        bool starterPack = false;
    };

    static std::string TYPE_GEM100();
    static std::string TYPE_GEM500();
    static std::string TYPE_GEM1200();
    static std::string TYPE_GEM2500();
    static std::string TYPE_GEM6500();
    static std::string TYPE_STARTERPACK1();

    /// The catalogue in shop order, ids read from the settings now.
    static std::vector<Product> products();
    /// The same, ids read from `settings` (before a runtime exists: the desktop store's
    /// catalogue).
    static std::vector<Product> products(const rt::Settings& settings);

    /// The store binding of the run.
    static const std::shared_ptr<InAppUtil>& getInstance();

    virtual ~InAppUtil() = default;

    /// Connects to the store and asks for the products; once, last in the hub's start-up.
    virtual void init() = 0;
    /// Asks the store to sell a product; the outcome comes back as `complete`, or not at all.
    virtual void purchase(const std::string& productId) = 0;

    /// The grant of one completed purchase: for a product of the catalogue (the starter pack
    /// first ends its offer) its gems are added, shown as a floating amount at twice the usual
    /// size with the cash-register sound, and its event is logged; then, for any id, the
    /// cash-register sound plays once more.
    void complete(const std::string& productId);
};

} // namespace game
