/*
 * Fills the symbol library with a factory for each class that the upgrade shop's art uses, so a
 * symbol carrying one of these names is built as the matching C++ type.
 */
#include "game/shop/UpgradeShopClasses.h"

#include "game/shop/ADUpButton.h"
#include "game/shop/PopHelpUpgrade.h"
#include "game/shop/PopLv20.h"
#include "game/shop/PopShop.h"
#include "game/shop/ShopLv20Hint.h"
#include "game/shop/SlotShop2.h"
#include "game/shop/SlotShopStar.h"
#include "game/shop/ViewLevel.h"
#include "game/ui/CircleButton.h"
#include "game/ui/TouchButton.h"
#include "game/ui/ViewGem.h"
#include "game/ui/ViewGold.h"
#include "game/ui/ViewKey.h"
#include "game/ui/ViewUpgrade.h"
#include "runtime/SymbolLibrary.h"

#include <memory>

namespace game {

namespace {
// The factory captures nothing, so it may outlive this call, and T needs a default constructor.
// Building with make_shared gives the object a shared owner from the start, which shared_from_this
// depends on.
template <class T> void bind(rt::SymbolLibrary& library, const char* className) {
    library.registerClass(className, [] { return std::make_shared<T>(); });
}
} // namespace

void registerUpgradeShopClasses(rt::SymbolLibrary& library) {
    bind<PopShop>(library, "PopShop");
    bind<SlotShop2>(library, "SlotShop2");
    bind<SlotShopStar>(library, "SlotShopStar");
    bind<ADUpButton>(library, "ADUpButton");
    bind<ViewLevel>(library, "ViewLevel");
    bind<ShopLv20Hint>(library, "ShopLv20Hint");
    bind<PopHelpUpgrade>(library, "PopHelpUpgrade");
    bind<PopLv20>(library, "PopLv20");
    bind<ViewGold>(library, "ViewGold");
    bind<ViewGem>(library, "ViewGem");
    bind<ViewKey>(library, "ViewKey");
    bind<ViewUpgrade>(library, "ViewUpgrade");
    bind<TouchButton>(library, "TouchButton");
    bind<CircleButton>(library, "CircleButton");
}

} // namespace game
