#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
class MovieClip;
}

namespace game {

/// The game's usage reports, through the device's analytics service.
///
/// Every report is fire-and-forget: nothing comes back and nothing waits for it. Where the
/// device has no analytics (no service, or one that says it is unsupported) every call does
/// nothing. The wrapper also keeps the once-list, the persisted record of one-time events, in
/// the local store "velloran.utils.FirebaseManager" (key `list`, an array of booleans by
/// once-index), so such an event is reported once per installation.
///
/// All state is static. The service is the runtime's (its service registry owns it); the
/// wrapper holds it weakly, so calls after the runtime is gone do nothing.
///
/// Event names are written once, here: dashboards and peers match them letter for letter.
/// Names that carry outside text (a typed coupon code, a promoted entry from the server) are
/// built by the functions below, which bound that text before it reaches a report or a log.
class FirebaseManager final {
public:
    FirebaseManager() = delete;

    using Params = std::map<std::string, std::string>;

    static constexpr const char* STORE_NAME = "velloran.utils.FirebaseManager";
    /// Outside text in an event name keeps at most this many bytes (cut on a character).
    static constexpr std::size_t OUTSIDE_TEXT_LIMIT = 24;
    /// No event name is reported longer than this many bytes.
    static constexpr std::size_t NAME_LIMIT = 64;
    /// Once-indices are small constants; anything above is refused rather than growing the list.
    static constexpr std::size_t ONCE_INDEX_LIMIT = 64;

    // Parameter names.
    static constexpr const char* PARAM_SCENE = "scene";
    static constexpr const char* PARAM_IS_PREMIUM = "isPremium";
    static constexpr const char* PARAM_TYPE = "type";

    // Save store and scene flow.
    static constexpr const char* FIRST_PREMIUM = "firstPremium";
    static constexpr const char* TITLE_INIT = "title-init";
    static constexpr const char* TITLE_START = "title-start";
    static constexpr const char* TITLE2_START = "title2-start";
    static constexpr const char* INTRO_NEXT = "intro-next";
    static constexpr const char* GO_FIRST_ENDING = "goFirstEnding";
    static constexpr const char* ENDING2_RETRY = "ending2-retry";
    // Upgrade economy: a free level after a video, with PARAM_TYPE.
    static constexpr const char* SHOP_AD = "shop-ad";
    // Share sheet, with PARAM_SCENE.
    static constexpr const char* SHARE_COMPLETE = "share-complete";
    // Store purchases.
    static constexpr const char* SHOP_PURCHASE_GEM100 = "shop-purchase_gem100";
    static constexpr const char* SHOP_PURCHASE_GEM500 = "shop-purchase_gem500";
    static constexpr const char* SHOP_PURCHASE_GEM1200 = "shop-purchase_gem1200";
    static constexpr const char* SHOP_PURCHASE_GEM2500 = "shop-purchase_gem2500";
    static constexpr const char* SHOP_PURCHASE_GEM6500 = "shop-purchase_gem6500";
    static constexpr const char* SHOP_PURCHASE_STARTERPACK1 = "shop-purchase_starterpack1";
    // Dialogs.
    static constexpr const char* POP_EXIT = "popExit";
    static constexpr const char* POP_EXIT_YES = "popExit-yes";
    static constexpr const char* POP_EXIT_NO = "popExit-no";
    static constexpr const char* POP_LOCK = "PopLock";
    static constexpr const char* GAME_POP_NAME = "game-PopName";
    static constexpr const char* RESET = "reset";
    static constexpr const char* TITLE2_RESET = "title2-reset";
    static constexpr const char* CREATE_TIP_POP_COMPLETE = "createTipPop-complete";
    // Options and language.
    static constexpr const char* GAME_OPTION = "game-option";
    static constexpr const char* GAME_COUPON_OPTION = "game-coupon(option)";
    static constexpr const char* GAME_LINK_FACEBOOK = "game-link-facebook";
    static constexpr const char* GAME_LINK_MORE = "game-link-more";
    static constexpr const char* GAME_LOCAL = "game-local";
    // Share gift.
    static constexpr const char* POP_SHERE = "popShere";
    static constexpr const char* POP_SHERE_CLICK = "popShere-click";
    static constexpr const char* POP_SHERE_CLOSE = "popShere-close";
    // Daily gift and dice.
    static constexpr const char* GAME_POP_RETENTION = "game-PopRetention";
    static constexpr const char* GAME_POP_RETENTION_CLOSE = "game-PopRetention-close";
    static constexpr const char* POP_REWARD = "PopReward";
    static constexpr const char* POP_REWARD_OK = "PopReward-ok";
    // Gem shop.
    static constexpr const char* GAME_PURCHASE = "game-purchase";
    static constexpr const char* GAME_COUPON_PURCHASE = "game-coupon(purchase)";
    static constexpr const char* SHOP_PURCHASE_CAN_BLAST = "shop-purchase_can_blast";
    static constexpr const char* SHOP_PURCHASE_DOUBLE_CANS = "shop-purchase_double_cans";
    static constexpr const char* SHOP_PURCHASE_DOUBLE_EARNINGS = "shop-purchase_double_earnings";
    // Upgrade shop and its milestone.
    static constexpr const char* GAME_SHOP = "game-shop";
    static constexpr const char* GAME_SHOP_CLOSE = "game-shop-close";
    static constexpr const char* GAME_SHOP_KEY_FX = "game-shop-key-fx";
    static constexpr const char* GAME_SHOP_LV20 = "game-shop-lv20";
    static constexpr const char* POP_LV20 = "PopLv20";
    static constexpr const char* FIRST_LV20 = "firstLv20";
    // Key shop and escape.
    static constexpr const char* GAME_KEY = "game-key";
    static constexpr const char* GAME_POP_ESCAPE = "game-popEscape";
    static constexpr const char* GAME_POP_ESCAPE_CANCEL = "game-popEscape-cancel";
    static constexpr const char* GAME_POP_ESCAPE_DOUBLE = "game-popEscape-double";
    static constexpr const char* GAME_POP_ESCAPE_ESCAPE = "game-popEscape-escape";
    // HUD.
    static constexpr const char* GAME_BALL = "game-ball";
    static constexpr const char* GAME_FOOD = "game-food";
    static constexpr const char* GAME_WASING = "game-wasing";
    static constexpr const char* GAME_CUSTOM = "game-custom";
    static constexpr const char* GAME_GIFT = "game-gift";
    /// With PARAM_IS_PREMIUM.
    static constexpr const char* GAME_CICLE = "game-cicle";
    static constexpr const char* TUTORI_KEY = "tutoriKey";
    static constexpr const char* EXCLAM_SHOP = "ExclamShop";
    static constexpr const char* GAME_OPTION_LIKE = "game-option-like";
    static constexpr const char* GAME_OPTION_YOUTUBE = "game-option-youtube";
    static constexpr const char* ENDING2_SURPRISE = "ending2-surprise";
    static constexpr const char* GAME_ACHIEVEMENT = "game-achievement";
    static constexpr const char* GAME_RANKING = "game-ranking";
    // Fever time.
    static constexpr const char* FEVER = "fever";
    static constexpr const char* FIRST_FEVER = "firstFever";
    static constexpr const char* FIRST_FEVER2 = "firstFever2";
    static constexpr const char* TIME_ABUSING1 = "TimeAbusing1";
    static constexpr const char* TIME_ABUSING2 = "TimeAbusing2";
    // Lemon bonus.
    static constexpr const char* GAME_AD_GOLD_FREE = "game-AdGold-free";
    static constexpr const char* AD_COLONY_GOLD_FREE = "AdColony-Gold-free";

