/*
 * Keys the base clip to the head choice, on cans too.
 */
#include "game/customParts/CHead.h"

#include "game/customParts/CustomData.h"

namespace game {

CHead::CHead() : CustomPart(CustomData::HEAD) {}

} // namespace game
