/*
 * Connects the class names used by the symbol library with the C++ types that implement them. One
 * template turns a type into a factory stored under a name, and the registration function applies
 * it class by class, then passes the library to two helpers that add families of their own. The
 * factories are handed over uncalled, so objects appear only when the library runs them. The long
 * include list is part of the mechanism, since `std::make_shared` needs the full definition of the
 * type it builds.
 */
#include "game/framework/GameClasses.h"

#include "game/CustomWindow.h"
#include "game/Eye.h"
#include "game/FXGem.h"
#include "game/FXGold.h"
#include "game/FXKey.h"
#include "game/FeverRain.h"
#include "game/Rain.h"
#include "game/customParts/CBody.h"
#include "game/customParts/CEtc.h"
#include "game/customParts/CEye.h"
#include "game/customParts/CHead.h"
#include "game/customParts/CName.h"
#include "game/customParts/CustomCan.h"
#include "game/framework/MainStage.h"
#include "game/framework/Res_fx_getKey.h"
#include "game/framework/Res_mc_ending2_dark.h"
#include "game/framework/Res_popBike.h"
#include "game/framework/StillClip.h"
#include "game/framework/agg.h"
#include "game/framework/can_auto.h"
#include "game/framework/can_big_1.h"
#include "game/framework/pet_motion.h"
#include "game/framework/pet_state_bicycle.h"
#include "game/framework/ui/UIBar.h"
#include "game/mobile/PopCrossPromotion.h"
#include "game/popup/PopAsk.h"
#include "game/popup/PopBallResult.h"
#include "game/popup/PopCoupon.h"
#include "game/popup/PopExit.h"
#include "game/popup/PopGift.h"
#include "game/popup/PopLocal.h"
#include "game/popup/PopLock.h"
#include "game/popup/PopName.h"
#include "game/popup/PopOption.h"
#include "game/popup/PopReset.h"
#include "game/popup/PopRetention.h"
#include "game/popup/PopReward.h"
#include "game/popup/Res_pop_fever.h"
#include "game/shop/PopEscape2.h"
#include "game/shop/PopKey.h"
#include "game/shop/PopPurchase.h"
#include "game/shop/SlotShopItem.h"
#include "game/shop/SlotShopKey.h"
#include "game/shop/UpgradeShopClasses.h"
#include "game/shop/starterpack/PopStarterPack.h"
#include "game/shop/starterpack/StarterPackButton.h"
#include "game/shop/starterpack/ViewStarterPackTimer.h"
#include "game/ui/AD2xButton.h"
#include "game/ui/AD2xMoreButton.h"
#include "game/ui/AD2xTimer.h"
#include "game/ui/ADGoldButton.h"
#include "game/ui/AchievementButton.h"
#include "game/ui/CouponHint.h"
#include "game/ui/EscapeButton.h"
#include "game/ui/ExclamCycle.h"
#include "game/ui/ExclamFever.h"
#include "game/ui/ExclamShop.h"
#include "game/ui/LikeButton.h"
#include "game/ui/LineGift.h"
#include "game/ui/LineNotifi.h"
#include "game/ui/NotifiButton.h"
#include "game/ui/OptionButton.h"
#include "game/ui/RankingButton.h"
#include "game/ui/ViewADGoldTimer.h"
#include "game/ui/ViewFever.h"
#include "game/ui/ViewFeverTimer.h"
#include "game/ui/ViewerCps.h"
#include "game/ui/YoutubeButton.h"
#include "game/ui/img_exclamation.h"
#include "game/utils/LocalizingSprite.h"
#include "game/utils/PopUpdate.h"
#include "runtime/SymbolLibrary.h"

#include <memory>

