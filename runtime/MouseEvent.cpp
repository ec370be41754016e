/*
 * Stores the coordinates and button state as the caller gives them and hands the type to Event.
 */
#include "runtime/MouseEvent.h"

#include <utility>

namespace rt {

MouseEvent::MouseEvent(std::string type, double stageX, double stageY, double localX, double localY,
                       bool buttonDown)
    : Event(std::move(type), true), stageX_(stageX), stageY_(stageY), localX_(localX), localY_(localY),
      buttonDown_(buttonDown) {}

} // namespace rt
