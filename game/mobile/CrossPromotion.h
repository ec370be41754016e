#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class MovieClip;
}

namespace game {

/// One promoted app of the maker's list.
struct CrossPromotionEntry {
    /// The app's store package id, compared with the installed apps.
    std::string package;
    /// The picture shown (an address of its own, outside the maker's service).
    std::string pic;
    /// The page the OK button opens (the app's store page).
    std::string link;
    /// A short name used in the analytics events; "site" marks an entry whose failed picture
    /// leads to nothing more.
    std::string str;
};

/// The returning-player title's promotion of another of the maker's apps.
///
/// `start` runs one chain: the list (GET SERVER_BASE_URL + LIST_PATH with a `dummy`
/// cache-breaker, a JSON array of entries), the installed apps (those already on the device
/// are dropped), the choice (the candidates taken in turn by a counter kept on the device in
/// the store "velloran.mobile.CrossPromotion", key `count`), the picture, and the window
/// (PopCrossPromotion) on the platform stage. A failed picture fetches the service's fallback
/// entry (FALLBACK_PATH) in its place, at most FALLBACK_LIMIT times per chain. Any other
/// failure ends the chain silently.
///
/// All state is static.
class CrossPromotion final {
public:
    CrossPromotion() = delete;

    static constexpr const char* STORE_NAME = "velloran.mobile.CrossPromotion";
    static constexpr const char* KEY_COUNT = "count";
    static constexpr const char* LIST_PATH = "/server/getpackagelist.php";
    static constexpr const char* FALLBACK_PATH = "/server/getpackagelist404.php";
    /// Fallback entries fetched in one chain after failed pictures; bounds a chain whose
    /// fallback pictures keep failing.
    static constexpr int FALLBACK_LIMIT = 2;

    /// Starts a chain on `root` (the main stage). `packageId`, the game's own package id, has no
    /// effect: the game is never in its own list of candidates by the service's choice.
    static void start(const std::shared_ptr<rt::MovieClip>& root, const std::string& packageId);
    /// Fetches the fallback entry and shows it; PopCrossPromotion calls it when a picture
    /// failed.
    static void errorPhase();

    /// The list of the last answer, and the entry chosen last.
    static const std::vector<CrossPromotionEntry>& ar_list();
    static const CrossPromotionEntry& select();

private:
    static void listArrived(const std::string& body, unsigned chain);
    static void choose(const std::vector<std::string>& installed);
};

} // namespace game