namespace game {

namespace {
// T needs a complete definition and a constructor callable without arguments, because the factory
// has nothing to pass on. The name is a separate string that the compiler cannot check against T:
// `bind<PopAsk>(library, "PopLock")` would compile and make the wrong window.
template <class T> void bind(rt::SymbolLibrary& library, const char* className) {
    // The lambda captures nothing, so it can be kept after this call without depending on anything
    // local. Each run makes a new object, so two symbols of one class do not share an instance.
    library.registerClass(className, [] { return std::make_shared<T>(); });
}
} // namespace

// Must run before the symbols are made that should come out as game classes. To add a class,
// include its header and add one `bind` line with the name its symbol carries. The names bound
// directly here are all different and no `bind` line uses the result of another, so the grouping
// only serves the reader.
void registerGameClasses(rt::SymbolLibrary& library) {
    bind<MainStage>(library, "MainStage");
    bind<PopExit>(library, "PopExit");
    bind<PopReset>(library, "PopReset");
    bind<PopAsk>(library, "PopAsk");
    bind<PopLock>(library, "PopLock");
    bind<PopName>(library, "PopName");
    bind<PopKey>(library, "PopKey");
    bind<SlotShopKey>(library, "SlotShopKey");
    bind<PopEscape2>(library, "PopEscape2");
    bind<EscapeButton>(library, "EscapeButton");
    bind<ExclamCycle>(library, "ExclamCycle");
    bind<ExclamFever>(library, "ExclamFever");
    bind<ExclamShop>(library, "ExclamShop");
    bind<img_exclamation>(library, "img_exclamation");
    bind<PopOption>(library, "PopOption");
    bind<PopLocal>(library, "PopLocal");
    // The story clips of the main stage.
    bind<agg>(library, "agg");
    // The string has to match the name in the symbol data, lower case and underscores included.
    // When a C++ type is renamed, only the template argument may change and the string stays as it
    // is.
    bind<can_auto>(library, "can_auto");
    bind<can_big_1>(library, "can_big_1");
    bind<pet_motion>(library, "pet_motion");
    bind<pet_state_bicycle>(library, "pet_state_bicycle");
    bind<Res_fx_getKey>(library, "Res_fx_getKey");
    bind<Res_mc_ending2_dark>(library, "Res_mc_ending2_dark");
    bind<Res_popBike>(library, "Res_popBike");
    bind<StillClip>(library, "StillClip");
    // The effects and the ball game's score panel.
    bind<FXGold>(library, "FXGold");
    bind<FXGem>(library, "FXGem");
    bind<FXKey>(library, "FXKey");
    bind<Eye>(library, "Eye");
    bind<Rain>(library, "Rain");
    bind<PopBallResult>(library, "PopBallResult");
    // Fever time and the free gifts.
    bind<FeverRain>(library, "FeverRain");
    bind<Res_pop_fever>(library, "Res_pop_fever");
    bind<PopGift>(library, "PopGift");
    bind<PopCoupon>(library, "PopCoupon");
    bind<PopRetention>(library, "PopRetention");
    bind<PopReward>(library, "PopReward");
    // The gem shop and the starter-pack offer.
    bind<PopPurchase>(library, "PopPurchase");
    bind<SlotShopItem>(library, "SlotShopItem");
    bind<PopStarterPack>(library, "PopStarterPack");
    // The windows of the outside services, on the platform stage.
    bind<PopUpdate>(library, "PopUpdate");
    bind<PopCrossPromotion>(library, "PopCrossPromotion");
    // The HUD of the game screen.
    bind<UIBar>(library, "UIBar");
    // Names are given without their namespace: the type is `game::CustomWindow`, the key just
    // "CustomWindow". Classes with the same short name in different namespaces would therefore
    // compete for one key.
    bind<CustomWindow>(library, "CustomWindow");
    bind<OptionButton>(library, "OptionButton");
    bind<RankingButton>(library, "RankingButton");
    bind<AchievementButton>(library, "AchievementButton");
    bind<LikeButton>(library, "LikeButton");
    bind<YoutubeButton>(library, "YoutubeButton");
    bind<NotifiButton>(library, "NotifiButton");
    bind<LineGift>(library, "LineGift");
    bind<LineNotifi>(library, "LineNotifi");
    bind<ViewerCps>(library, "ViewerCps");
    bind<CouponHint>(library, "CouponHint");
    // The pet's parts on the classic display list, its name and the can card.
    bind<CHead>(library, "CHead");
    bind<CEye>(library, "CEye");
    bind<CBody>(library, "CBody");
    bind<CEtc>(library, "CEtc");
    bind<CName>(library, "CName");
    bind<CustomCan>(library, "CustomCan");
    bind<ViewFever>(library, "ViewFever");
    bind<ViewFeverTimer>(library, "ViewFeverTimer");
    bind<ADGoldButton>(library, "ADGoldButton");
    bind<ViewADGoldTimer>(library, "ViewADGoldTimer");
    bind<AD2xTimer>(library, "AD2xTimer");
    bind<AD2xButton>(library, "AD2xButton");
    bind<AD2xMoreButton>(library, "AD2xMoreButton");
    bind<StarterPackButton>(library, "StarterPackButton");
    bind<ViewStarterPackTimer>(library, "ViewStarterPackTimer");
    // The upgrade shop, its displays, the next-upgrade gauge and the buttons they share.
    registerUpgradeShopClasses(library);
    // Like the call before it, this adds names that do not appear in this list, so look in both
    // helpers before binding a new name here.
    LocalizingSprite::registerClasses(library);
}

} // namespace game
