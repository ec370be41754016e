/*
 * Hands the etc key to CustomPart, which does the drawing.
 */
#include "game/customParts/CEtc.h"

#include "game/customParts/CustomData.h"

namespace game {

CEtc::CEtc() : CustomPart(CustomData::ETC) {}

} // namespace game
