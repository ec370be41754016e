#pragma once

namespace rt {
class SymbolLibrary;
}

namespace game {

/// Binds the game's classes to the class names their library symbols carry, so making such a
/// symbol constructs the game class.
void registerGameClasses(rt::SymbolLibrary& library);

} // namespace game