    /// "shop-" and an upgrade record key ("ball", "sec2", "super_key").
    static std::string shopEvent(std::string_view recordKey);
    /// "PopAsk-" and a prompt's lemon threshold.
    static std::string popAskEvent(long long need);
    /// "PopAsk-" threshold "-yes" or "-no": the answer to a prompt.
    static std::string popAskAnswerEvent(long long need, bool yes);
    /// "createTipPop-" and the tip's frame.
    static std::string createTipPopEvent(int frame);
    /// "game-PopHelpUpgrade" and the help card (1 to 3).
    static std::string popHelpUpgradeEvent(int card);
    /// "game-timeRelease" and the first-play step (0 to 4).
    static std::string timeReleaseEvent(int step);
    /// "coupon-" and the code the player typed, upper-cased and bounded.
    static std::string couponEvent(std::string_view code);
    /// "CrossPromotion-" and a promoted entry's name from the server, bounded.
    static std::string crossPromotionEvent(std::string_view entry);
    /// The same followed by "-click".
    static std::string crossPromotionClickEvent(std::string_view entry);
    /// Outside text made fit for an event name: control characters become '?', and it is cut
    /// to `limit` bytes without splitting a UTF-8 character.
    static std::string bounded(std::string_view text, std::size_t limit = OUTSIDE_TEXT_LIMIT);

    /// Starts the wrapper at start-up: opens the once-list store and, where the runtime offers
    /// a supported analytics service, starts it and reads its options. Writes a diagnostic line
    /// to the debug log for each outcome (option names only: their values may be keys).
    /// `root` is the main stage as the hub hands it over; nothing here needs it or keeps it.
    static void init(const std::shared_ptr<rt::MovieClip>& root);

    /// Reports the event `name`. It carries `key` = `value` when both are given, and every entry
    /// of `params`.
    static void logEvent(std::string_view name, const std::optional<std::string>& key = std::nullopt,
                         const std::optional<std::string>& value = std::nullopt, const Params& params = {});

    /// Reports "once-" + name when `index` is still open, marking it (and writing the store)
    /// first. Nothing at all where analytics is unsupported.
    static void once(std::size_t index, std::string_view name,
                     const std::optional<std::string>& key = std::nullopt,
                     const std::optional<std::string>& value = std::nullopt, const Params& params = {});

    /// True while `index` has not been reported.
    static bool isEnable(std::size_t index);
};

} // namespace game
