/*
 * Binds the shared part clip to the body choice of the looks.
 */
#include "game/customParts/CBody.h"

#include "game/customParts/CustomData.h"

namespace game {

CBody::CBody() : CustomPart(CustomData::BODY) {}

} // namespace game
