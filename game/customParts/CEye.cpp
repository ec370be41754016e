/*
 * Makes the base clip follow the record's eye choice.
 */
#include "game/customParts/CEye.h"

#include "game/customParts/CustomData.h"

namespace game {

CEye::CEye() : CustomPart(CustomData::EYE) {}

} // namespace game
