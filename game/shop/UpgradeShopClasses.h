#pragma once

namespace rt {
class SymbolLibrary;
}

namespace game {

/// Binds the classes of the upgrade shop's art (windows, rows, displays, the gauge, the buttons
/// they use) to the library, so that their symbols are made as these classes.
void registerUpgradeShopClasses(rt::SymbolLibrary& library);

} // namespace game
