#include "game/utils/TimeSync.h"

#include "runtime/Clock.h"
#include "runtime/Runtime.h"

namespace game {

void TimeSync::init(const std::shared_ptr<rt::MovieClip>&) {}

double TimeSync::getTime() { return static_cast<double>(rt::Runtime::current().clock().deviceTime().count()); }

} // namespace game
